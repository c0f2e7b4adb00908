#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "console/application/EntiteAdministrable.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

// What the entities' tests share: a journal of what happened, refreshable objects that write to
// it, and the deferred-processing manager on the test's clock.

using TJournalEntite = std::vector<std::string>;

// Writes its name (and the tick, when asked) to the journal when refreshed, then raises when told;
// "~name" when freed. Not freed at its last release: an entity may own it.
class TActualisableEssai final : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  KZ_CLASSE(TActualisableEssai, TObjetInterfacable)
  TActualisableEssai(TJournalEntite& AJournal, std::string ANom, bool ALever = false)
      : TImplemente(false), FJournal(AJournal), FNom(std::move(ANom)), FLever(ALever) {}
  ~TActualisableEssai() override { FJournal.push_back("~" + FNom); }

  void Actualiser() override {
    FJournal.push_back(FNom);
    if (FLever) throw Exception(u"refresh failed");
  }

 private:
  TJournalEntite& FJournal;
  std::string FNom;
  bool FLever;
};

class EntitesEssai : public testing::Test, public THorlogeBoucleEssai {
 protected:
  EntitesEssai() { TServicesApplication::Reinitialiser(); }
  ~EntitesEssai() override {
    FGestion->Arreter();
    TServicesApplication::Reinitialiser();
  }

  // One pass of the main-loop queue after AMs of the clock.
  void ServirApres(int64_t AMs) {
    Attendre(AMs);
    TServicesApplication::Invoquer(dsiBouclePrincApp);
  }

  TJournalEntite FJournal;
  const IPtr<IGestionTraitementDiffere> FGestion =
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>([] { return false; });
};
