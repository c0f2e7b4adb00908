/*
 * Drives the update settings frame with a recording client, so that each test reads back as text
 * what the frame sent. The fixture's Creer builds a form and a frame, gives the client its options
 * and has the frame fill itself from it; a test then acts on a control and compares the captions,
 * the visible and enabled controls and the client's recorded calls. The display, simple or
 * advanced, is settled by the Shift and Ctrl state while the frame is being built. Tests that open
 * a form queue the steps to play in it before the call that opens it. Keys, the service manager,
 * the administration entry and the extension dictionary are global state, which has to be put back
 * after use.
 */
#include "console/pages/FrameConfigMaj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "console/coquille/ConfigAdminWindows.h"
#include "console/coquille/FicheMemo.h"
#include "console/pages/ActionMiseAJour.h"
#include "console/pages/FicheModaleJournalEvenements.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/pages/ClientSvcMajEnregistreur.h"
#include "tests/console/pages/ProgressionMuetteEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FrameConfigMajEssai {

namespace fs = std::filesystem;

using TClic = std::function<void(TFrameConfigMaj&)>;

// Reads the current state first, so the same action ticks or unticks depending on the options of
// the case: with osmMajAutomatique present it removes it, without it adds it.
void Basculer(TCheckBox& ACase) {
  CocherAvecEvenement(ACase, ACase.GetChecked() ? cbUnchecked : cbChecked);
}

// Holds one recording client for the whole test, on which several frames can be built in turn. Set
// the client's fields before Creer, since the filling reads them there.
class FrameConfigMaj : public TFichesConsoleEssai {
 protected:
  // Runs even when an ASSERT leaves a test early, so the global state is restored here and not at
  // the end of each test. The service manager and the administration entry may refer to local
  // variables of the test body, which are already gone by now; both pointers must be dropped.
  // Removing a unit file that does not exist is not an error.
  ~FrameConfigMaj() override {
    TenirMajCtrl(false);
    DefinirEntreeConfigAdminWindows(nullptr);
    DefinirGestionnaireSystemd(nullptr);
    fs::remove(UniteService());
  }

  // The two keys go down and up together, and the state lasts until the next call: each call with
  // true needs one with false after it.
  static void TenirMajCtrl(bool AEnfoncees) {
    DefinirEtatTouche(VK_SHIFT, AEnfoncees);
    DefinirEtatTouche(VK_CONTROL, AEnfoncees);
  }
  // Below the tests' own root, not the machine's /etc.
  static fs::path UniteService() {
    return RacineTests() / "etc/systemd/system" / (EnUtf8(kServiceMiseAJour) + ".service");
  }

  // The frame on a form of its own, created with Shift and Ctrl held for AAvance, filled from
  // the client holding AParametres; the calls of the filling forgotten.
  TFrameConfigMaj& Creer(bool AAvance, const TypeParamClientSvcMaj& AParametres = {}) {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 520, 280);
    // The keys are held around the construction alone. They are released before Initialiser, so
    // the filling and the later clicks run without them, and a test that wants them for a click
    // has to hold them again.
    TenirMajCtrl(AAvance);
    FFrame = CreerComposant<TFrameConfigMaj>(FFiche);
    TenirMajCtrl(false);
    FFrame->SetParent(FFiche);
    // Must come before Initialiser, which fills the frame from the client.
    FClient->Parametres = AParametres;
    FFrame->Initialiser(FClient);
    // From here on Appels holds only what the test's own actions cause, which lets the tests
    // compare the whole list and not search in it.
    FClient->Appels.clear();
    return *FFrame;
  }

  // Shown with every parent up to the frame.
  static bool Montre(TControl* AControle) {
    // The walk stops at the frame, so the visibility of the frame itself and of its form does not
    // count. A control whose own flag is true still counts as hidden when a group or panel around
    // it is hidden.
    for (TControl* c = AControle; c && !dynamic_cast<TFrameConfigMaj*>(c); c = c->GetParent())
      if (!c->GetVisible()) return false;
    return true;
  }
  // Joins the names with single spaces, in the order of this list and not in screen order.
  // Expected strings must follow it: the panel and the start box give "PanelMajHeureFixe
  // cbMajDemarrage", and nothing shown gives an empty string.
  static std::string Visibles(TFrameConfigMaj& F) {
    std::string noms;
    for (const auto& [controle, nom] :
         {std::pair<TControl*, const char*>{F.gbMajAutomatique, "gbMajAutomatique"},
          {F.PanelMajHeureFixe, "PanelMajHeureFixe"},
          {F.cbMajDesQuePossible, "cbMajDesQuePossible"},
          {F.cbMajDemarrage, "cbMajDemarrage"}})
      if (Montre(controle)) noms += (noms.empty() ? "" : " ") + std::string(nom);
    return noms;
  }
  // Among the choices shown, those enabled.
  static std::string Actifs(TFrameConfigMaj& F) {
    // Visibility is tested as well as the enabled state, because a choice belonging to the other
    // display may be enabled while hidden. The names again come in list order.
    std::string noms;
    for (const auto& [controle, nom] :
         {std::pair<TControl*, const char*>{F.rbMajHeureFixe, "rbMajHeureFixe"},
          {F.rbMajDesQuePossible, "rbMajDesQuePossible"},
          {F.edHeureMaj, "edHeureMaj"}})
      if (Montre(controle) && controle->GetEnabled())
        noms += (noms.empty() ? "" : " ") + std::string(nom);
    return noms;
  }

  // Shared between the test, which sets the answers and reads the calls, and the frame, which
  // receives it through Initialiser.
  IPtr<TClientSvcMajEnregistreur> FClient = CreerReference<TClientSvcMajEnregistreur>();
  TForm* FFiche = nullptr;
  // Built with FFiche as its owner and parent, so neither this pointer nor the reference returned
  // by Creer may be used after Detruire(FFiche). The next Creer replaces both.
  TFrameConfigMaj* FFrame = nullptr;
};

TEST_F(FrameConfigMaj,
       EachDisplayShowsItsChoicesAndSendsTheOptionsWithoutChangingTheLatestVersion) {
  // One row is one frame, one action and one expected call.
  struct TCas {
    bool Avance;
    TypeParamClientSvcMaj Entree;
    // In the simple rows osmMajHeureFixe selects the panel with the hour, and its absence selects
    // cbMajDesQuePossible. The advanced rows show the group and the start box whatever the options
    // are.
    std::string VisiblesAttendus;
    std::string ActifsAvant;
    // Used only in the trace, to tell apart rows that start from the same options.
    const char* Clic;
    TClic Action;
    // The options, the minute of the day and the start flag as 0 or 1. In the first row, unticking
    // takes osmMajAutomatique out of the three options and leaves the rest, which gives
    // "[osmMajHeureFixe, osmDerniereVersion] 390 1": the hour and the fixed hour choice survive
    // being switched off.
    std::string Envoi;
    // Shows that the enabled state follows the action at once: the first row goes from
    // "edHeureMaj" to nothing, the third the other way.
    std::string ActifsApres;
  } cas[] = {
      {false,
       {{osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 390, true},
       "PanelMajHeureFixe cbMajDemarrage",
       "edHeureMaj",
       "cbMajHeureFixe",
       [](TFrameConfigMaj& F) { Basculer(*F.cbMajHeureFixe); },
       "SetParametres [osmMajHeureFixe, osmDerniereVersion] 390 1",
       ""},
      {false,
       {{osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 390, true},
       "PanelMajHeureFixe cbMajDemarrage",
       "edHeureMaj",
       "cbMajDemarrage",
       [](TFrameConfigMaj& F) { Basculer(*F.cbMajDemarrage); },
       "SetParametres [osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion] 390 0",
       "edHeureMaj"},
      {false,
       {{osmMajHeureFixe}, 120, false},
       "PanelMajHeureFixe",
       "",
       "cbMajHeureFixe",
       [](TFrameConfigMaj& F) { Basculer(*F.cbMajHeureFixe); },
       "SetParametres [osmMajAutomatique, osmMajHeureFixe] 120 0",
       "edHeureMaj"},
      {false,
       {{osmMajAutomatique}, 0, false},
       "cbMajDesQuePossible",
       "",
       "cbMajDesQuePossible",
       [](TFrameConfigMaj& F) { Basculer(*F.cbMajDesQuePossible); },
       "SetParametres [] 0 0",
       ""},
      {false,
       {{osmMajAutomatique, osmDerniereVersion}, 0, true},
       "cbMajDesQuePossible",
       "",
       "cbMajDesQuePossible",
       [](TFrameConfigMaj& F) { Basculer(*F.cbMajDesQuePossible); },
       "SetParametres [osmDerniereVersion] 0 1",
       ""},
      {true,
       {{osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 390, true},
       "gbMajAutomatique cbMajDemarrage",
       "rbMajHeureFixe rbMajDesQuePossible edHeureMaj",
       "rbMajDesQuePossible",
       [](TFrameConfigMaj& F) { CocherAvecEvenement(*F.rbMajDesQuePossible, cbChecked); },
       "SetParametres [osmMajAutomatique, osmDerniereVersion] 390 1",
       "rbMajHeureFixe rbMajDesQuePossible"},
      {true,
       {{osmMajHeureFixe}, 60, false},
       "gbMajAutomatique cbMajDemarrage",
       "",
       "gbMajAutomatique",
       [](TFrameConfigMaj& F) { F.gbMajAutomatique->SetCBChecked(true); },
       "SetParametres [osmMajAutomatique, osmMajHeureFixe] 60 0",
       "rbMajHeureFixe rbMajDesQuePossible edHeureMaj"},
      {true,
       {{osmMajAutomatique}, 60, false},
       "gbMajAutomatique cbMajDemarrage",
       "rbMajHeureFixe rbMajDesQuePossible",
       "gbMajAutomatique",
       [](TFrameConfigMaj& F) { F.gbMajAutomatique->SetCBChecked(false); },
       "SetParametres [] 60 0",
       ""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::string(c.Avance ? "advanced, " : "simple, ") +
                 OptionsMajEnTexte(c.Entree.OptionsMaj) + ", " + c.Clic);
    TFrameConfigMaj& frame = Creer(c.Avance, c.Entree);
    EXPECT_EQ(frame.GetAvance(), c.Avance);
    EXPECT_EQ(Visibles(frame), c.VisiblesAttendus);
    EXPECT_EQ(Actifs(frame), c.ActifsAvant);
    EXPECT_TRUE(FClient->Appels.empty()) << "showing the options sends nothing";
    c.Action(frame);
    // Compares the whole list, so an action that sent its options twice would fail too.
    EXPECT_EQ(FClient->Appels, std::vector<std::string>{c.Envoi});
    EXPECT_EQ(Actifs(frame), c.ActifsApres);
    // Each row gets a new form, because the display cannot be switched on an existing frame here.
    Detruire(FFiche);
  }
}

TEST_F(FrameConfigMaj, TheStartCaptionNamesTheProductOnlyWithTheLatestVersion) {
  TFrameConfigMaj& frame = Creer(false, {{osmMajHeureFixe, osmDerniereVersion}, 0, false});
  const String produit = FClient->Information->GetLibelleApplication();
  EXPECT_EQ(frame.cbMajDemarrage->GetCaption(), u"Mettre à jour à chaque démarrage de " + produit);
  EXPECT_EQ(frame.cbMajDesQuePossible->GetCaption(), u"Activer la mise à jour automatique");
  EXPECT_EQ(frame.gbMajAutomatique->GetCaption(), u"Activer la mise à jour automatique");
  // Shows other options on the same frame without going through the client, so the caption has to
  // be worked out again on each display and not just at creation.
  frame.AfficherParametres({{osmMajHeureFixe}, 0, false});
  EXPECT_EQ(frame.cbMajDemarrage->GetCaption(), u"Mettre à jour à chaque connexion");
}

TEST_F(FrameConfigMaj, TheHourReadsAsATimeOfDayAndIsSentToTheNearestMinute) {
  // 390 minutes is 6 x 60 + 30, hence 06:30.
  TFrameConfigMaj& frame = Creer(false, {{osmMajAutomatique, osmMajHeureFixe}, 390, false});
  EXPECT_EQ(frame.edHeureMaj->GetCaption(), u"06:30");
  struct TCas {
    // A fraction of a day: 1439.0 / 1440 is the last minute, 23:59. The third case is 600.6
    // minutes, which rounds to 601 and reads 10:01, where cutting off the decimals would give
    // 10:00.
    double Heure;
    const char* Texte;
    int32_t Minutes;
  } cas[] = {{1439.0 / 1440, "23:59", 1439}, {0, "00:00", 0}, {(600 + 0.6) / 1440, "10:01", 601}};
  for (const TCas& c : cas) {
    FClient->Appels.clear();
    frame.HeureSaisie(c.Heure);
    EXPECT_EQ(EnUtf8(frame.edHeureMaj->GetCaption()), c.Texte);
    EXPECT_EQ(FClient->Appels,
              std::vector<std::string>{"SetParametres [osmMajAutomatique, osmMajHeureFixe] " +
                                       std::to_string(c.Minutes) + " 0"});
  }
  // Typed in the hour's own entry.
  FClient->Appels.clear();
  // Queued before the click, because the step plays while edHeureMajClick has the entry open.
  // Selecting everything makes the typed text replace the old hour, and Return validates it.
  Plus([] {
    auto& champ = *dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
    champ.SelectAll();
    Taper(champ, QStringLiteral("23h59"));
    EnvoyerTouche(champ, Qt::Key_Return);
  });
  frame.edHeureMajClick(frame.edHeureMaj);
  EXPECT_TRUE(EtapesFinies());
  // The last case above left 601 minutes, so 1439, 23 x 60 + 59, can only come from the typed
  // text.
  EXPECT_EQ(frame.GetHeure(), 1439);
  EXPECT_EQ(FClient->Appels,
            std::vector<std::string>{"SetParametres [osmMajAutomatique, osmMajHeureFixe] 1439 0"});
}

TEST_F(FrameConfigMaj, TheServiceStateSaysWhetherTheClientReachesItAndTheInternet) {
  struct TCas {
    bool Avance;
    bool Connecte;
    bool Accessible;
    std::string Texte;  // empty: hidden
    TColor Couleur;
    // Follows Connecte in every row: losing the internet leaves the buttons enabled, losing the
    // service disables them.
    bool Boutons;
  } cas[] = {
      {true, true, true, "%s est connecté au service de mise à jour.", clGreen, true},
      {false, true, true, "", clGreen, true},
      {false, true, false,
       "%s est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à "
       "internet.",
       0x00A5FF, true},
      {false, false, true, "%s ne parvient pas à accéder au service de mise à jour.", clRed, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Texte);
    FClient->Connecte = c.Connecte;
    FClient->Accessible = c.Accessible;
    TFrameConfigMaj& frame = Creer(c.Avance, {{osmDerniereVersion}, 0, false});
    // A fully working service is announced only in the advanced display; the simple one hides the
    // label and speaks up only when something is wrong.
    EXPECT_EQ(frame.LabelConnecte->GetVisible(), !c.Texte.empty());
    if (!c.Texte.empty()) {
      EXPECT_EQ(frame.LabelConnecte->GetCaption(),
                Format(DepuisUtf8(c.Texte), {FClient->Information->GetLibelleApplication()}));
      EXPECT_EQ(frame.LabelConnecte->GetFont()->GetColor(), c.Couleur);
    }
    EXPECT_FALSE(frame.hlAction->GetVisible());
    EXPECT_EQ(frame.btnRechercherMaj->GetEnabled(), c.Boutons);
    EXPECT_EQ(frame.btnJournal->GetEnabled(), c.Boutons);
    // Still editable and sent.
    if (c.Avance)
      frame.gbMajAutomatique->SetCBChecked(true);
    else
      Basculer(*frame.cbMajDesQuePossible);
    // Both displays lead to the same call: ticking adds osmMajAutomatique to osmDerniereVersion,
    // whatever the state of the connection.
    EXPECT_EQ(FClient->Appels, std::vector<std::string>{
                                   "SetParametres [osmMajAutomatique, osmDerniereVersion] 0 0"});
    Detruire(FFiche);
  }
}

TEST_F(FrameConfigMaj, WithoutLatestVersionNorTargetTheSearchIsHidden) {
  TFrameConfigMaj& frame = Creer(false, {{osmMajAutomatique}, 0, false});
  EXPECT_FALSE(frame.btnRechercherMaj->GetVisible());
  // The journal button takes the place of the hidden search button, so no gap is left.
  EXPECT_EQ(frame.btnJournal->GetLeft(), frame.btnRechercherMaj->GetLeft());
  FClient->VersionCible = {2026, 2, 7};
  // A second filling of the same frame must bring the search button back and move the journal
  // button to its right again, not only lay them out once.
  frame.Initialiser(FClient);
  EXPECT_TRUE(frame.btnRechercherMaj->GetVisible());
  EXPECT_GT(frame.btnJournal->GetLeft(), frame.btnRechercherMaj->GetLeft());
}

TEST_F(FrameConfigMaj, TheSearchRecommendsANewerVersionAndShowsItsErrorsButNotAnAbort) {
  TEnregistrementMessagesEssai messages;
  TFrameConfigMaj& frame = Creer(false, {{osmDerniereVersion}, 0, false});
  EXPECT_EQ(frame.LabelMeilleureVersion->GetCaption(), u"");
  // Given with three parts, shown with four: the caption below ends in 2026.2.7.0.
  FClient->VersionTrouvee = {2026, 2, 7};
  frame.btnRechercherMajClick(nullptr);
  EXPECT_EQ(frame.LabelMeilleureVersion->GetCaption(),
            u"Il existe une mise à jour plus récente : " +
                FClient->Information->GetLibelleApplication() +
                u" 2026.2.7.0, nous vous recommandons de l'installer.");
  EXPECT_EQ(frame.LabelMeilleureVersion->GetFont()->GetColor(), clRed);
  // A version that is not newer empties the label, so the recommendation of the previous search
  // does not linger.
  FClient->VersionTrouvee = {2026, 2, 6, 3};
  frame.btnRechercherMajClick(nullptr);
  EXPECT_EQ(frame.LabelMeilleureVersion->GetCaption(), u"");
  FClient->AbandonRecherche = true;
  frame.btnRechercherMajClick(nullptr);
  EXPECT_TRUE(messages.Messages().empty());
  FClient->ErreurRecherche = u"Le service de mise à jour ne répond pas.";
  frame.btnRechercherMajClick(nullptr);
  // Stops the test here if the count is wrong, since the next line reads the first message.
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].find("Le service de mise à jour ne répond pas."),
            std::string::npos);
}

TEST_F(FrameConfigMaj, TheJournalShowsTheHistoryOrEveryCategoryWithShiftAndCtrl) {
  FClient->Journal =
      u"<ROOT><EVENTS><EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT>"
      u"<MESSAGE>Version 2026.2.7 installée</MESSAGE><DATE>2026-02-06T14:03:27.045+01:00</DATE>"
      u"</EVENT></EVENTS></ROOT>";
  TFrameConfigMaj& frame = Creer(false, {{osmDerniereVersion}, 0, false});
  // No wait window: the form's step runs in the form's own loop.
  TProgressionMuetteEnregistree progression;
  for (const bool tout : {false, true}) {
    FClient->Appels.clear();
    // Has to be queued before btnJournalClick, which returns only once the form is closed; the
    // click on BtnFermer at the end of the step is what closes it.
    Plus([] {
      auto* fiche = FicheOuverte<TFicheModaleJournalEvenements>();
      ASSERT_NE(fiche, nullptr);
      EXPECT_EQ(fiche->GetCaption(), u"Journal des événements");
      EXPECT_EQ(fiche->Frame->GetTable()->GetNombreLignes(), 1);
      if (const TypeAffEvenement* evenement = fiche->Frame->ArticleDuRang(1))
        EXPECT_EQ(evenement->Msg, u"Version 2026.2.7 installée");
      EXPECT_EQ(fiche->BtnFermer->GetCaption(), u"Fermer");
      fiche->BtnFermer->Click();
    });
    // The keys are read at the click here, not at creation: the frame is in its simple display in
    // both rounds, and only the requested category changes, "HIST" without the keys and an empty
    // one with them.
    TenirMajCtrl(tout);
    frame.btnJournalClick(nullptr);
    TenirMajCtrl(false);
    EXPECT_TRUE(EtapesFinies());
    EXPECT_EQ(FClient->Appels,
              std::vector<std::string>{tout ? "GetJournal \"\" 0" : "GetJournal \"HIST\" 0"});
  }
}

TEST_F(FrameConfigMaj, AStoppedUpdateServiceIsStartedThroughTheAdministrationTool) {
  TGestionnaireSystemdMemoire systemd;
  // Set before Creer, since the frame looks up the service's state while it fills itself. The
  // installed service is never started by the test, which gives the stopped state expected below.
  DefinirGestionnaireSystemd(&systemd);
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(
      kServiceMiseAJour, u"Service de mise à jour", u"", u"/usr/lib/morvane/svcmaj", u"", u"", u"",
      {}, true, false));
  std::vector<TypeParamConfigAdminWindows> demandes;
  // Stands in for the administration tool: it keeps the request and marks the unit active, as a
  // successful start would. Without that change of state the frame would find the service still
  // stopped when it fills itself again.
  DefinirEntreeConfigAdminWindows([&](TControl*, const TypeParamConfigAdminWindows& AParametres,
                                      const IPtr<IConfigClientsHttp>&) {
    demandes.push_back(AParametres);
    systemd.Unites.at(kServiceMiseAJour).EtatActif = u"active";
  });
  TFrameConfigMaj& frame = Creer(false, {{osmDerniereVersion}, 0, false});
  EXPECT_EQ(frame.LabelConnecte->GetCaption(), u"Le service de mise à jour est arrêté.");
  EXPECT_EQ(frame.LabelConnecte->GetFont()->GetColor(), clRed);
  EXPECT_TRUE(frame.hlAction->GetVisible());
  EXPECT_EQ(frame.hlAction->GetCaption(), u"Démarrer le service de mise à jour");
  Capturer(*FFiche, "config-maj-service-arrete", 96);

  frame.hlActionClick(nullptr);
  ASSERT_EQ(demandes.size(), 1u);
  EXPECT_EQ(demandes[0].Titre, u"Gestion des services Windows");
  EXPECT_EQ(demandes[0].ServiceWindows.Action, GASW_Demarrage);
  EXPECT_EQ(demandes[0].ServiceWindows.Identifiant, kServiceMiseAJour);
  EXPECT_FALSE(demandes[0].ModeSilencieux);
  // Filled again: the service runs and the client reaches it.
  EXPECT_FALSE(frame.hlAction->GetVisible());
  EXPECT_FALSE(frame.LabelConnecte->GetVisible());
  // Creer emptied the list, so this call comes from the refill that follows the start.
  EXPECT_EQ(FClient->Appels, std::vector<std::string>{"Connecter"});
}

TEST_F(FrameConfigMaj, BothDisplaysGrabbedAndTheActionOpensTheFrameInItsDialog) {
  FClient->VersionCible = {2026, 2, 7};
  for (const bool avance : {false, true})
    for (const int32_t dpi : {96, 144}) {
      Creer(avance, {{osmMajAutomatique, osmMajHeureFixe, osmDerniereVersion}, 390, true});
      // Fits the form to the height the frame took for its display, so the picture holds the whole
      // frame.
      FFiche->SetClientHeight(FFrame->GetHeight());
      Capturer(*FFiche, avance ? "config-maj-avancee" : "config-maj-simple", dpi);
      Detruire(FFiche);
    }

  // The action is given no client, so the one it needs is registered under the interface's
  // identifier before it runs.
  TSingletonDictionnaireExtensions::AjouterExtension(IClientSvcMaj::IID,
                                                     IPtr<IClientSvcMaj>(FClient));
  auto* action = CreerComposant<TAction_MiseAJour>(Application());
  EXPECT_EQ(action->GetCaption(), u"Mise à jour ...");
  // Queued before Execute, which holds control until the dialog is closed by the step's last
  // click.
  Plus([] {
    auto* boite = FicheOuverte<TKzBoiteDeDialogueGenerale>();
    ASSERT_NE(boite, nullptr);
    EXPECT_EQ(boite->GetCaption(), u"Mise à jour");
    EXPECT_NE(dynamic_cast<TFrameConfigMaj*>(boite->GetControle()), nullptr);
    EXPECT_EQ(boite->GetBoutons(), TKzBDBoutons{KzBFermer});
    // Lets pending events be handled before the picture is taken.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(
        *boite, String((DossierCaptures() / "config-maj-dialogue.png").u16string())));
    boite->GetBouton(KzBFermer)->Click();
  });
  action->Execute();
  EXPECT_TRUE(EtapesFinies());
  // The dictionary outlives the test, so a client left in it would be found by later ones.
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMaj::IID);
}

}  // namespace FrameConfigMajEssai
