#pragma once

// A JSON journal that offers its files to statistics: the path of its main file of a given day.

#include <vector>

#include "relay/journaux/JournalJson.h"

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

class TJournalJsonStats final : public TImplemente<TJournalJson, IFournisseurLogStatistiques> {
 public:
  KZ_CLASSE(TJournalJsonStats, TJournalJson)
  TJournalJsonStats(StringView ANom, StringView AChemin, StringView ACategorie,
                    TypePeriodicite APeriodicite)
      : TImplemente(ANom, AChemin, APeriodicite), FCategorie(ACategorie) {}

  std::vector<String> GetFichiers(StringView AParametre, int32_t ANbJours) override;
  String GetCategorie() override { return FCategorie; }

 private:
  String FCategorie;
};
