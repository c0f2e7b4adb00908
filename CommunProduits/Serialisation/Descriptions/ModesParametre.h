#pragma once

#include <cstdint>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// How a parameter travels: mpEntrant with the request, mpSortant with the answer, mpParReference
// when the call holds the address of the value, mpRegles32En64 when the a-priori modes follow the
// 32-bit passing rules (sets). A set of modes is one byte on the wire, bit n for value n.
enum TypeModeParametre : uint8_t { mpEntrant, mpSortant, mpParReference, mpRegles32En64 };
KZ_DECRIRE_ENUMERATION(TypeModeParametre, mpEntrant, mpSortant, mpParReference, mpRegles32En64)

using TypeModesParametre = TEnsembleDe<TypeModeParametre>;

constexpr uint8_t EnOctet(TypeModesParametre AModes) { return AModes.Octets()[0]; }

// Bits beyond the four modes are dropped.
constexpr TypeModesParametre ModesDepuisOctet(uint8_t AOctet) {
  TypeModesParametre modes;
  for (uint8_t mode = mpEntrant; mode <= mpRegles32En64; ++mode)
    if (AOctet >> mode & 1) modes.Inclure(static_cast<TypeModeParametre>(mode));
  return modes;
}
