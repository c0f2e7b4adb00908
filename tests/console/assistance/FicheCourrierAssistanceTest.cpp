/*
 * Drives the support request form as a user would and checks its captions, messages, focus and the
 * request behind it. The fixture holds a single request with its attachments and lends it to each
 * form through Preparer, so what one form writes is still there for the next. Setting the text of
 * a control is followed by a direct call to its exit or change handler, which hands the value on.
 * A test creates the form, pumps the message queue where it needs it shown, tries to close it or
 * acts on its files, then destroys it.
 */
#include "console/assistance/FicheCourrierAssistance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "console/pages/FicheChangementAdresseContact.h"
#include "tests/Support/Affichage/DeposeFichiersEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/assistance/CourrierAssistanceEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

// An attachment with its own check box.
class TPieceCocheeEssai final
    : public TImplemente<TObjetInterfacable, IPieceJointeCourrierAssistance> {
 public:
  // AActive and ASelectionnee are independent: the first decides whether the box can be used, the
  // second whether it starts checked.
  TPieceCocheeEssai(String ANom, bool AActive, bool ASelectionnee)
      : TImplemente(true), Selectionnee(ASelectionnee), FNom(std::move(ANom)), FActive(AActive) {}
  bool GetSelectionnee() override { return Selectionnee; }
  void SetSelectionnee(bool AValeur) override { Selectionnee = AValeur; }
  bool EstActivee() override { return FActive; }
  bool AvecCaseACocher() override { return true; }
  String GetLibelle() override { return FNom; }
  String GetNomFichier() override { return FNom + u".txt"; }
  // Reports success without writing a byte, so these attachments add no content of their own to
  // the size that the form checks.
  bool EcrireContenu(TFlux&) override { return true; }

  bool Selectionnee;

 private:
  String FNom;
  bool FActive;
};

// Base classes are built before members and destroyed after them, so the environment's
// FInformation, FSessions and FAttente exist when FCourrier is initialised and outlive it.
class FicheCourrierAssistance : public TFichesConsoleEssai, protected TEnvironnementCourrierEssai {
 protected:
  FicheCourrierAssistance() {
    FCourrier.SetAdresseExpediteur(u"vie.scolaire@lycee.test");
    // Clears what an interrupted run may have left, since the destructor would not have run then;
    // the tests count on exactly two free files at the start.
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    std::ofstream(FDossier / "a.txt") << "premier";
    std::ofstream(FDossier / "b.pdf") << "second";
    FFichiers->Ajouter(Chemin("a.txt"));
    FFichiers->Ajouter(Chemin("b.pdf"));
    // The order of adding matters: the first piece gets CBPieceJointe0 and the second
    // CBPieceJointe1.
    for (const auto& piece : FPieces) FCourrier.AjouterPieceJointe(piece);
    FCourrier.AjouterPieceJointe(FFichiers);
  }
  ~FicheCourrierAssistance() override { fs::remove_all(FDossier); }

  String Chemin(const char* ANom) const { return DepuisUtf8((FDossier / ANom).string()); }

  // Shown and filled as the user would leave it: every mandatory field given.
  TFicheEnvoiCourrierAssistance* FicheRemplie(bool AEtapeSuivante = false) {
    // Created without an owner, so each test has to call Detruire on it.
    auto* fiche = CreerComposant<TFicheEnvoiCourrierAssistance>(nullptr);
    fiche->Preparer(FCourrier, AEtapeSuivante);
    fiche->Show();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    // The text is set from code and the focus does not leave the control, so the exit handler is
    // called by hand to pass the value to the request. The same goes for the fields below.
    fiche->EditNom->SetText(u"Jeanne Proviseur");
    fiche->EditNomExit(nullptr);
    fiche->EditEmail->SetText(u"jeanne@lycee.test");
    fiche->EditEmailExit(nullptr);
    // Needed when a form follows another on the same request: it wipes a bad ticket such as the
    // "A12" of an earlier case.
    fiche->EditNumTicket->SetText(u"");
    fiche->EditNumTicketExit(nullptr);
    // As the widget tells a typed number.
    fiche->PanelTelephone->NumeroDuGenreChanged(TypeGenreTelephone::TGTFixe, u"0123456789");
    fiche->MemoDescription->SetTexte(u"Les moyennes ne s'affichent plus.");
    fiche->ComboFonction->SetItemIndex(0);
    fiche->ComboFonctionChange(nullptr);
    EXPECT_EQ(FCourrier.CodeFonctionDemande(), FCourrier.FonctionsDemandes().at(0).CodeTRQ);
    // Confirms a complete request as the starting point, so that a later refusal comes from what
    // the test spoils and not from the filling.
    EXPECT_EQ(FCourrier.VerificationConformiteInfos(), TypeErreurConformiteInfos::TECIAucun);
    return fiche;
  }

  // Closing with OK: whether the form lets it.
  static bool FermerAvecOk(TFicheEnvoiCourrierAssistance& AFiche) {
    // CloseQuery is asked directly, so the form validates as for OK but stays open. The result
    // goes back to mrNone, which lets a test correct a field and try again on the same form.
    AFiche.ModalResult = mrOk;
    const bool ferme = AFiche.CloseQuery();
    AFiche.ModalResult = mrNone;
    return ferme;
  }

  const fs::path FDossier = RacineTests() / "fiche-courrier-assistance";
  const IPtr<TPieceJointeFichiersLibres> FFichiers = CreerReference<TPieceJointeFichiersLibres>();
  // The first is usable and checked, the second neither. The third is like the first, but comes
  // after both boxes are taken.
  const std::vector<IPtr<TPieceCocheeEssai>> FPieces = {
      CreerReference<TPieceCocheeEssai>(u"Journal des événements", true, true),
      CreerReference<TPieceCocheeEssai>(u"Configuration", false, false),
      CreerReference<TPieceCocheeEssai>(u"Troisième", true, true)};
  // Declared last, so it is destroyed first, while the attachments it was given are still held by
  // the fixture.
  TCourrierFonctionsEssai FCourrier{FInformation, FSessions, FAttente, S::SME_PermettreChoix};
};

TEST_F(FicheCourrierAssistance, ShowsTwoCheckBoxesTheFreeFilesAndTheFunctionsAndGrabs) {
  FCourrier.SetEmailContact(u"sav@morvane.test");
  // Each resolution also covers one value of the second argument of Preparer: at 96 there is no
  // next step and the button says "Envoyer", at 144 there is one and it says "Suivant".
  for (const int32_t dpi : {96, 144}) {
    auto* fiche = CreerComposant<TFicheEnvoiCourrierAssistance>(nullptr);
    fiche->Preparer(FCourrier, dpi == 144);
    Capturer(*fiche, "courrier-assistance", dpi);
    EXPECT_EQ(fiche->GetCaption(), u"Poser une question au service d'assistance");
    EXPECT_EQ(fiche->BtnValider->GetCaption(), dpi == 144 ? u"Suivant" : u"Envoyer");
    EXPECT_TRUE(fiche->BtnParametresAvances->GetVisible());
    // The third attachment with a box has none left.
    EXPECT_EQ(fiche->CBPieceJointe0->GetCaption(), u"Journal des événements");
    EXPECT_TRUE(fiche->CBPieceJointe0->GetChecked());
    EXPECT_EQ(fiche->CBPieceJointe1->GetCaption(), u"Configuration");
    // Disabled because the second piece was built with AActive false, apart from its being
    // unchecked.
    EXPECT_FALSE(fiche->CBPieceJointe1->GetEnabled());
    // The names appear without their folder, each closed by a semicolon and separated by a blank.
    // The deletion test further down counts caret positions in this very text.
    EXPECT_EQ(fiche->KzEditPiecesJointes->GetText(), u"a.txt; b.pdf;");
    EXPECT_EQ(fiche->KzEditPiecesJointes->GetHint(), u"a.txt; b.pdf;");
    // The product's functions, in their order.
    const TypeFonctionsDemandesTRQ& fonctions = FCourrier.FonctionsDemandes();
    ASSERT_EQ(fiche->ComboFonction->GetItems()->GetCount(), static_cast<int32_t>(fonctions.size()));
    EXPECT_EQ(fiche->ComboFonction->GetItems()->Get(1), fonctions.at(1).Libelle);
    EXPECT_EQ(fiche->EditEmail->GetText(), u"vie.scolaire@lycee.test");
    // Every block within the form.
    EXPECT_GT(fiche->MemoDescription->GetHeight(), 0);
    Detruire(fiche);
  }
}

// Each refusal names the problem under "Envoi impossible !", keeps the form open and puts the
// caret where the user must act; a complete request closes.
TEST_F(FicheCourrierAssistance, EachRefusalKeepsTheFormOpenWithTheFocusOnItsControl) {
  const std::string obligatoire = "!Un des champs obligatoires n'est pas rempli.";
  // Each row spoils one field of a form that was complete, so the refusal can be put down to that
  // field alone.
  const struct {
    const char* Cas;
    std::function<void(TFicheEnvoiCourrierAssistance&)> Gater;
    std::string Message;
  } cas[] = {
      {"adresse",
       [](auto& f) {
         f.EditEmail->SetText(u"jeanne@");
         f.EditEmailExit(nullptr);
       },
       "!Le format de votre adresse e-mail est incorrect."},
      {"ticket",
       [](auto& f) {
         f.EditNumTicket->SetText(u"A12");
         f.EditNumTicketExit(nullptr);
       },
       "!Le format du numéro de ticket est incorrect (exemple : 12345-A564 ou #12356 ou 12356)."},
      {"description", [](auto& f) { f.MemoDescription->SetTexte(u""); }, obligatoire},
      {"nom",
       [](auto& f) {
         // A name made of a blank counts as not filled in, with the same message as a missing
         // description.
         f.EditNom->SetText(u" ");
         f.EditNomExit(nullptr);
       },
       obligatoire},
  };
  FCourrier.SetEmailContact(u"sav@morvane.test");
  FCourrier.SetNumeroClient(u"12345");
  for (const auto& c : cas) {
    // A new form for each row, while the request is shared: refilling every field is what undoes
    // the damage of the row before.
    TFicheEnvoiCourrierAssistance* fiche = FicheRemplie();
    // Cleared after the filling but before the field is spoiled, so the single message expected
    // also proves that the exit handlers stay silent and that the refusal comes at closing.
    FMessages.Service->Messages.clear();
    c.Gater(*fiche);
    EXPECT_FALSE(FermerAvecOk(*fiche)) << c.Cas;
    EXPECT_EQ(FMessages.Service->Messages, std::vector<std::string>{c.Message}) << c.Cas;
    Detruire(fiche);
  }
  // The counterpart of the rows above: nothing spoiled, so the form may close and says nothing.
  TFicheEnvoiCourrierAssistance* fiche = FicheRemplie();
  FMessages.Service->Messages.clear();
  EXPECT_TRUE(FermerAvecOk(*fiche));
  EXPECT_TRUE(FMessages.Service->Messages.empty());
  Detruire(fiche);
}

// One form goes through three refusals. Each fault is repaired before the next is made, as the
// check reports just the first error it meets.
TEST_F(FicheCourrierAssistance, TheFocusGoesToTheControlOfTheRefusal) {
  FCourrier.SetEmailContact(u"sav@morvane.test");
  TFicheEnvoiCourrierAssistance* fiche = FicheRemplie();
  fiche->EditEmail->SetText(u"jeanne@");
  fiche->EditEmailExit(nullptr);
  // The focus is first put on a control that is never at fault, so finding it on the e-mail edit
  // proves that the refusal moved it.
  fiche->EditObjet->SetFocus();
  EXPECT_FALSE(FermerAvecOk(*fiche));
  // The focus is read after a few rounds of messages, so that a move that is posted rather than
  // immediate has taken place.
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(fiche->EditEmail->Focused());

  fiche->EditEmail->SetText(u"jeanne@lycee.test");
  fiche->EditEmailExit(nullptr);
  fiche->EditNom->SetText(u"");
  fiche->EditNomExit(nullptr);
  fiche->EditObjet->SetFocus();
  EXPECT_FALSE(FermerAvecOk(*fiche));
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(fiche->EditNom->Focused());

  fiche->EditNom->SetText(u"Jeanne Proviseur");
  fiche->EditNomExit(nullptr);
  // The panel is told of an emptied number as it is told of a typed one. No other telephone was
  // given, so the caret must land in the number of the fixed line.
  fiche->PanelTelephone->NumeroDuGenreChanged(TypeGenreTelephone::TGTFixe, u"");
  fiche->EditObjet->SetFocus();
  EXPECT_FALSE(FermerAvecOk(*fiche));
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(
      fiche->PanelTelephone->GetLigne(TypeGenreTelephone::TGTFixe)->GetEditionNumero()->Focused());
  Detruire(fiche);
}

TEST_F(FicheCourrierAssistance, NineMegabytesOfNoiseAreRefusedUnderTheTitle) {
  FCourrier.SetEmailContact(u"sav@morvane.test");
  // The limit applies to the compressed size, so the content must not shrink: nine million zeros
  // would compress to almost nothing and pass, while random bytes keep their size and stay above 8
  // MB. The fixed seed gives the same file at each run.
  std::string bruit(9000000, '\0');
  std::mt19937 generateur(117);
  for (char& octet : bruit) octet = static_cast<char>(generateur());
  std::ofstream(FDossier / "gros.pdf", std::ios::binary) << bruit;
  TFicheEnvoiCourrierAssistance* fiche = FicheRemplie();
  fiche->AjouterFichiers({Chemin("gros.pdf")});
  FMessages.Service->Messages.clear();
  EXPECT_FALSE(FermerAvecOk(*fiche));
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{
                "!Taille des pièces jointes trop importante. La totalité des pièces jointes "
                "comprésées ne peut dépasser 8 Mo.\r\nVeuillez enlever des pièces jointes."});
  Detruire(fiche);
}

// The caret inside the second name: only that file goes; the last one gone, the edit invites a
// drop.
TEST_F(FicheCourrierAssistance, DeleteInsideANameRemovesOnlyThatFile) {
  TFicheEnvoiCourrierAssistance* fiche = FicheRemplie();
  TKzEdit& edition = *fiche->KzEditPiecesJointes;
  // The selection is set before the handler is called, because the caret position decides which
  // name is removed.
  const auto supprimer = [&](int32_t ADebut, int32_t ALongueur, uint16_t ATouche) {
    edition.SetSelStart(ADebut);
    edition.SetSelLength(ALongueur);
    uint16_t touche = ATouche;
    fiche->KzEditPiecesJointesKeyDown(&edition, touche, {});
  };
  supprimer(0, 0, VK_DELETE);  // caret at the start: nothing
  EXPECT_EQ(edition.GetText(), u"a.txt; b.pdf;");
  // In "a.txt; b.pdf;" the second name starts at 7, so caret 9 lies between its dot and "pdf".
  // With nothing selected the whole name goes, together with its separators.
  supprimer(9, 0, VK_DELETE);
  EXPECT_EQ(edition.GetText(), u"a.txt;");
  EXPECT_TRUE(edition.GetEnabled());
  // Caret 2 lies inside "a.txt", now the one name left. Backspace removes the whole file just as
  // Delete does.
  supprimer(2, 0, VK_BACK);
  EXPECT_EQ(edition.GetText(), u"Glisser vos fichiers");
  // Disabled because the text is now an invitation and not a list: it must not be edited or taken
  // for a file name.
  EXPECT_FALSE(edition.GetEnabled());
  EXPECT_EQ(edition.GetHint(), u"");
  EXPECT_EQ(edition.GetAlignment(), taCenter);
  Detruire(fiche);
}

// Files dropped from another program join the free files; an address that is no local file
// does not.
TEST_F(FicheCourrierAssistance, DroppedFilesBecomeAttachments) {
  TFicheEnvoiCourrierAssistance* fiche = FicheRemplie();
  std::ofstream(FDossier / "c.png") << "troisième";
  // The drop as a whole is accepted because it holds a local file; the web address is then left
  // out, and three files remain rather than four.
  const TReponsesDepot reponses = GlisserAdresses(
      *fiche, {QUrl::fromLocalFile(QString::fromStdString((FDossier / "c.png").string())),
               QUrl(QStringLiteral("https://exemple.org/d.txt"))});
  EXPECT_TRUE(reponses.EntreeAcceptee);
  EXPECT_TRUE(reponses.DepotAccepte);
  EXPECT_EQ(fiche->KzEditPiecesJointes->GetText(), u"a.txt; b.pdf; c.png;");
  // FFichiers is the very object that the request holds, so the file has reached the request and
  // not just the text of the edit.
  EXPECT_EQ(FFichiers->GetPiecesJointes().size(), 3u);
  Detruire(fiche);
}

// The support address shows only in debug mode, never in an edit; there Ctrl and Shift with a
// double click change it.
TEST_F(FicheCourrierAssistance, TheSupportAddressShowsOnlyInDebugMode) {
  FCourrier.SetEmailContact(u"sav@morvane.test");
  // The debug option is global, so its value is saved here and put back by the destructor, even if
  // an assertion ends the test early.
  struct TRetour {
    bool Debug;
    ~TRetour() { OptionsCommunProduits().debug = Debug; }
  } retour{OptionsCommunProduits().debug};
  for (const bool debug : {false, true}) {
    OptionsCommunProduits().debug = debug;
    auto* fiche = CreerComposant<TFicheEnvoiCourrierAssistance>(nullptr);
    fiche->Preparer(FCourrier, false);
    fiche->Show();
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_EQ(fiche->LabelAdresseDestinataire->Showing(), debug);
    EXPECT_FALSE(fiche->EditAdresseDestinataire->Showing());
    if (debug) {
      EXPECT_EQ(fiche->LabelAdresseDestinataire->GetCaption(), u"A sav@morvane.test");
      // Without the keys, nothing opens.
      fiche->LabelAdresseDestinataire->Perform(WM_LBUTTONDBLCLK);
      EXPECT_EQ(FicheOuverte<TFicheChangementAdresseContact>(), nullptr);
      // The step is queued before the double click that opens the dialog, so that it is ready to
      // fill in the address and press OK while the dialog is up.
      Plus([] {
        auto* adresse = FicheOuverte<TFicheChangementAdresseContact>();
        ASSERT_NE(adresse, nullptr);
        adresse->edtEmailContact->SetText(u"autre@morvane.test");
        adresse->edtEmailContactChange(nullptr);
        adresse->btnOk->Click();
      });
      // The simulated keys must be down during the double click and are released right after it,
      // or they would still count as pressed for what follows.
      DefinirEtatTouche(VK_SHIFT, true);
      DefinirEtatTouche(VK_CONTROL, true);
      fiche->LabelAdresseDestinataire->Perform(WM_LBUTTONDBLCLK);
      DefinirEtatTouche(VK_SHIFT, false);
      DefinirEtatTouche(VK_CONTROL, false);
      // Confirms that the queued step did run; the new address must then be both in the request
      // and in the label.
      EXPECT_TRUE(EtapesFinies());
      EXPECT_EQ(FCourrier.EmailContact(), u"autre@morvane.test");
      EXPECT_EQ(fiche->LabelAdresseDestinataire->GetCaption(), u"A autre@morvane.test");
    }
    Detruire(fiche);
  }
}

}  // namespace
