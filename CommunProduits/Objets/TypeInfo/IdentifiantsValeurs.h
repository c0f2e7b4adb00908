#pragma once

#include <cstddef>

#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// Enumeration values written in files and JSON by their declared identifiers ("win64",
// "GAI_AdminVevezo", "FRANCE"), read back without ever giving a value outside the enumeration.

// The declared identifier; empty for a value outside the enumeration.
template <class T>
String IdentifiantValeur(T AValeur) {
  const TTypeInfo& type = TypeInfoDe<T>();
  const auto valeur = static_cast<int64_t>(AValeur);
  if (valeur < type.Min || valeur - type.Min >= static_cast<int64_t>(type.NomsValeurs.size()))
    return String();
  return String(type.NomsValeurs[static_cast<size_t>(valeur - type.Min)]);
}

// The value whose identifier is exactly AIdentifiant; false, AValeur unchanged, when none is.
template <class T>
bool TryValeurDepuisIdentifiant(StringView AIdentifiant, T& AValeur) {
  const TTypeInfo& type = TypeInfoDe<T>();
  for (size_t rang = 0; rang < type.NomsValeurs.size(); ++rang)
    if (type.NomsValeurs[rang] == AIdentifiant) {
      AValeur = static_cast<T>(type.Min + static_cast<int64_t>(rang));
      return true;
    }
  return false;
}
