#pragma once

// The records and sets that travel between the programs and the machine's local update service.

#include <cstdint>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

enum TypeOptionSvcMaj : uint8_t { osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion };
KZ_DECRIRE_ENUMERATION(TypeOptionSvcMaj, osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion)
using TypeOptionsSvcMaj = TEnsembleDe<TypeOptionSvcMaj>;

// The byte form of a TypeVersion (TypeVersion::EnOctets).
using TypeVersionV1 = TBytes;

enum TypeNatureDelaiAvantMaj : uint8_t { ndmDelaiLong, ndmDelaiCourt };
KZ_DECRIRE_ENUMERATION(TypeNatureDelaiAvantMaj, ndmDelaiLong, ndmDelaiCourt)

// What the service is told of the running program.
struct TypeInfoMajSvcMaj {
  uint32_t IdProcessus = 0;
  String NomProduit;
  String NomComposant;
  String PaysDistrib;
  String NomCommercial;
  String NomExecutable;
  String LigneDeCommande;
  String CheminDemarrage;
  String NomServiceNT;
  TypeVersionV1 Version;
  TypeOptionsSvcMaj OptionsMaj;
  int32_t HeureMaj = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeInfoMajSvcMaj, 88, (IdProcessus, 0), (NomProduit, 8),
                            (NomComposant, 16), (PaysDistrib, 24), (NomCommercial, 32),
                            (NomExecutable, 40), (LigneDeCommande, 48), (CheminDemarrage, 56),
                            (NomServiceNT, 64), (Version, 72), (OptionsMaj, 80), (HeureMaj, 84))
