#include "console/assistance/LancementCourrierAssistance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/assistance/FicheCourrierAssistance.h"
#include "console/pages/EntreeCourrierAssistance.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/assistance/CourrierAssistanceEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/coquille/ServiceContactAssistanceEssai.h"

namespace {

// The wizard as the console's pages start it, through their registration point, to the support
// service on loopback.
class LancementCourrierAssistance : public TFichesConsoleEssai,
                                    protected TEnvironnementCourrierEssai,
                                    protected TServiceContactAssistanceEssai {
 protected:
  LancementCourrierAssistance() {
    FStockage->Parametres = ParametresVers(25);
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    std::ofstream(FDossier / "a.txt") << "premier fichier";
    FFichiers->Ajouter(DepuisUtf8((FDossier / "a.txt").string()));
    EnregistrerLancementCourrierAssistance();
  }
  ~LancementCourrierAssistance() override {
    TEntreeCourrierAssistance::Enregistrer({});
    fs::remove_all(FDossier);
  }

  bool Lancer() {
    return TEntreeCourrierAssistance::Lancer(FInformation, FSessions, FAttente, {FFichiers});
  }

  // The first step as the user fills it, then the button AValider or Cancel.
  void Remplir(bool AValider) {
    Plus([AValider] {
      auto* fiche = FicheOuverte<TFicheEnvoiCourrierAssistance>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->BtnValider->GetCaption(), u"Envoyer");
      EXPECT_EQ(fiche->KzEditPiecesJointes->GetText(), u"a.txt;");
      fiche->EditNom->SetText(u"Jeanne Proviseur");
      fiche->EditNomExit(nullptr);
      // As the widget tells a typed number.
      fiche->PanelTelephone->NumeroDuGenreChanged(TypeGenreTelephone::TGTFixe, u"0123456789");
      fiche->MemoDescription->SetTexte(u"Les moyennes ne s'affichent plus.");
      fiche->ComboFonction->SetItemIndex(0);
      fiche->ComboFonctionChange(nullptr);
      (AValider ? fiche->BtnValider : fiche->BtnAnnuler)->Click();
    });
  }

  const fs::path FDossier = RacineTests() / "lancement-courrier-assistance";
  const IPtr<TPieceJointeFichiersLibres> FFichiers = CreerReference<TPieceJointeFichiersLibres>();
};

TEST_F(LancementCourrierAssistance, OkSendsTheFilesThenTheMessage) {
  ASSERT_TRUE(TEntreeCourrierAssistance::Disponible());
  Remplir(true);
  EXPECT_TRUE(Lancer());
  EXPECT_TRUE(EtapesFinies());
  const std::vector<std::string> requetes = FServeur.Requetes();
  ASSERT_EQ(requetes.size(), 2u);
  EXPECT_EQ(Entete(requetes[0], "X-Upload-Content-Name"), "PiecesJointesUtilisateur.zip");
  EXPECT_TRUE(requetes[1].starts_with("POST /svc/Mail "));
  EXPECT_NE(requetes[1].find("Jeanne Proviseur"), std::string::npos);
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!Votre demande a été envoyée avec succès."});
  EXPECT_TRUE(AucuneFicheVisible());
}

// Nothing leaves; the name the user had left is stored all the same.
TEST_F(LancementCourrierAssistance, CancelSendsNothing) {
  Remplir(false);
  EXPECT_FALSE(Lancer());
  EXPECT_TRUE(EtapesFinies());
  EXPECT_TRUE(FServeur.Requetes().empty());
  EXPECT_TRUE(FMessages.Service->Messages.empty());
  EXPECT_EQ(Stocke(u"NomExpediteur"), u"Jeanne Proviseur");
  EXPECT_TRUE(AucuneFicheVisible());
}

// Without the consent step, a database copy never leaves, whatever the caller asked.
TEST_F(LancementCourrierAssistance, NoDatabaseCopyLeavesWithoutConsent) {
  const auto infoBase = CreerReference<TInfoBaseEssai>();
  Remplir(true);
  EXPECT_TRUE(TCourrierAssistanceUtile::Lancer(FInformation, FSessions, FAttente, infoBase, nullptr,
                                               {FFichiers},
                                               TypeOptionBaseJointe::objBaseJointeEnMemoire));
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(infoBase->NbJours, -1);
  const std::vector<std::string> requetes = FServeur.Requetes();
  ASSERT_EQ(requetes.size(), 2u);
  EXPECT_EQ(Entete(requetes[0], "X-Upload-Content-Name"), "PiecesJointesUtilisateur.zip");
}

}  // namespace
