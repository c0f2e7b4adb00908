#include "console/assistance/LancementCourrierAssistance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/assistance/FicheCourrierAssistance.h"
#include "console/assistance/FicheCourrierAssistance_Etape2.h"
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
  void Remplir(bool AValider, const char16_t* ABouton = u"Envoyer") {
    Plus([AValider, ABouton] {
      auto* fiche = FicheOuverte<TFicheEnvoiCourrierAssistance>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->BtnValider->GetCaption(), ABouton);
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

// The wizard with a data-access attachment and a database made in memory, its Internet check
// asking nginx over https.
class LancementCourrierAssistanceEtape2 : public LancementCourrierAssistance {
 protected:
  LancementCourrierAssistanceEtape2() {
    EXPECT_TRUE(NginxCourrierEssai().Pret());
    FInfoBase->NomBase = u"/srv/bases/Lycée été.qov";
  }

  bool Lancer() {
    return TCourrierAssistanceUtile::Lancer(FInformation, SessionsInternetEssai(), FAttente,
                                            FInfoBase, nullptr, {FFichiers, FAcces},
                                            TypeOptionBaseJointe::objBaseJointeEnMemoire);
  }
  // The second step: AConsentir gives the consent with a copy for ANbJours days; then OK or
  // Cancel.
  void Consentir(bool AConsentir, int32_t ANbJours, bool AValider) {
    Plus([=, this] {
      auto* fiche = FicheOuverte<TFicheEnvoiCourrierAssistance_Etape2>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(FAcces->Nom, u"Jeanne Proviseur");
      if (AConsentir) {
        fiche->RBAutoriser->SetChecked(true);
        CocherAvecEvenement(*fiche->CBAvecBase, cbChecked);
        fiche->EditNbJours->SetValue(ANbJours);
      }
      (AValider ? fiche->BtnValider : fiche->BtnAnnuler)->Click();
    });
  }
  std::vector<std::string> Envois() const {
    std::vector<std::string> noms;
    for (const std::string& requete : FServeur.Requetes())
      noms.push_back(requete.starts_with("PUT ") ? Entete(requete, "X-Upload-Content-Name")
                                                 : requete.substr(0, requete.find(' ', 5)));
    return noms;
  }

  const IPtr<TInfoBaseEssai> FInfoBase = CreerReference<TInfoBaseEssai>();
  const IPtr<TPieceAccesBaseEssai> FAcces = CreerReference<TPieceAccesBaseEssai>();
};

// Refused by default: the request leaves without the copy, both accesses withdrawn.
TEST_F(LancementCourrierAssistanceEtape2, RefusalSendsWithoutCopyAndWithdrawsTheAccesses) {
  FAcces->MoiMeme = FAcces->AutresPersonnes = true;
  Remplir(true, u"Suivant");
  Consentir(false, 0, true);
  EXPECT_TRUE(Lancer());
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FInfoBase->NbJours, -1);
  EXPECT_FALSE(FAcces->MoiMeme);
  EXPECT_FALSE(FAcces->AutresPersonnes);
  EXPECT_EQ(Envois(), (std::vector<std::string>{"PiecesJointesUtilisateur.zip", "POST /svc/Mail"}));
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!Votre demande a été envoyée avec succès."});
}

// Consent given: the provider copies the database for the days chosen, the copy goes first, and
// the working folder goes with the request.
TEST_F(LancementCourrierAssistanceEtape2, ConsentCopiesTheDatabaseForTheDaysChosen) {
  const String dossier = Courrier()->RepertoireTempAssistance();
  ASSERT_FALSE(dossier.empty());
  Remplir(true, u"Suivant");
  Consentir(true, 3, true);
  EXPECT_TRUE(Lancer());
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FInfoBase->NbJours, 3);
  EXPECT_TRUE(FAcces->MoiMeme);
  EXPECT_EQ(FAcces->NbJours, 3);
  EXPECT_EQ(Envois(), (std::vector<std::string>{"Lycee_ete.zip", "PiecesJointesUtilisateur.zip",
                                                "POST /svc/Mail"}));
  EXPECT_FALSE(fs::exists(EnUtf8(dossier)));
}

// A cancel at the second step sends nothing and copies nothing.
TEST_F(LancementCourrierAssistanceEtape2, CancelAtTheSecondStepSendsNothing) {
  Remplir(true, u"Suivant");
  Consentir(true, 3, false);
  EXPECT_FALSE(Lancer());
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FInfoBase->NbJours, -1);
  EXPECT_TRUE(FServeur.Requetes().empty());
  EXPECT_TRUE(AucuneFicheVisible());
}

}  // namespace
