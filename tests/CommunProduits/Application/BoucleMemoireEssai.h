#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Execution/ConditionAttenteBouclePrincipale.h"
#include "tests/Support/ServicesScriptes.h"

// The headless loop on the in-memory sources, wired as the GUI application base wires it; each
// sleep without limit is journalled and ended by a wake-up.
class TBoucleMemoireEssai : public TEnvironnementApplication {
 protected:
  TBoucleMemoireEssai() {
    auto sources = std::make_unique<TSourcesBouclePrincipaleMemoire>(FHorloge);
    FSources = sources.get();
    FSources->SetSurSommeilSansFin([this] {
      FJournal.push_back("sommeil");
      FSources->Reveiller();
    });
    FBoucle = std::make_unique<TBouclePrincipaleSansFenetre>(std::move(sources));
    FBoucle->SetSurInactivite(
        [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; });
    FBoucle->SetSurQuitter([this] { FJournal.push_back("quitter"); });
    TServicesApplication::SetBouclePrincipaleActive(true);
  }
  ~TBoucleMemoireEssai() override {
    AbandonnerAppelsThreadPrincipal();
    // The services write into the journal as they go.
    TServicesApplication::Reinitialiser();
  }

  void Passe() { FBoucle->TraiterMessage(FCondition); }
  // A service that answers False the first ANombreFaux times.
  void Service(const char* ANom, TypeDeclenchementServiceVesk ADeclenchement, int ANombreFaux = 0) {
    auto reste = std::make_shared<int>(ANombreFaux);
    AjouterScripte(FJournal, ANom, ADeclenchement, psiIndifferent,
                   [reste] { return (*reste)-- <= 0; });
  }

  std::vector<std::string> FJournal;
  TSourcesBouclePrincipaleMemoire* FSources;
  std::unique_ptr<TBouclePrincipaleSansFenetre> FBoucle;
  IPtr<IConditionFinDAttente> FCondition = CreerConditionAttenteBouclePrincipale();
};
