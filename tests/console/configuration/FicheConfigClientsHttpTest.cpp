/*
 * Drives the HTTP clients' configuration form and the chooser windows it opens, checking that the
 * controls, the list contents and the stored settings stay in agreement. FSessions, the
 * configuration under test, is the state they share: a test fills it, hands a reference to a form
 * or a content, then reads the outcome from either side. List contents are exercised directly,
 * with scripted answers in place of typing, while whole windows are opened through the functions
 * the program calls. Those windows are modal and hold the test until they close, so the steps that
 * inspect and close them are queued with Plus or PlusQuand before the opening call. What a step
 * sees is copied to locals of the test, because the window is gone when the checks run.
 */
#include "console/configuration/FicheConfigClientsHttp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Selection/KzSelec.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "console/configuration/ChoixConfigClientsHttp.h"
#include "console/configuration/ConfigAdminSysteme.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/SourisEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/console/configuration/ConfigClientsHttpEssai.h"

namespace {

using Tab = std::vector<String>;

// A chooser whose in-place editor answers from a script.
template <class TContenu>
class TContenuScripte final : public TContenu {
 public:
  using TContenu::TContenu;
  // Answers consumed from the front, one for each call of SaisirTexte; a test refills the list
  // before a new series of edits.
  std::vector<String> Saisies;
  bool SaisirTexte(TListeSelec*, String& ATexte) override {
    // An exhausted script answers false and leaves ATexte as it was, like an editor that was
    // cancelled.
    if (Saisies.empty()) return false;
    ATexte = Saisies.front();
    Saisies.erase(Saisies.begin());
    return true;
  }
};

// Fixture that starts with no test address; a test that needs some calls CreerSessions again,
// before it builds the form or content that takes the reference.
class ConfigClientsHttp : public TConfigClientsHttpEssai {
 protected:
  void SetUp() override { CreerSessions({}); }

  // The final false leaves out the search for proposals at opening, so the form sends no requests
  // of its own; the test of that search builds its form with true.
  TFicheConfigClientsHttp* Fiche() {
    return CreerComposant<TFicheConfigClientsHttp>(
        Application(), ReferenceVers<IConfigClientsHttp>(FSessions.get()), FAttente, false);
  }
  // Builds a content with a scripted editor and loads it without a window. The pointer returned is
  // borrowed: the fixture frees it in TearDown, so a test must not free it too.
  template <class TContenu, class... A>
  TContenuScripte<TContenu>* Contenu(A&&... AArguments) {
    auto* contenu = Creer<TContenuScripte<TContenu>>(
        ReferenceVers<IConfigClientsHttp>(FSessions.get()), std::forward<A>(AArguments)...);
    // Registered before loading, so that TearDown also frees a content whose loading stops the
    // test.
    FContenus.push_back(contenu);
    int32_t nombre = 0;
    TypeLignesSelec a, b;
    // The list is null and the values Charger fills are dropped: the tests read the loaded content
    // through Lignes() and the cell methods.
    contenu->Charger(nullptr, a, b, nombre, false);
    return contenu;
  }
  // Runs before the fixture is destroyed, so the contents go while the configuration they refer to
  // still exists.
  void TearDown() override {
    for (TContenuSelec* c : FContenus) c->Liberer();
  }
  std::vector<TContenuSelec*> FContenus;
};

// Each kind's controls: the system kind disables the program's choosers, the TLS box follows the
// system's versions, and the empty credentials list says so with its bin disabled.
TEST_F(ConfigClientsHttp, KindsEnableTheirOwnChoosersOnly) {
  // Both settings are made while the kind is still the initial one, to show later that changing
  // the kind keeps them.
  FSessions->SetProxyHttpVesk(u"proxy.exemple:3128");
  FSessions->SetAnciennesVersionsTLS(true);
  TFicheConfigClientsHttp* fiche = Fiche();
  // For each kind, Vesk and Url say which group of choosers must be enabled; at most one is true,
  // and both are false for the system and WPAD kinds. Nom labels failures and names the grabbed
  // picture.
  const struct {
    TypeGenreConfigProxyClientsHttp Genre;
    const char* Nom;
    bool Vesk, Url;
  } cas[] = {{gcpConfigSysteme, "systeme", false, false},
             {gcpConfigVesk, "vesk", true, false},
             {gcpUrlConfig, "url", false, true},
             {gcpWpad, "wpad", false, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    FSessions->SetGenreConfigProxy(c.Genre);  // the change notice redraws the form
    EXPECT_EQ(fiche->rbConfigSysteme->GetChecked(), c.Genre == gcpConfigSysteme);
    EXPECT_EQ(fiche->rbConfigVesk->GetChecked(), c.Vesk);
    EXPECT_EQ(fiche->rbUrlConfigProxies->GetChecked(), c.Url);
    EXPECT_EQ(fiche->rbWpad->GetChecked(), c.Genre == gcpWpad);
    for (TKzButton* b :
         {fiche->btnProxyHttpVesk, fiche->btnProxyHttpsVesk, fiche->btnTabExceptionsProxiesVesk})
      EXPECT_EQ(b->GetEnabled(), c.Vesk);
    EXPECT_EQ(fiche->btnUrlConfigProxies->GetEnabled(), c.Url);
    // The stored proxy stays displayed in all four kinds, even where its chooser is disabled:
    // changing the kind erases nothing.
    EXPECT_EQ(fiche->edProxyHttpVesk->GetText(), u"proxy.exemple:3128");
    Capturer(*fiche, std::string("config-http-") + c.Nom, 96);
  }
  // A chooser's button does nothing outside its kind (no form opens: the test would hang).
  FSessions->SetGenreConfigProxy(gcpConfigSysteme);
  // Calling the handlers directly bypasses the disabled state of the buttons, so this checks the
  // test of the kind made inside the handlers themselves.
  fiche->btnProxyHttpVeskClick(nullptr);
  fiche->btnUrlConfigProxiesClick(nullptr);

  // The system's TLS versions are not in use here, hence a box that is enabled and shows the true
  // set at the beginning.
  EXPECT_FALSE(FSessions->GetUtiliserVersionsTLSDuSysteme());
  EXPECT_TRUE(fiche->cbAnciennesVersionsTLS->GetEnabled());
  EXPECT_TRUE(fiche->cbAnciennesVersionsTLS->GetChecked());

  EXPECT_TRUE(fiche->lbAucunInfoAuth->GetVisible());
  EXPECT_EQ(fiche->lbAucunInfoAuth->GetCaption(),
            u"Aucun authentifiant n'est enregistré pour l'instant");
  auto* poubelle = fiche->GetListeProxiesAvecInfoAuth()->ListeChoix->GetBoutonInterne(bPoubelle);
  // Fatal, because the next line dereferences the bin.
  ASSERT_NE(poubelle, nullptr);
  EXPECT_FALSE(poubelle->GetEnabled());
}

// The copy to the system runs as root through the administration tool: its button bears the
// shield for other users only.
TEST_F(ConfigClientsHttp, CopyToTheSystemShowsTheShieldUnlessRoot) {
  for (const bool root : {false, true}) {
    SCOPED_TRACE(root ? "root" : "utilisateur");
    // The unary plus turns each captureless lambda into a plain function pointer, which gives both
    // branches of the conditional one type.
    DefinirTestAdministrateurConfigAdmin(root ? +[] { return true; } : +[] { return false; });
    // Built after the answer is set, and anew on each turn, so that whatever the form reads during
    // its construction belongs to this turn.
    TFicheConfigClientsHttp* fiche = Fiche();
    EXPECT_EQ(fiche->btnCopierConfigVeskVersConfigSysteme->GetElevationRequired(), !root);
    // The width of the button's image tells whether a picture is really there, beyond the flag
    // checked above: zero for root, positive otherwise.
    EXPECT_EQ(fiche->btnCopierConfigVeskVersConfigSysteme->LargeurImage() > 0, !root);
    Capturer(*fiche, root ? "config-http-copie-root" : "config-http-copie-bouclier", 96);
    Detruire(fiche);
  }
  // The answer was replaced through a free function, outside the fixture, so it is withdrawn here
  // rather than left to the tests that follow.
  DefinirTestAdministrateurConfigAdmin(nullptr);
}

// A double click on a chooser's edit opens its chooser, as its "..." button does, and only
// within the chooser's kind.
TEST_F(ConfigClientsHttp, DoubleClickOnAnEditOpensItsChooser) {
  TFicheConfigClientsHttp* fiche = Fiche();
  fiche->Show();
  std::vector<String> ouverts;
  // Runs inside the chooser's modal loop: notes its title, then cancels it so that no setting
  // changes. With no chooser open it records nothing, which is how the refused double clicks are
  // recognised.
  const auto fermer = [&] {
    if (auto* selection = FicheOuverte<TKzSelec>()) {
      ouverts.push_back(selection->GetCaption());
      selection->ModalResult = mrCancel;
    }
  };
  // The step is queued first, since the second click may enter the chooser's loop and not return
  // until that step closes it. The loop afterwards handles messages until the step has run;
  // otherwise a step left over from a refused double click would close the next chooser.
  const auto doubleCliquer = [&](TKzEdit* AEdit) {
    Plus(fermer);
    Cliquer(*AEdit);
    Cliquer(*AEdit);
    while (!EtapesFinies()) Application()->HandleMessage();
  };
  // In the system kind neither group of choosers may open, so one edit of each is tried.
  FSessions->SetGenreConfigProxy(gcpConfigSysteme);
  for (TKzEdit* e : {fiche->edProxyHttpVesk, fiche->edUrlConfigProxies}) doubleCliquer(e);
  EXPECT_TRUE(ouverts.empty());

  FSessions->SetGenreConfigProxy(gcpConfigVesk);
  for (TKzEdit* e :
       {fiche->edProxyHttpVesk, fiche->edProxyHttpsVesk, fiche->edTabExceptionsProxiesVesk})
    doubleCliquer(e);
  FSessions->SetGenreConfigProxy(gcpUrlConfig);
  doubleCliquer(fiche->edUrlConfigProxies);
  // Three edits of the custom kind and one of the URL kind give four titles; the HTTP and HTTPS
  // edits open choosers of the same title, hence its repetition.
  EXPECT_EQ(ouverts, (Tab{u"Serveurs proxy", u"Serveurs proxy", u"Serveurs en accès direct",
                          u"Adresses de configuration automatique"}));
}

TEST_F(ConfigClientsHttp, StoredCredentialsListedByProxyAndDeletedAtOnce) {
  // Stored before the form is built, so the list and its bin are right from the first display.
  FSessions->ThreadConfig().SetInfoAuthProxy(
      u"proxy.exemple:3128", {SchemasAuthHttp::Basic, TypeLoginOffusque::Create(u"jean"),
                              TypeMotDePasseOffusque::Create(u"Secret-Stocke")});
  TFicheConfigClientsHttp* fiche = Fiche();
  EXPECT_EQ(fiche->GetTabProxiesAvecInfoAuth(), Tab{u"proxy.exemple:3128"});
  EXPECT_FALSE(fiche->lbAucunInfoAuth->GetVisible());
  EXPECT_TRUE(
      fiche->GetListeProxiesAvecInfoAuth()->ListeChoix->GetBoutonInterne(bPoubelle)->GetEnabled());
  // Calls the list's deletion handler directly. The credentials must leave the configuration
  // without the form being validated, and the label for an empty list must come back.
  fiche->lstProxiesAvecInfoAuthSurSuppression({u"proxy.exemple:3128"});
  EXPECT_TRUE(FSessions->GetTabProxiesAvecInfoAuth().empty());
  EXPECT_TRUE(fiche->lbAucunInfoAuth->GetVisible());
}

TEST_F(ConfigClientsHttp, ProxyChooserRenamesAddsAndValidatesThroughTheConfiguration) {
  FSessions->AjouterProxyConnu(u"a.exemple:1");
  // Differs from the known proxy only by case, and must not add a second line: the list below
  // holds the empty line and a.exemple:1 alone.
  FSessions->SetProxyHttpVesk(u"A.EXEMPLE:1");
  // False selects the HTTP proxy rather than the HTTPS one, as the validations at the end show:
  // they change GetProxyHttpVesk and leave GetProxyHttpsVesk empty.
  auto* proxies = Contenu<TContenuSelecProxy>(false);
  EXPECT_EQ(proxies->Lignes(), (Tab{u"", u"a.exemple:1"}));
  EXPECT_EQ(proxies->GetTexteCellule(nullptr, 0, 0), u"(pas de serveur proxy)");
  // The current proxy is marked, case ignored.
  EXPECT_EQ(proxies->GetEtatCocheInitial(nullptr, 1), cEtatCoche);
  EXPECT_EQ(proxies->GetEtatCocheInitial(nullptr, 0), cEtatDecoche);

  // Same text and empty text change nothing; the empty line cannot be edited.
  int32_t ligne = 1;
  proxies->Saisies = {u"a.exemple:1", u"   "};
  EXPECT_FALSE(proxies->EditerCellule(nullptr, cEditSelecCellule, 0, ligne));
  EXPECT_FALSE(proxies->EditerCellule(nullptr, cEditSelecCellule, 0, ligne));
  ligne = 0;
  EXPECT_FALSE(proxies->EditerCellule(nullptr, cEditSelecCellule, 0, ligne));
  EXPECT_EQ(FSessions->GetTabProxiesConnus(), Tab{u"a.exemple:1"});

  // A rename becomes the current proxy; an addition is trimmed.
  ligne = 1;
  proxies->Saisies = {u" b.exemple:2 ", u"  c.exemple:3"};
  EXPECT_TRUE(proxies->EditerCellule(nullptr, cEditSelecCellule, 0, ligne));
  EXPECT_EQ(FSessions->GetProxyHttpVesk(), u"b.exemple:2");
  // An addition starts from no line, hence -1. EditerCellule writes back the index of the line it
  // created: after the empty line (0) and b.exemple:2 (1), c.exemple:3 is at 2.
  ligne = -1;
  EXPECT_TRUE(proxies->EditerCellule(nullptr, cEditSelecNouveau, 0, ligne));
  EXPECT_EQ(proxies->Lignes(), (Tab{u"", u"b.exemple:2", u"c.exemple:3"}));
  EXPECT_EQ(ligne, 2);

  proxies->ValiderLigne(2);
  EXPECT_EQ(FSessions->GetProxyHttpVesk(), u"c.exemple:3");
  EXPECT_EQ(FSessions->GetProxyHttpsVesk(), u"");
  // The empty line sets no proxy for its scheme.
  proxies->ValiderLigne(0);
  EXPECT_EQ(FSessions->GetProxyHttpVesk(), u"");
}

// The "Nouveau" line of each chooser "..." opens, and of the test results: a click on it opens the
// editor over the one column, the typed text joins the lines, and once chosen and validated
// reaches the settings.
TEST_F(ConfigClientsHttp, TheNewLineOfEachChooserTakesATypedEntry) {
  using TConfig = IPtr<IConfigClientsHttp>;
  // One row for each window: the text to type, the call that opens the window and returns once it
  // closes, the answer expected from that call, and how to read back the setting that must hold
  // the text.
  const struct {
    const char* Nom;
    const char* Saisie;
    std::function<bool(const TConfig&)> Ouvrir;
    bool Reponse;
    std::function<std::vector<String>(IConfigClientsHttp&)> Reglage;
  } cas[] = {
      {"proxy", "127.0.0.1:8888",
       [this](const TConfig& AConfig) { return ChoisirProxy(AConfig, FAttente, nullptr, false); },
       true, [](IConfigClientsHttp& AConfig) { return Tab{AConfig.GetProxyHttpVesk()}; }},
      {"exceptions", "intranet.exemple",
       [](const TConfig& AConfig) { return ChoisirExceptions(AConfig, nullptr); }, true,
       [](IConfigClientsHttp& AConfig) { return AConfig.GetTabExceptionsProxiesVesk(); }},
      {"urls", "http://127.0.0.1:8888/proxy.pac",
       [this](const TConfig& AConfig) { return ChoisirUrlConfig(AConfig, FAttente, nullptr); },
       true, [](IConfigClientsHttp& AConfig) { return Tab{AConfig.GetUrlConfigProxies()}; }},
      // Its answer: whether a better configuration was asked for.
      {"resultats", "http://127.0.0.1:8888/essai",
       [](const TConfig& AConfig) {
         return TContenuSelecResultat::AfficherResultats(AConfig, u"Résultats", {}, 0);
       },
       false, [](IConfigClientsHttp& AConfig) { return AConfig.GetTabUrlTest(); }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new configuration for each case, so that the final comparison can require the typed entry
    // to be the only one.
    CreerSessions({});
    // The kind need not match the case: the windows are opened directly, not through the form's
    // buttons, so the URL chooser opens under this kind too.
    FSessions->SetGenreConfigProxy(gcpConfigVesk);
    const String saisie = DepuisUtf8(c.Saisie);
    // Filled by the steps and checked after the window has closed.
    bool surLaGrille = false;
    Tab lignes;
    // Three functions: the condition that waits for a visible chooser, the step that works on it,
    // and a last one that cancels a chooser still open, without which Ouvrir would not return.
    PlusQuand(
        [] {
          auto* fiche = FicheOuverte<TKzSelec>();
          return fiche && fiche->GetVisible();
        },
        [&] {
          auto* fiche = FicheOuverte<TKzSelec>();
          TListeSelec& liste = *fiche->GetListeSelection();
          TVeskListe& grille = *liste.GetGrille();
          QWidget& fenetre = *static_cast<TWinControl&>(grille).Hote();
          // Takes a point in the grid's client coordinates and converts it, since the mouse events
          // are sent to the Qt widget with screen coordinates.
          const auto cliquer = [&](TPoint AClient) {
            const TPoint ecran = grille.ClientToScreen(AClient);
            EnvoyerSourisBoutonGauche(fenetre, QEvent::MouseButtonPress, ecran);
            EnvoyerSourisBoutonGauche(fenetre, QEvent::MouseButtonRelease, ecran);
          };
          // A failure closes the chooser, so that the test goes on.
          const auto echec = [&](const char* AMessage) {
            ADD_FAILURE() << AMessage;
            fiche->ModalResult = mrCancel;
          };
          // Painted, the grid knows where its "Nouveau" line takes a click.
          Capturer(*fiche, std::string("config-http-nouveau-") + c.Nom, 96);
          const TRect nouveau = grille.GetRectClicCreation();
          // An empty rectangle means there is nothing to click; going on would aim at a
          // meaningless point.
          if (nouveau.Height() <= 0) return echec("no \"Nouveau\" line painted");
          // The editor runs a loop of its own, in which the next step types.
          Plus([&] {
            auto* champ =
                dynamic_cast<TCustomEdit*>(TSingletonGestionSaisies::ControleTestEnSaisie());
            // A fatal failure in a lambda leaves only that lambda: the step ends here, but the
            // test continues.
            ASSERT_NE(champ, nullptr);
            // The editor must be a child of the grid itself, that is, placed in the list rather
            // than in a window of its own.
            surLaGrille = champ->GetParent() == &grille;
            Taper(*champ, c.Saisie);
            Capturer(*fiche, std::string("config-http-nouveau-saisie-") + c.Nom, 96);
            // Return accepts the text and ends the editor's loop, which lets the click that opened
            // it return.
            EnvoyerTouche(*champ, Qt::Key_Return);
          });
          // Aims three line heights from the left edge, at mid-height: with Left 0, Top 40 and
          // Bottom 60, the point is (60, 50). The call comes back only once the editor, if one
          // opened, has closed.
          cliquer({nouveau.Left + 3 * nouveau.Height(), (nouveau.Top + nouveau.Bottom) / 2});
          // A step still queued here means that no editor loop ran it.
          if (!EtapesFinies()) return echec("no editor opened on the new line");
          EXPECT_EQ(TSingletonGestionSaisies::ControleTestEnSaisie(), nullptr);
          // The cast relies on the contents of all four windows deriving from
          // TContenuSelecConfigHttp.
          lignes = static_cast<TContenuSelecConfigHttp*>(liste.GetContenu())->Lignes();
          const auto trouvee = std::find(lignes.begin(), lignes.end(), saisie);
          if (trouvee == lignes.end()) return echec("the typed entry is no line");
          // The new line chosen as a user does: a click on its line, or on its box, then Valider.
          const int32_t ligne = static_cast<int32_t>(trouvee - lignes.begin());
          // With check boxes, the box in grid column 0 is clicked; without them, the first column
          // of the content. Lines and columns of the content are converted to those of the grid,
          // as the two numberings may differ.
          const TRect cellule = grille.CellRect(liste.EnModeCoche() ? 0 : liste.GetColonneGrille(0),
                                                liste.LigneVersRangee(ligne));
          cliquer({(cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2});
          // Exactly the new line must be chosen, and the selection label must count one.
          EXPECT_EQ(liste.GetLignesCochees(), std::vector<int32_t>{ligne});
          EXPECT_EQ(liste.ListeChoix->GetLibelleSelection()->GetLabel().GetCaption(), u"1");
          Capturer(*fiche, std::string("config-http-nouveau-ajoute-") + c.Nom, 96);
          // The results have no Valider: what was typed is kept at once.
          Cliquer(fiche->BoutonValider->GetVisible() ? *fiche->BoutonValider
                                                     : *fiche->BoutonFermer);
          if (fiche->ModalResult == mrNone) echec("the chooser stays open");
        },
        [] {
          if (auto* fiche = FicheOuverte<TKzSelec>()) fiche->ModalResult = mrCancel;
        });
    // Blocks while the steps queued above run in the window's loop; the checks below see what they
    // left.
    EXPECT_EQ(c.Ouvrir(ReferenceVers<IConfigClientsHttp>(FSessions.get())), c.Reponse);
    EXPECT_TRUE(surLaGrille);
    EXPECT_NE(std::find(lignes.begin(), lignes.end(), saisie), lignes.end());
    EXPECT_EQ(c.Reglage(*FSessions), Tab{saisie});
  }
}

TEST_F(ConfigClientsHttp, ExceptionChooserSavesExactlyTheCheckedLinesInListOrder) {
  for (const char16_t* e : {u"zeta.local", u"alpha.local", u"mu.local"})
    FSessions->AjouterExceptionProxiesConnue(e);
  // Spelled in another case than the known exception: the line mu.local must still be the one
  // checked.
  FSessions->SetTabExceptionsProxiesVesk(Tab{u"MU.local"});
  auto* exceptions = Contenu<TContenuSelecException>();
  const Tab lignes = exceptions->Lignes();
  // Returns the number of lines when the text is absent, an index no line has.
  const auto ligne = [&](StringView ATexte) {
    return static_cast<int32_t>(std::find(lignes.begin(), lignes.end(), ATexte) - lignes.begin());
  };
  const int32_t zeta = ligne(u"zeta.local"), alpha = ligne(u"alpha.local"), mu = ligne(u"mu.local");
  // Testing the largest of the three is enough to prove all were found; the indices are used below
  // to read lignes, where a missing one would be out of range.
  ASSERT_LT(std::max({zeta, alpha, mu}), static_cast<int32_t>(lignes.size()));
  // Goes through the whole list, so a line other than the three added here would have to be
  // unchecked as well.
  for (size_t i = 0; i < lignes.size(); ++i)
    EXPECT_EQ(exceptions->GetEtatCocheInitial(nullptr, static_cast<int32_t>(i)),
              lignes[i] == u"mu.local" ? cEtatCoche : cEtatDecoche);
  // Given in any order, saved in the list's.
  exceptions->ValiderLignes({zeta, alpha});
  // The smaller index must come first. If alpha.local were at 0 and zeta.local at 2, validating
  // {2, 0} would save alpha.local, then zeta.local. The exception chosen before is gone:
  // validation replaces the list instead of adding to it.
  EXPECT_EQ(FSessions->GetTabExceptionsProxiesVesk(),
            (Tab{lignes[static_cast<size_t>(std::min(zeta, alpha))],
                 lignes[static_cast<size_t>(std::max(zeta, alpha))]}));
  // Validating with nothing checked empties the setting, and is not taken as a cancellation.
  exceptions->ValiderLignes({});
  EXPECT_TRUE(FSessions->GetTabExceptionsProxiesVesk().empty());
}

TEST_F(ConfigClientsHttp, MalformedAddressesAreRefusedAndNothingIsWritten) {
  auto* urls = Contenu<TContenuSelecUrlConfig>();
  auto* tests = Contenu<TContenuSelecResultat>(TypeTabResultatsTestsConfigClientsHttp{});
  // The vector names the common base because the two pointers have different types, from which a
  // bare braced list could not deduce one.
  for (TContenuSelecConfigHttp* contenu : std::vector<TContenuSelecConfigHttp*>{urls, tests}) {
    // Cleared on each turn, so the comparison proves that each content gives one message and no
    // more.
    FMessages.clear();
    // With an empty first text, Ecrire adds the second one; the accepted address below goes the
    // same way and loses its surrounding blanks.
    EXPECT_FALSE(contenu->Ecrire(u"", u"pas une adresse"));
    EXPECT_EQ(FMessages, std::vector<std::string>{
                             "message \"pas une adresse\" n'est pas une adresse bien formée."});
  }
  EXPECT_TRUE(FSessions->GetTabUrlConfigProxiesConnues().empty());
  EXPECT_FALSE(FSessions->UrlTestPresente(u"pas une adresse"));
  EXPECT_TRUE(urls->Ecrire(u"", u" http://wpad.exemple/proxy.pac "));
  EXPECT_EQ(FSessions->GetTabUrlConfigProxiesConnues(), Tab{u"http://wpad.exemple/proxy.pac"});
}

TEST_F(ConfigClientsHttp, ResultLinesShowTheStateDetailAndProxyOfTheirAddress) {
  CreerSessions({u"https://a.exemple/"});
  FSessions->AjouterUrlTest(u"http://b.exemple/");
  // The result gives its address in capitals, while the list has it in lower case: the two must be
  // matched without regard to case.
  auto* resultats = Contenu<TContenuSelecResultat>(TypeTabResultatsTestsConfigClientsHttp{
      {u"HTTP://B.EXEMPLE/", etcAuthProxyNecessaire, u"407", u"p:1", u""}});
  const Tab lignes = resultats->Lignes();
  ASSERT_EQ(lignes.size(), 2u);
  // The order of the lines is not assumed. There are two, so 1 - b is the other one, which has no
  // result and must show an empty state.
  const int32_t b = lignes[0] == u"http://b.exemple/" ? 0 : 1;
  EXPECT_EQ(resultats->GetTexteCellule(nullptr, 1, b),
            LibellesEtatsTestConfigClientsHttp()[etcAuthProxyNecessaire]);
  EXPECT_EQ(resultats->GetTexteCellule(nullptr, 2, b), u"407");
  EXPECT_EQ(resultats->GetTexteCellule(nullptr, 3, b), u"p:1");
  EXPECT_EQ(resultats->GetTexteCellule(nullptr, 1, 1 - b), u"");
  // The public addresses are the configuration's own: they may be renamed and deleted.
  EXPECT_FALSE(resultats->EstNonEditable(nullptr, 0, 1 - b));
  EXPECT_EQ(std::u16string(TContenuSelecResultat::NomImageEtat(etcSucces)), u"CocheVerte");
}

// The results window shows each state by its own picture of the console (grabbed); lines without
// a result show none.
TEST_F(ConfigClientsHttp, ResultsWindowPicturesOneForEachState) {
  std::vector<String> urls;
  TypeTabResultatsTestsConfigClientsHttp resultats;
  for (const TypeEtatTestConfigClientsHttp etat :
       {etcErreurComm, etcAuthProxyNecessaire, etcErreurServeur, etcSucces}) {
    // The state's number goes into the address, which makes each address distinct and ties each
    // line to a single result.
    urls.push_back(DepuisUtf8("http://etat" + std::to_string(etat) + ".exemple/"));
    resultats.push_back({urls.back(), etat, u"", u"", u""});
  }
  CreerSessions(urls);
  std::set<TGraphic*> images;
  int32_t avecImage = 0;
  Plus([&] {
    auto* fiche = FicheOuverte<TKzSelecAvecMeilleureConfiguration>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->GetCaption(), u"Résultats");
    TListeSelec* liste = fiche->GetListeSelection();
    auto* contenu = static_cast<TContenuSelecResultat*>(liste->GetContenu());
    for (int32_t i = 0; i < liste->GetNombreLignes(); ++i) {
      TypeOptionsAffichageImageCellule options{};
      // Column 1 is the state's; a null picture means the line has no result to show.
      if (TGraphic* image = contenu->GetImageCellule(liste, 1, i, options)) {
        images.insert(image);
        ++avecImage;
        // The hint repeats the state's text, so the picture's meaning can be read on hovering.
        EXPECT_EQ(options.Hint, contenu->GetTexteCellule(liste, 1, i));
        // Read whole: the column holds the picture and the state's text side by side.
        TVeskListe& grille = *liste->GetGrille();
        // The text's width plus the picture's is the least the column may have: for a text of 100
        // and a picture of 16, at least 116.
        EXPECT_GE(grille.GetColWidths(liste->GetColonneGrille(1)),
                  grille.GetCanvasDessin()->TextWidth(contenu->GetTexteCellule(liste, 1, i)) +
                      image->GetWidth())
            << EnUtf8(contenu->GetTexteCellule(liste, 1, i));
      }
    }
    Capturer(*fiche, "config-http-resultats-etats", 96);
    // Closing with mrCancel is what makes AfficherResultats return false below.
    fiche->Fermer(mrCancel);
  });
  EXPECT_FALSE(TContenuSelecResultat::AfficherResultats(
      ReferenceVers<IConfigClientsHttp>(FSessions.get()), u"Résultats", resultats, 1));
  // The set keeps each picture once and the counter counts the lines that have one. Four and four
  // mean one picture per state; two states sharing a picture would leave only three in the set.
  EXPECT_EQ(images.size(), 4u);
  EXPECT_EQ(avecImage, 4);
}

// The proposals window: its title and one line per proposal, drawn as HTML (grabbed); closing it
// without a choice changes nothing.
TEST_F(ConfigClientsHttp, ProposalsWindowListsEachProposal) {
  using P = TypePropositionModifConfigClientsHttp;
  // One proposal with details and one without, so that the row heights are checked on both a tall
  // text and a short one.
  const TypeTabPropositionsModifConfigClientsHttp propositions{
      P{gcpConfigVesk, u"h.exemple:3128", u"", {u"a.local"}, {}}, P{gcpWpad, {}, {}, {}, {}}};
  Tab lignes;
  Plus([&] {
    auto* fiche = FicheOuverte<TKzSelec>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->GetCaption(), u"Modifications suggérées");
    TListeSelec* liste = fiche->GetListeSelection();
    for (int32_t i = 0; i < liste->GetNombreLignes(); ++i) {
      lignes.push_back(liste->GetContenu()->GetTexteCellule(liste, 0, i));
      TypeOptionsAffichageCellule options;
      liste->GetContenu()->GetOptionsAffichageCellule(liste, 0, i, options);
      EXPECT_TRUE(options.FAfficherEnHtml) << "drawn as HTML, not as its markup";
      // Each row as tall as its HTML laid out in the column the window shows.
      TVeskListe& grille = *liste->GetGrille();
      const int32_t largeur = grille.GetColWidths(liste->GetColonneGrille(0));
      // The height needed depends on the column's width, since a narrower column wraps the text
      // over more lines; it is therefore measured at the width actually shown.
      EXPECT_GE(grille.GetRowHeights(liste->LigneVersRangee(i)),
                grille.GetProceduresPeinture().HauteurLigneHtml(grille, largeur, lignes.back()))
          << "line " << i << " at width " << largeur;
    }
    Capturer(*fiche, "config-http-propositions", 96);
    fiche->Fermer(mrCancel);
  });
  TContenuSelecProposition::AfficherPropositions(ReferenceVers<IConfigClientsHttp>(FSessions.get()),
                                                 propositions);
  // The window must keep the order of the proposals and show the very text TexteProposition gives.
  EXPECT_EQ(lignes, (Tab{TContenuSelecProposition::TexteProposition(propositions[0]),
                         TContenuSelecProposition::TexteProposition(propositions[1])}));
  // Still the kind a new configuration has, although both proposals name another.
  EXPECT_EQ(FSessions->GetGenreConfigProxy(), gcpConfigSysteme);
}

TEST_F(ConfigClientsHttp, ProposalTexts) {
  using P = TypePropositionModifConfigClientsHttp;
  EXPECT_EQ(TContenuSelecProposition::TexteProposition(P{gcpConfigSysteme, {}, {}, {}, {}}),
            u"<b>Utiliser les paramètres de proxy par défaut du système</b>");
  // The empty HTTPS proxy is spelled out in words rather than left as a blank cell, and the
  // exceptions are joined with a comma and a space.
  EXPECT_EQ(TContenuSelecProposition::TexteProposition(
                P{gcpConfigVesk, u"h:1", u"", {u"a.local", u"b.local"}, {}}),
            u"<b>Utiliser des paramètres personnalisés</b><br/><table><tr><td>Pour les connexions "
            u"HTTP :</td><td>h:1</td></tr><tr><td>Pour les connexions HTTPS :</td><td>(pas de "
            u"serveur proxy)</td></tr><tr><td>Serveurs en accès direct :</td><td>a.local, "
            u"b.local</td></tr></table>");
  // An empty list of exceptions also gets its own words; only that cell is looked for here.
  EXPECT_EQ(TContenuSelecProposition::TexteProposition(P{gcpConfigVesk, {}, {}, {}, {}})
                    .find(u"<td>(aucun serveur)</td>") != String::npos,
            true);
  EXPECT_EQ(TContenuSelecProposition::TexteProposition(P{gcpUrlConfig, {}, {}, {}, u"http://x/p"}),
            u"<b>Utiliser une adresse de configuration automatique (peut être lent)</b><br/>"
            u"http://x/p");
  EXPECT_EQ(TContenuSelecProposition::TexteProposition(P{gcpWpad, {}, {}, {}, {}}),
            u"<b>Détecter automatiquement les paramètres (Protocole WPAD, peut être très "
            u"lent)</b>");
}

// The proposals asked at opening run from a message the form posts itself: a form closed before
// it is handled searches nothing; otherwise the search tries the test addresses, and finding
// nothing says nothing. With Shift and Ctrl held the test goes straight to the search, which
// says when it finds nothing.
TEST_F(ConfigClientsHttp, ProposalsAtOpeningAndTheDirectSearch) {
  // Answers every request with success; the Content-Length of 2 matches the body "ok".
  TServeurScripteHttp origine([](TServeurScripteHttp&, int ASocket, const std::string&) {
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  });
  // Replaces the WPAD detection with one that finds nothing, so the result does not depend on the
  // network of the machine.
  DefinirDetecteurWpad([](uint32_t) { return String(); });
  // One address nobody reaches: no configuration reaches every one, nothing is proposed.
  CreerSessions({DepuisUtf8("http://127.0.0.1:" + std::to_string(origine.Port) + "/"),
                 DepuisUtf8("http://127.0.0.1:" + std::to_string(PortLibreEssai()) + "/")});
  // Same construction as Fiche(), but with true at the end, which asks for the proposals.
  const auto ouvrir = [this] {
    return CreerComposant<TFicheConfigClientsHttp>(
        Application(), ReferenceVers<IConfigClientsHttp>(FSessions.get()), FAttente, true);
  };
  TFicheConfigClientsHttp* fermee = ouvrir();
  fermee->Show();
  // Set before the posted messages are handled: the form's own message is then delivered to a form
  // already closed, and the server must have received no request.
  fermee->ModalResult = mrClose;
  TraiterMessagesPostes();
  EXPECT_TRUE(origine.Requetes().empty());
  Detruire(fermee);

  TFicheConfigClientsHttp* ouverte = ouvrir();
  ouverte->Show();
  // The search runs from the message loop, so the test waits for its first request instead of
  // checking at once.
  EXPECT_TRUE(AttendreProcessus([&] { return !origine.Requetes().empty(); }, 60000));
  EXPECT_TRUE(FMessages.empty());

  // The keys are held only during the click, and released before the checks so that nothing later
  // sees them pressed.
  DefinirEtatTouche(VK_SHIFT, true);
  DefinirEtatTouche(VK_CONTROL, true);
  ouverte->btnTesterClick(nullptr);
  DefinirEtatTouche(VK_SHIFT, false);
  DefinirEtatTouche(VK_CONTROL, false);
  EXPECT_EQ(FMessages,
            std::vector<std::string>{"message Aucune meilleure configuration n'a été trouvée."});
  // Withdrawn at the end, as the detector was set outside the fixture and would otherwise serve
  // later tests.
  DefinirDetecteurWpad(nullptr);
}

// The traces go to the user's own runtime folder, never through a link planted under the name.
TEST_F(ConfigClientsHttp, AutoProxyTracesWrittenPrivatelyAndOpened) {
  const std::string dossier = EnUtf8(DossierExecutionUtilisateur()) + "/Morvane";
  std::filesystem::create_directories(dossier);
  // Deliberately wider than the 0700 checked at the end: the permissions of a folder that already
  // exists must be tightened too.
  std::filesystem::permissions(dossier, std::filesystem::perms(0755));
  const std::string chemin = dossier + "/TracesAutoProxy.log";
  // The link's target lies outside the traces' folder, with known content that shows whether
  // anything was written through the link.
  const std::string cible = (RacineTests() / "cible-traces").string();
  { std::ofstream(cible) << "intact"; }
  // symlink fails when the name already exists, so a file left by an earlier run is removed first.
  std::filesystem::remove(chemin);
  ASSERT_EQ(symlink(cible.c_str(), chemin.c_str()), 0);

  std::vector<String> ouverts;
  // Stands in for the opening of the file: it records the path and reports success, so no viewer
  // is started.
  DefinirOuvertureFichier([&](StringView A) {
    ouverts.emplace_back(A);
    return true;
  });
  CreerSessions({u"https://a.exemple/"});
  // The last field of the result holds the traces, which become the whole content of the file.
  auto* resultats = Contenu<TContenuSelecResultat>(TypeTabResultatsTestsConfigClientsHttp{
      {u"https://a.exemple/", etcErreurComm, u"", u"", u"résolution PAC: échec"}});
  EXPECT_TRUE(resultats->OuvrirTracesAutoProxy(0));
  DefinirOuvertureFichier(nullptr);

  EXPECT_EQ(ouverts, std::vector<String>{DepuisUtf8(chemin)});
  struct stat s {};
  // lstat describes the name itself, whereas stat would follow a link and report its target. A
  // regular file here means the link was replaced.
  ASSERT_EQ(lstat(chemin.c_str(), &s), 0);
  EXPECT_TRUE(S_ISREG(s.st_mode));
  // The mask keeps the permission bits and drops the file type: 0600 lets only the owner read and
  // write.
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(dossier.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0700u);
  std::ifstream lu(chemin);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lu), {}), "résolution PAC: échec");
  // The target still has its first content, so the traces went to a new file and not through the
  // link.
  std::ifstream intact(cible);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(intact), {}), "intact");
}

}  // namespace
