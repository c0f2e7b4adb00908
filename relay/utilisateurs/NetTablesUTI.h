#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

class TNetBaseUTI;

// A version written as data: its first Nombre numbers.
struct TypeVersionFixe {
  std::array<uint32_t, 4> Numeros{};
  uint8_t Nombre = 0;
  TypeVersion Version() const {
    return TypeVersion(std::vector<uint32_t>(Numeros.begin(), Numeros.begin() + Nombre));
  }
};

// One persisted table of the user database, in the order the database makes them. The older
// classes are chosen by the version in memory, the first threshold it is below winning.
struct TypeTableNetUTI {
  const char16_t* NomStocke;
  TypeVersionFixe VersionMinimale;  // none: always persisted
  bool ChiffreeDepuis_8_0_10;
  TypeSensibiliteDonnees Sensibilite;
  int32_t TailleMoyenne;  // kept by the table, read by nothing
  // The table class for the version, registered with the base; null when not persisted.
  TNetXiBaseUtilisateurs* (*Instancier)(TNetBaseUTI& ABase, const TypeTableNetUTI& ADescription,
                                        bool AChiffree);
};

std::span<const TypeTableNetUTI> TablesNetUTI();
// The ciphered flag of a table at AVersion.
bool TableChiffree(const TypeTableNetUTI& ADescription, const TypeVersion& AVersion);
