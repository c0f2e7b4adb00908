#include "console/outils/MenuVesk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "console/outils/MarqueurUsageInterne.h"
#include "tests/Support/Affichage/CaptureMenuEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SortieCommande.h"
#include "tests/console/coquille/ArbreMenuEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

namespace {

using E = TypeEnvironnementDeploiement;

TBytes Octets(std::string_view ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

class MenuVesk : public TFichesConsoleEssai {
 protected:
  void SetUp() override {
    TMenuVesk::ReinitialiserVisibilite();
    EffacerMarqueur();
  }
  // The option is shared by the whole process, so it returns to true for whichever test runs next.
  void TearDown() override {
    OptionsCommunProduits().VerifRegistreMenuVesk = true;
    EffacerMarqueur();
    TMenuVesk::ReinitialiserVisibilite();
  }
  static void EffacerMarqueur() {
    // The span points at this local, which must outlive the call. The result is not checked, so
    // clearing a value that is already absent fails no test.
    const String nom = kValeurUsageInterne;
    TMagasinCles::SupprimerValeurs(TypeRucheCles::HKLM, kCleUsageInterne, std::span(&nom, 1), true);
  }
  // A failed ASSERT leaves only this helper: the calling test goes on, with the failure recorded.
  static void EcrireMarqueur(const TBytes& AOctets) {
    TValeurCles valeur;
    valeur.Type = TypeValeurCles::REG_BINARY;
    valeur.Octets = AOctets;
    ASSERT_EQ(TMagasinCles::EcrireValeur(TypeRucheCles::HKLM, kCleUsageInterne, kValeurUsageInterne,
                                         valeur),
              0u);
  }
  // Only the environment source varies between tests; it decides whether Configurer adds the three
  // environment entries.
  static IPtr<IInformationApplication> Information(uint8_t ASource) {
    return CreerReference<IInformationApplication, TInformationApplication>(
        u"AdminVevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
        TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE, ASource);
  }
};

}  // namespace

TEST_F(MenuVesk, VisibilityFollowsTheOptionThenTheMarkerReadOncePerProcess) {
  enum class Ruche { Aucune, CleSeule, Valeur };
  const struct {
    const char* Cas;
    bool Verifier;
    Ruche Contenu;
    TBytes Valeur;
    bool Visible;
  } cas[] = {
      {"option off, empty hive", false, Ruche::Aucune, {}, true},
      {"option off, foreign value", false, Ruche::Valeur, Offusquer(Octets("XY20260101")), true},
      {"no key", true, Ruche::Aucune, {}, false},
      {"key without the value", true, Ruche::CleSeule, {}, false},
      {"not obfuscated", true, Ruche::Valeur, Octets("UI20260101"), false},
      {"exactly the marker", true, Ruche::Valeur, Offusquer(Octets("UI")), false},
      {"another marker", true, Ruche::Valeur, Offusquer(Octets("XY20260101")), false},
      {"marker and date", true, Ruche::Valeur, Offusquer(Octets("UI20260101")), true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Without this reset every case would get the answer computed for an earlier one.
    TMenuVesk::ReinitialiserVisibilite();
    EffacerMarqueur();
    if (c.Contenu == Ruche::CleSeule)
      ASSERT_EQ(TMagasinCles::CreerCle(TypeRucheCles::HKLM, kCleUsageInterne), 0u);
    if (c.Contenu == Ruche::Valeur) EcrireMarqueur(c.Valeur);
    OptionsCommunProduits().VerifRegistreMenuVesk = c.Verifier;
    TMenuItem* item = CreerComposant<TMenuItem>(nullptr);
    // Configurer returns the visibility even when it has neither application information nor
    // actions to work with.
    EXPECT_EQ(TMenuVesk::Configurer(item, nullptr, {}), c.Visible);
    EXPECT_EQ(item->GetCount(), 0) << "nothing to insert on an empty item";
    Detruire(item);
  }
  // Computed once: a marker written afterwards changes nothing until the next process.
  OptionsCommunProduits().VerifRegistreMenuVesk = true;
  TMenuVesk::ReinitialiserVisibilite();
  EffacerMarqueur();
  EXPECT_FALSE(TMenuVesk::EstVisible());
  EcrireMarqueur(Offusquer(Octets("UI20260101")));
  // Still false although the marker is now valid: the answer cached by the call before the write
  // is the one returned.
  EXPECT_FALSE(TMenuVesk::EstVisible());
  // The option is read before the cache.
  OptionsCommunProduits().VerifRegistreMenuVesk = false;
  EXPECT_TRUE(TMenuVesk::EstVisible());
}

// A separator precedes the actions and another the former children, each only when its group has
// entries, even if nothing stands above it. The environments bring none of their own, so
// "everything" gives 3 + 1 + 2 + 1 + 2 = 9 lines and "environments only" just 3.
TEST_F(MenuVesk, ConfigurerInsertsEnvironmentsActionsAndSeparatorsAboveFormerChildren) {
  OptionsCommunProduits().VerifRegistreMenuVesk = false;
  const struct {
    const char* Cas;
    bool Enfants;
    int32_t Actions;
    uint8_t Source;
    const char* Arbre;
  } cas[] = {
      {"nothing", false, 0, kSourceEnvironnementAucune, ""},
      {"children only", true, 0, kSourceEnvironnementAucune, "-\nAncien 1\nAncien 2\n"},
      {"actions", false, 2, kSourceEnvironnementAucune, "-\nAction 1\nAction 2\n"},
      {"everything", true, 2, kSourceEnvironnementVariable,
       "Environnement Développement\nEnvironnement PréProduction\nEnvironnement Production\n-\n"
       "Action 1\nAction 2\n-\nAncien 1\nAncien 2\n"},
      {"environments only", false, 0, kSourceEnvironnementVariable,
       "Environnement Développement\nEnvironnement PréProduction\nEnvironnement Production\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TMenuItem* item = CreerComposant<TMenuItem>(nullptr);
    // These children must be in the item before Configurer runs, since the test is about where
    // entries already present end up.
    if (c.Enfants)
      for (const char16_t* legende : {u"Ancien 1", u"Ancien 2"}) {
        auto* enfant = CreerComposant<TMenuItem>(item);
        enfant->Caption = legende;
        item->Add(enfant);
      }
    std::vector<TActionMenuVesk*> actions;
    for (int32_t i = 1; i <= c.Actions; ++i)
      actions.push_back(
          CreerComposant<TActionMenuVesk>(nullptr, DepuisUtf8("Action " + std::to_string(i))));
    EXPECT_TRUE(TMenuVesk::Configurer(item, Information(c.Source), actions));
    EXPECT_EQ(ArbreMenu(*item), c.Arbre);
    // Each action freed once with its item (LeakSanitizer and the address sanitizer watch).
    Detruire(item);
  }
}

TEST_F(MenuVesk, EnvironmentEntriesSetTheEnvironmentAndCheckItAtTheNextUpdate) {
  OptionsCommunProduits().VerifRegistreMenuVesk = false;
  const IPtr<IInformationApplication> information = Information(kSourceEnvironnementVariable);
  TPopupMenu* menu = CreerComposant<TPopupMenu>(nullptr);
  TMenuItem* racine = menu->GetItems();
  auto* ancien = CreerComposant<TMenuItem>(racine);
  ancien->Caption = u"Quitter";
  racine->Add(ancien);
  TActionMenuVesk* action = CreerComposant<TActionMenuVesk>(nullptr, u"Outil de test");
  ASSERT_TRUE(TMenuVesk::Configurer(racine, information, std::span(&action, 1)));
  // Runs each action's Update before reading its item, because a click alone does not move the
  // check mark. It relies on the environments being items 0 to 2, above the action and "Quitter".
  const auto coches = [&] {
    std::string texte;
    for (int32_t i = 0; i < 3; ++i) {
      racine->GetItems(i)->GetAction()->Update();
      texte += racine->GetItems(i)->GetChecked() ? "x" : ".";
    }
    return texte;
  };
  // Production is checked before any click, so it is the starting environment of this information.
  EXPECT_EQ(coches(), "..x");  // Développement, PréProduction, Production
  for (const auto& [index, environnement, attendu] :
       {std::tuple{0, E::ED_Developpement, "x.."}, std::tuple{1, E::ED_PreProduction, ".x."},
        std::tuple{2, E::ED_Production, "..x"}}) {
    racine->GetItems(index)->Click();
    EXPECT_EQ(information->GetEnvironnementDeploiement(), environnement);
    EXPECT_EQ(coches(), attendu);
  }
  // Goes back to the first environment, so the captured menu is opened after a choice other than
  // the loop's last one.
  racine->GetItems(0)->Click();
  EXPECT_TRUE(
      CapturerMenuSurgissant([&] { menu->Popup(200, 200); }, DossierCaptures() / "menu-vesk.png"));
  Detruire(menu);
}

TEST_F(MenuVesk, TheMarkingToolWritesAValueTheMenuAcceptsAndRemovesIt) {
  OptionsCommunProduits().VerifRegistreMenuVesk = true;
  SortieCommande(std::string(KZ_USAGE_INTERNE) + " 2>&1");
  TValeurCles valeur;
  ASSERT_EQ(
      TMagasinCles::LireValeur(TypeRucheCles::HKLM, kCleUsageInterne, kValeurUsageInterne, valeur),
      0u);
  EXPECT_EQ(valeur.Type, TypeValeurCles::REG_BINARY);
  TBytes clair;
  ASSERT_TRUE(EssayerDesoffusquer(valeur.Octets, clair));
  // Two characters of marker and eight more, the length of "UI20260101". Only the first two are
  // compared.
  ASSERT_EQ(clair.size(), 10u);
  EXPECT_EQ(std::string(clair.begin(), clair.begin() + 2), "UI");
  EXPECT_TRUE(TMenuVesk::EstVisible());

  EXPECT_EQ(SortieCommande(std::string(KZ_USAGE_INTERNE) + " --retirer 2>&1"),
            "marque d'usage interne retirée\n");
  EXPECT_NE(TMagasinCles::OuvrirCle(TypeRucheCles::HKLM, kCleUsageInterne), 0u);
  // The call to EstVisible above cached true, which would hide the effect of the removal.
  TMenuVesk::ReinitialiserVisibilite();
  EXPECT_FALSE(TMenuVesk::EstVisible());
  EXPECT_EQ(SortieCommande(std::string(KZ_USAGE_INTERNE) + " --autre 2>&1"),
            "usage : usage-interne [--retirer]\n");
}
