#include "console/assistance/FicheCourrierAssistance_Etape2.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/assistance/FicheListeTokenSAV.h"
#include "tests/console/assistance/CourrierAssistanceEssai.h"
#include "tests/console/assistance/GestionnaireTokenSAVEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

using O = TypeOptionBaseJointe;

// The consent step over a request whose Internet check asks nginx on loopback.
class FicheCourrierAssistanceEtape2 : public TFichesConsoleEssai,
                                      protected TEnvironnementCourrierEssai {
 protected:
  FicheCourrierAssistanceEtape2() {
    EXPECT_TRUE(NginxCourrierEssai().Pret());
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    std::ofstream(FDossier / "lycee.qov") << "base";
    FGestionnaire->Lignes = {TypeTokenSAV{}};
  }
  ~FicheCourrierAssistanceEtape2() override {
    Detruire(FFiche);
    FCourrier.reset();
    fs::remove_all(FDossier);
  }

  // The step prepared and shown for a request with APieces.
  TFicheEnvoiCourrierAssistance_Etape2& Fiche(
      O AOption, const TypePiecesJointesCourrierAssistance& APieces,
      const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire = nullptr) {
    // One request at a time: each owns the same working folder.
    Detruire(FFiche);
    FFiche = nullptr;
    FCourrier.reset();
    FCourrier = std::make_unique<TCourrierAssistanceUtile>(FInformation, SessionsInternetEssai(),
                                                           FAttente, nullptr, APieces);
    FCourrier->SetEnvoiBaseMemoire(AOption == O::objBaseJointeEnMemoire);
    FFiche = CreerComposant<TFicheEnvoiCourrierAssistance_Etape2>(nullptr);
    FFiche->Preparer(*FCourrier, AOption, AGestionnaire, *FInformation);
    FFiche->Show();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    return *FFiche;
  }

  // Closing with OK: whether the form lets it, and the messages it showed.
  bool FermerAvecOk() {
    FMessages.Service->Messages.clear();
    FFiche->ModalResult = mrOk;
    const bool ferme = FFiche->CloseQuery();
    FFiche->ModalResult = mrNone;
    return ferme;
  }

  const fs::path FDossier = RacineTests() / "fiche-courrier-assistance-etape2";
  const IPtr<TPieceAccesBaseEssai> FAcces = CreerReference<TPieceAccesBaseEssai>();
  const IPtr<TGestionnaireTokenSAVEssai> FGestionnaire =
      CreerReference<TGestionnaireTokenSAVEssai>();
  std::unique_ptr<TCourrierAssistanceUtile> FCourrier;
  TFicheEnvoiCourrierAssistance_Etape2* FFiche = nullptr;
};

TEST_F(FicheCourrierAssistanceEtape2, EveryBlockShowsWithADatabaseToChooseAndAnAccessAndGrabs) {
  for (const int32_t dpi : {96, 144}) {
    TFicheEnvoiCourrierAssistance_Etape2& fiche =
        Fiche(O::objBaseJointeAChoisir, {FAcces}, FGestionnaire);
    fiche.RBAutoriser->SetChecked(true);
    Capturer(fiche, "courrier-assistance-etape2", dpi);
    EXPECT_EQ(fiche.GetCaption(), u"Poser une question au service d'assistance");
    EXPECT_EQ(fiche.RBAutoriser->GetCaption(), u"J'autorise la consultation des données");
    EXPECT_EQ(fiche.RBNonAutoriser->GetCaption(), u"Je n'autorise pas la consultation des données");
    EXPECT_EQ(fiche.BtnValider->GetCaption(), u"Envoyer");
    EXPECT_TRUE(fiche.PanelEnvoiBase->GetVisible());
    EXPECT_TRUE(fiche.PanelAccesReseau->GetVisible());
    EXPECT_TRUE(fiche.BtnParcourir->GetVisible());
    EXPECT_TRUE(fiche.BtnListeToken->GetVisible());
    EXPECT_EQ(fiche.BtnListeToken->GetCaption(), u"Révoquer des accès temporaires");
    EXPECT_TRUE(fiche.EditNbJours->GetEnabled());
    // Every block within the form, above the buttons.
    EXPECT_LE(fiche.PanelAccesSAV->GetTop() + fiche.PanelAccesSAV->GetHeight(),
              fiche.PanelBas->GetTop());
    EXPECT_GT(fiche.PanelAccesReseau->GetHeight(), 0);
  }
}

// Without an access attachment nor a database the blocks go, and the form shrinks with them; the
// revoking link wants a manager with accesses.
TEST_F(FicheCourrierAssistanceEtape2, HiddenBlocksTakeNoRoomAndTheLinkWantsAccesses) {
  const int32_t pleine = Fiche(O::objBaseJointeAChoisir, {FAcces}, FGestionnaire).GetClientHeight();
  FGestionnaire->Lignes.clear();
  TFicheEnvoiCourrierAssistance_Etape2& fiche = Fiche(O::objBaseJointeEnMemoire, {}, FGestionnaire);
  EXPECT_FALSE(fiche.PanelAccesReseau->GetVisible());
  EXPECT_TRUE(fiche.PanelEnvoiBase->GetVisible());
  EXPECT_FALSE(fiche.BtnParcourir->GetVisible());
  EXPECT_FALSE(fiche.EditNomFichier->GetEnabled());
  EXPECT_FALSE(fiche.BtnListeToken->GetVisible());
  EXPECT_LT(fiche.GetClientHeight(), pleine);
}

// The default refusal: OK closes, withdraws both accesses and attaches no database.
TEST_F(FicheCourrierAssistanceEtape2, RefusingWithdrawsBothAccessesAndAttachesNothing) {
  TFicheEnvoiCourrierAssistance_Etape2& fiche = Fiche(O::objBaseJointeEnMemoire, {FAcces});
  EXPECT_TRUE(fiche.RBNonAutoriser->GetChecked());
  EXPECT_FALSE(fiche.CBAutoriserAccesEnTantQueMoiMeme->GetEnabled());
  FAcces->MoiMeme = FAcces->AutresPersonnes = true;
  EXPECT_TRUE(FermerAvecOk());
  EXPECT_TRUE(FMessages.Service->Messages.empty());
  EXPECT_FALSE(FAcces->MoiMeme);
  EXPECT_FALSE(FAcces->AutresPersonnes);
  EXPECT_FALSE(FCourrier->AvecBase());
}

// Agreeing grants the access as the user at once; the box takes it back, refusing withdraws the
// other persons' access and unchecks them.
TEST_F(FicheCourrierAssistanceEtape2, AgreeingGrantsTheAccessAsMyselfAtOnce) {
  TFicheEnvoiCourrierAssistance_Etape2& fiche = Fiche(O::objSansBaseJointe, {FAcces});
  EXPECT_FALSE(fiche.PanelEnvoiBase->GetVisible());
  fiche.RBAutoriser->SetChecked(true);
  EXPECT_TRUE(FAcces->MoiMeme);
  EXPECT_TRUE(fiche.CBAutoriserAccesEnTantQueMoiMeme->GetChecked());
  EXPECT_TRUE(fiche.CBAutoriserAccesAutresPersonnes->GetEnabled());
  CocherAvecEvenement(*fiche.CBAutoriserAccesEnTantQueMoiMeme, cbUnchecked);
  EXPECT_FALSE(FAcces->MoiMeme);
  CocherAvecEvenement(*fiche.CBAutoriserAccesAutresPersonnes, cbChecked);
  EXPECT_TRUE(FAcces->AutresPersonnes);
  EXPECT_TRUE(fiche.CBAttestationAutorisationsTiers->GetEnabled());
  EXPECT_TRUE(fiche.BtnChoixUtilisateur->GetEnabled());
  fiche.RBNonAutoriser->SetChecked(true);
  EXPECT_FALSE(FAcces->AutresPersonnes);
  EXPECT_FALSE(fiche.CBAutoriserAccesAutresPersonnes->GetChecked());
  EXPECT_FALSE(fiche.CBAttestationAutorisationsTiers->GetEnabled());
  fiche.RBAutoriser->SetChecked(true);
  EXPECT_TRUE(FAcces->MoiMeme);
  EXPECT_FALSE(FAcces->AutresPersonnes);
}

// Other persons without the attestation keep the form open; attested, it closes with the grants.
TEST_F(FicheCourrierAssistanceEtape2, OtherPersonsNeedTheAttestation) {
  TFicheEnvoiCourrierAssistance_Etape2& fiche = Fiche(O::objSansBaseJointe, {FAcces});
  fiche.RBAutoriser->SetChecked(true);
  CocherAvecEvenement(*fiche.CBAutoriserAccesAutresPersonnes, cbChecked);
  EXPECT_FALSE(FermerAvecOk());
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!Un des champs obligatoires n'est pas rempli."});
  CocherAvecEvenement(*fiche.CBAttestationAutorisationsTiers, cbChecked);
  EXPECT_TRUE(FermerAvecOk());
  EXPECT_TRUE(FAcces->MoiMeme);
  EXPECT_TRUE(FAcces->AutresPersonnes);
  // Refused, the attestation the user could not give is not asked.
  FAcces->Attestation = true;
  CocherAvecEvenement(*fiche.CBAttestationAutorisationsTiers, cbUnchecked);
  fiche.RBNonAutoriser->SetChecked(true);
  EXPECT_TRUE(FermerAvecOk());
}

// The database the user chooses must be named and exist; a good one goes with the request.
TEST_F(FicheCourrierAssistanceEtape2, AChosenDatabaseMustBeNamedAndExist) {
  TFicheEnvoiCourrierAssistance_Etape2& fiche = Fiche(O::objBaseJointeAChoisir, {});
  fiche.RBAutoriser->SetChecked(true);
  EXPECT_TRUE(fiche.CBAvecBase->GetEnabled());
  CocherAvecEvenement(*fiche.CBAvecBase, cbChecked);
  EXPECT_TRUE(fiche.EditNomFichier->GetEnabled());
  EXPECT_TRUE(fiche.BtnParcourir->GetEnabled());
  const struct {
    std::string Nom;
    std::string Message;
  } cas[] = {
      {"", "!Vous devez renseigner le nom de la base de données."},
      {(FDossier / "absente.qov").string(),
       "!La base de données n'existe pas ou le chemin d'accès n'est pas correct."},
  };
  for (const auto& c : cas) {
    fiche.EditNomFichier->SetText(DepuisUtf8(c.Nom));
    EXPECT_FALSE(FermerAvecOk()) << c.Nom;
    EXPECT_EQ(FMessages.Service->Messages, std::vector<std::string>{c.Message}) << c.Nom;
  }
  const String base = DepuisUtf8((FDossier / "lycee.qov").string());
  fiche.EditNomFichier->SetText(base);
  EXPECT_TRUE(FermerAvecOk());
  EXPECT_TRUE(FCourrier->AvecBase());
  EXPECT_EQ(FCourrier->NomBase(), base);
  // Refused, the same choice attaches nothing.
  fiche.RBNonAutoriser->SetChecked(true);
  EXPECT_TRUE(FermerAvecOk());
  EXPECT_FALSE(FCourrier->AvecBase());
}

// A name that names no file is refused as the user leaves the edit, an existing one taken.
TEST_F(FicheCourrierAssistanceEtape2, LeavingTheNameChecksIt) {
  TFicheEnvoiCourrierAssistance_Etape2& fiche = Fiche(O::objBaseJointeAChoisir, {});
  fiche.EditNomFichier->SetText(DepuisUtf8((FDossier / "absente.qov").string()));
  fiche.EditNomFichierExit(nullptr);
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!Vérifier le nom et le chemin d'accès de la base."});
  EXPECT_TRUE(FCourrier->NomBase().empty());
  const String base = DepuisUtf8((FDossier / "lycee.qov").string());
  fiche.EditNomFichier->SetText(u" " + base + u" ");
  fiche.EditNomFichierExit(nullptr);
  EXPECT_EQ(FCourrier->NomBase(), base);
}

// Whatever is typed, the days stay within 1 to 10 and reach the attachment.
TEST_F(FicheCourrierAssistanceEtape2, TheDaysStayWithinOneAndTen) {
  TFicheEnvoiCourrierAssistance_Etape2& fiche = Fiche(O::objSansBaseJointe, {FAcces});
  EXPECT_EQ(fiche.NbJours(), 5);
  EXPECT_EQ(FAcces->NbJours, 5);
  for (const auto& [saisi, jours] :
       std::vector<std::pair<String, int32_t>>{{u"7", 7}, {u"0", 1}, {u"25", 10}, {u"10", 10}}) {
    fiche.EditNbJours->Edition()->SetText(saisi);
    fiche.EditNbJoursChange(nullptr);
    EXPECT_EQ(fiche.NbJours(), jours) << EnUtf8(saisi);
    EXPECT_EQ(FAcces->NbJours, jours) << EnUtf8(saisi);
  }
}

// The link opens the list in revocation mode; its choice reaches the manager after OK.
TEST_F(FicheCourrierAssistanceEtape2, TheLinkRevokesThroughTheManager) {
  FGestionnaire->Lignes = {
      TypeTokenSAV{true, 1, 41, u"Professeur", u"Martin", u"Léa", u"Lecture", 46010, false}};
  TFicheEnvoiCourrierAssistance_Etape2& fiche =
      Fiche(O::objSansBaseJointe, {FAcces}, FGestionnaire);
  Plus([] {});
  Plus([] {
    auto* liste = FicheOuverte<TFicheListeTokenSAV>();
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->GetCaption(), u"Révoquer l'accès à mes données");
    liste->BasculerCoche(liste->GetTable().GetNumeroDuRang(1));
    liste->BtnValider->Click();
  });
  fiche.BtnListeTokenClick(nullptr);
  EXPECT_TRUE(EtapesFinies());
  EXPECT_EQ(FGestionnaire->ModesRemplissage, std::vector<bool>{true});
  EXPECT_EQ(FGestionnaire->NumerosAppliques, std::vector<std::vector<uint32_t>>{{41}});
}

}  // namespace
