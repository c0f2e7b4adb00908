#pragma once

// A journal that tells its files and category for the statistics.

#include <vector>

#include "CommunProduits/Objets/Modele/Objet.h"

class IFournisseurLogStatistiques : public IInterface {
 public:
  static constexpr TGUID IID{"{76411F22-03DC-4CE1-8D39-2141019E10C4}"};
  using Parent = IInterface;

  // One path: the main file of the period holding the current UTC instant less ANbJours days; the
  // file need not exist. AParametre is not used. An undated journal raises
  // "GetNomFichierALaDate : mauvaise periodicité".
  virtual std::vector<String> GetFichiers(StringView AParametre, int32_t ANbJours) = 0;
  virtual String GetCategorie() = 0;
};
