#pragma once

// A JSON journal that offers its files to statistics: the path of its main file of a given day.

#include <vector>

#include "relay/journaux/FournisseurLogStatistiques.h"
#include "relay/journaux/JournalJson.h"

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
