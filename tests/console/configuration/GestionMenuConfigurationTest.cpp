/*
 * Builds the configuration menu for several kinds of entity and checks which items a person would
 * see, in which order and with which image. The fixture puts a root item into a pop-up menu; Creer
 * makes the menu object, attaches it to that item and updates it, and Visibles reads the result
 * back as text. The known languages and the root flag are shared state that must be set before
 * Creer. Destroying the menu object empties the item, which can then receive the next one. Other
 * tests cover added actions, the base class with its callbacks, and screen captures.
 */
#include "console/configuration/GestionMenuConfigurationAdminServeur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "console/configuration/Fiche_ChoixLangue.h"
#include "console/pages/ActionMiseAJour.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/PlancheMenusEssai.h"

namespace {

// The console's menu as the main window makes it: a "Configuration" item of a pop-up menu, the
// menu made for an entity, the update action added into "SecteurAPropos" as the banners add it,
// attached, then adjusted. Root and the languages known are the test's.
class MenuConfiguration : public TBoucleFichesEssai {
 protected:
  // FRacine is placed in a real pop-up menu, so that the capture test can open it with
  // FMenu->Popup.
  MenuConfiguration() {
    DefinirGestionnaireSystemd(&FSystemd);
    FRacine->Caption = u"Configuration";
    FMenu->GetItems()->Add(FRacine);
  }
  // The owner goes first and takes with it the menu, the root item and the menu objects that a
  // test has not destroyed. The language and systemd hooks are cleared only afterwards.
  ~MenuConfiguration() override {
    Detruire(FProprietaire);
    DefinirSourceLanguesProgramme(nullptr);
    DefinirGestionnaireSystemd(nullptr);
  }

  // Makes the first ANombre of the two languages known: 1 gives 1036 alone, 0 gives none, and more
  // than 2 still gives 2. The source captures the list by value because it is called after this
  // function has returned.
  void Langues(size_t ANombre) {
    TypeLanguesProgramme langues;
    for (const TypeLangue langue : {TypeLangue(1036), TypeLangue(1033)})
      if (langues.Definitions.size() < ANombre)
        langues.Definitions.push_back(TypeDefinitionLangue::Create(langue, 1036));
    DefinirSourceLanguesProgramme([langues] { return langues; });
  }

  // The result belongs to FProprietaire, but a test may destroy it earlier to free the root item
  // for another menu. The update action is owned by the menu object and goes with it.
  TGestionMenuConfigurationAdminServeur* Creer(uint8_t AGenre) {
    TypeEntiteMenuConfiguration entite;
    entite.Genre = AGenre;
    auto* gestion = CreerComposant<TGestionMenuConfigurationAdminServeur>(FProprietaire, entite,
                                                                          nullptr, nullptr);
    gestion->SetAffichagesAdminWindows(1 << cawServices);
    gestion->AjouterActionConfiguration(kSecteurAPropos, CreerComposant<TAction_MiseAJour>(gestion),
                                        aLaSuite);
    gestion->AttacherAuMenu(FRacine);
    gestion->AjusterVisibilites();
    // As the menu's idle update does: each item's action, then the redundant lines hidden.
    FRacine->GetAction()->Update();
    return gestion;
  }

  // The items a person sees, top to bottom, " [n]" after one with an image.
  std::vector<std::string> Visibles() const {
    std::vector<std::string> lignes;
    for (int32_t i = 0; i < FRacine->GetCount(); ++i) {
      const TMenuItem& element = *FRacine->GetItems(i);
      // Hidden items are left out, separators included, so an expected "-" is a line really seen
      // between two groups.
      if (!element.Visible) continue;
      std::string ligne = EnUtf8(element.Caption);
      // Zero is a valid image and a negative index means none: the shield therefore reads " [0]".
      if (element.ImageIndex >= 0) ligne += " [" + std::to_string(element.ImageIndex) + "]";
      lignes.push_back(ligne);
    }
    return lignes;
  }

  TGestionnaireSystemdMemoire FSystemd;
  // Each of these three is the owner of the next, so they must stay declared in this order.
  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TPopupMenu* FMenu = CreerComposant<TPopupMenu>(FProprietaire);
  TMenuItem* FRacine = CreerComposant<TMenuItem>(FMenu);
};

// These texts are compared whole with the captions, spaces before the dots included.
const char kHttp[] = "Configuration HTTP...";
const char kAdmin[] = "Administration des paramètres Windows ...";
const char kFichiers[] = "Accéder aux fichiers de configuration de l'application ...";
const char kMaj[] = "Mise à jour ...";
const char kLangues[] = "Langues ...";
const char kAPropos[] = "A propos ...";

// Kind 3 alone brings the HTTP, administration and files items with their separators. The
// languages item needs at least two languages, and root rights change nothing but the shield.
TEST_F(MenuConfiguration, EntityKindLanguagesAndRootGiveTheItemsInOrder) {
  const std::string bouclier = std::string(kAdmin) + " [0]";
  const struct {
    const char* Cas;
    uint8_t Genre;
    size_t Langues;
    bool Root;
    std::vector<std::string> Attendus;
  } cas[] = {
      {"local relay, not root",
       3,
       2,
       false,
       {kHttp, "-", bouclier, kFichiers, "-", kMaj, kLangues, kAPropos}},
      {"local relay, root: no shield",
       3,
       2,
       true,
       {kHttp, "-", kAdmin, kFichiers, "-", kMaj, kLangues, kAPropos}},
      {"local relay, one language",
       3,
       1,
       false,
       {kHttp, "-", bouclier, kFichiers, "-", kMaj, kAPropos}},
      {"relay at a distance", 2, 2, false, {kMaj, kLangues, kAPropos}},
      {"list at a distance, no language", 1, 0, false, {kMaj, kAPropos}},
      {"no server active", 0, 2, true, {kMaj, kLangues, kAPropos}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    FSystemd.EstRoot = c.Root;
    Langues(c.Langues);
    // Each case replaces the menu of the one before in the same item, as the main window does.
    TGestionMenuConfigurationAdminServeur* gestion = Creer(c.Genre);
    EXPECT_EQ(Visibles(), c.Attendus);
    // Checked on the action and not on the visible items, so it also holds where the item is
    // hidden: kind 2 without root has the image, kind 0 with root has none.
    EXPECT_EQ(gestion->Action_AdministrerParametresWindows->GetImageIndex() >= 0, !c.Root);
    EXPECT_FALSE(gestion->Action_GestionProfilMessagerie->GetVisible());
    EXPECT_FALSE(gestion->Action_AProposDeLaBase->GetVisible());
    Detruire(gestion);
    EXPECT_EQ(FRacine->GetCount(), 0) << "the items go with their menu";
    EXPECT_EQ(FRacine->GetSubMenuImages(), nullptr);
  }
}

TEST_F(MenuConfiguration, AnUnknownSectorIsRefusedAndAnAdditionAtTheEndFollowsAbout) {
  Langues(2);
  TGestionMenuConfigurationAdminServeur* gestion = Creer(2);
  auto* action = CreerComposant<TAction>(FProprietaire);
  action->SetCaption(u"Aide en ligne");
  // The refusal must come before ownership changes hands: the action still belongs to
  // FProprietaire and can be added again below.
  EXPECT_THROW(gestion->AjouterActionConfiguration(u"SecteurInconnu", action, aLaFin),
               EArgumentException);
  EXPECT_EQ(action->GetOwner(), FProprietaire);
  // The sector's name is matched without regard to case. The added action comes after "A propos
  // ...", whereas the one that Creer adds with aLaSuite stands before it, and the menu object
  // becomes its owner.
  gestion->AjouterActionConfiguration(u"secteurapropos", action, aLaFin);
  FRacine->GetAction()->Update();
  EXPECT_EQ(Visibles(), (std::vector<std::string>{kMaj, kLangues, kAPropos, "Aide en ligne"}));
  EXPECT_EQ(action->GetOwner(), gestion);
}

TEST_F(MenuConfiguration, TheBaseShowsTheToolOnlyWithPagesAndHandsTheDiagnosticToItsHandler) {
  // Counts the calls of the diagnostic handler: one Execute in each of the two passes gives 2 at
  // the end.
  int diagnostics = 0;
  TypeFournisseursMenuConfiguration fournisseurs;
  // The action's visibility is left to this callback, which is how the diagnostic comes to be
  // shown in both passes.
  fournisseurs.MettreAJourDiagnosticReseau = [](TAction& AAction) { AAction.SetVisible(true); };
  fournisseurs.ExecuterDiagnosticReseau = [&] { ++diagnostics; };
  fournisseurs.FichierVacancesDisponible = [] { return false; };
  for (const uint8_t pages : {uint8_t(0), uint8_t(1 << cawServeurHttp)}) {
    auto* gestion =
        CreerComposant<TGestionMenuConfiguration>(FProprietaire, true, false, fournisseurs, pages);
    EXPECT_EQ(gestion->Action_AdministrerParametresWindows->GetVisible(), pages != 0);
    EXPECT_TRUE(gestion->Action_TesterPerformancesConnexion->GetVisible());
    EXPECT_FALSE(gestion->Action_MettreAJourFichierVacances->GetVisible());
    EXPECT_TRUE(gestion->Action_AProposDeLaBase->GetVisible());
    EXPECT_FALSE(gestion->Action_GestionProfilMessagerie->GetVisible());
    gestion->Action_TesterPerformancesConnexion->Execute();
    Detruire(gestion);
  }
  EXPECT_EQ(diagnostics, 2);
  // With no callbacks, the diagnostic is both hidden and disabled. This object is left to its
  // owner, which the fixture destroys.
  auto* sansDiagnostic = CreerComposant<TGestionMenuConfiguration>(
      FProprietaire, false, false, TypeFournisseursMenuConfiguration{}, 0);
  EXPECT_FALSE(sansDiagnostic->Action_TesterPerformancesConnexion->GetVisible());
  EXPECT_FALSE(sansDiagnostic->Action_TesterPerformancesConnexion->GetEnabled());
}

// Both menus are opened in turn on the same root item and gathered into one image, so the first
// must be destroyed before the second is made.
TEST_F(MenuConfiguration, GrabbedOpenForALocalRelayAndOneAtADistance) {
  Langues(2);
  FSystemd.EstRoot = false;
  TPlancheMenusEssai planche;
  for (const uint8_t genre : {uint8_t(3), uint8_t(2)}) {
    TGestionMenuConfigurationAdminServeur* gestion = Creer(genre);
    EXPECT_TRUE(planche.Ajouter([this] { FMenu->Popup(200, 150); }, {u"Configuration"}));
    Detruire(gestion);
  }
  EXPECT_TRUE(planche.Enregistrer(DossierCaptures() / "menu-configuration.png"));
}

}  // namespace
