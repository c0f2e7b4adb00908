#pragma once

#include <functional>

#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

// A host with a SurAccederHint handler when Acceder is set (column from 1, data row from 1), the
// hint the list gives alone from Automatique, and its progress display counted.
class THoteDebogageEssai : public THoteListeEssai {
 public:
  std::function<String(int32_t ACol, int32_t ALigne)> Acceder;
  std::function<String(TListCoord ACellule)> Automatique;
  int32_t LargeurSup = 0;
  int Progressions = 0;
  int Masquages = 0;

  bool AvecSurAccederHint() const override { return static_cast<bool>(Acceder); }
  String HintAcceder(int32_t ACol, int32_t ALigne, const String&, int32_t& ALargeurSup) override {
    ALargeurSup = LargeurSup;
    return Acceder ? Acceder(ACol, ALigne) : String();
  }
  String HintAutomatique(TListCoord ACellule) override {
    return Automatique ? Automatique(ACellule) : String();
  }
  String NomRapports() const override { return u"ListeEleves"; }
  void AfficherSablier(double, double, double) override { ++Progressions; }
  void MasquerSablier() override { ++Masquages; }
};
