#pragma once

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

// What the printing tests share: option trees compared by their leaves, and the printer list with
// or without the test printer.

// The leaves of a tree with their values, in order: two trees holding the same settings give
// equal lists.
inline std::vector<std::pair<String, TValeurPropriete>> Feuilles(const TProprietes& AProps) {
  std::vector<std::pair<String, TValeurPropriete>> feuilles;
  for (auto enumerateur = AProps.GetEnumerator(); enumerateur.MoveNext();) {
    auto couple = enumerateur.Current();
    feuilles.emplace_back(couple.PathProp, couple.ValeurProp);
  }
  return feuilles;
}

// True when reading an empty tree into fresh options of type T leaves what they write unchanged.
template <class T>
bool ArbreVideNeChangeRien() {
  T lues, neuves;
  lues.LireProps(TProprietes());
  TProprietes avant, apres;
  neuves.EcrireProps(avant);
  lues.EcrireProps(apres);
  return Feuilles(apres) == Feuilles(avant);
}

// The printer list read again with or without the test printer (this machine has no print
// queue), the default selected.
inline void ListerImprimantesEssai(bool AImprimanteEssai, const char* ADossier) {
  if (AImprimanteEssai) {
    const std::filesystem::path dossier = DossierCaptures() / ADossier;
    std::filesystem::create_directories(dossier);
    setenv("KZ_IMPRIMANTE_ESSAI", dossier.c_str(), 1);
  } else {
    unsetenv("KZ_IMPRIMANTE_ESSAI");
  }
  Printer()->ActualiserImprimantes();
  Printer()->SetPrinterIndex(-1);
}
