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

struct TypeTableNetUTI;

// A table class, for the versions below Seuil (none: the current class). Instancier registers it
// with the base and answers it, or null when the table is not persisted at the base's version.
struct TypeClasseNetUTI {
  TypeVersionFixe Seuil;
  TNetXiBaseUtilisateurs* (*Instancier)(TNetBaseUTI& ABase, const TypeTableNetUTI& ADescription,
                                        bool AChiffree) = nullptr;
};

// One persisted table of the user database, in the order the database makes them. Its classes
// are tested oldest first: the first threshold the version in memory is below wins, else the
// current class, the last one.
struct TypeTableNetUTI {
  const char16_t* NomStocke;
  TypeVersionFixe VersionMinimale;  // none: always persisted
  bool ChiffreeDepuis_8_0_10;
  TypeSensibiliteDonnees Sensibilite;
  int32_t TailleMoyenne;  // kept by the table, read by nothing
  std::span<const TypeClasseNetUTI> Classes;
};

std::span<const TypeTableNetUTI> TablesNetUTI();
// The table's class at AVersion, registered with ABase; null when not persisted.
TNetXiBaseUtilisateurs* InstancierTableNetUTI(TNetBaseUTI& ABase,
                                              const TypeTableNetUTI& ADescription,
                                              const TypeVersion& AVersion);
