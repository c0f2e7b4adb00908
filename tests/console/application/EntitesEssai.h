#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "console/application/EntiteAdministrable.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

// What the entities' tests share: a journal of what happened, refreshable objects that write to
// it, and the deferred-processing manager on the test's loop. The clock is the test's, and only the
// main-loop services run: the refresh services' own idle passes never mix with the forced ones.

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

class EntitesEssai : public TBoucleFichesEssai {
 protected:
  EntitesEssai() {
    TServicesApplication::Reinitialiser();
    // The main loop's services apart from the idle ones.
    TServicesApplication::SetBouclePrincipaleActive(true);
    FGestion =
        CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>([] { return false; });
  }
  ~EntitesEssai() override {
    FGestion->Arreter();
    TServicesApplication::Reinitialiser();
  }

  // One pass of the main-loop services after AMs of the clock.
  void ServirApres(int64_t AMs) {
    FHorloge.Avancer(AMs);
    TServicesApplication::Invoquer(dsiBouclePrincApp);
  }

  THorlogeManuelle FHorloge{5000000, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
  TJournalEntite FJournal;
  IPtr<IGestionTraitementDiffere> FGestion;
};
