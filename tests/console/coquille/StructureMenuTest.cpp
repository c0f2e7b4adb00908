/*
 * Tests how TStructureMenu orders actions by sector and position, draws lines between sectors and
 * keeps menu items across updates. The first tests check fixed cases against text dumps of the
 * menu. The last one applies the same random operations to the structure and to a simple model
 * held in the fixture. The model rebuilds its order from scratch on each addition, and after each
 * step that reaches the end of the loop the two orders are compared; after an update the menu
 * itself is checked as well.
 */
#include "console/coquille/StructureMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "tests/console/coquille/ArbreMenuEssai.h"

namespace {

// Actions made on demand and a menu item to bring up to date, freed with the test.
class StructureMenuTest : public testing::Test {
 protected:
  ~StructureMenuTest() override { Detruire(FProprietaire); }

  TAction* Action(StringView ACaption) {
    auto* action = CreerComposant<TAction>(FProprietaire);
    action->SetCaption(ACaption);
    action->OnExecute = TNotifyEvent(this, &StructureMenuTest::Rien);
    return action;
  }
  void Rien(TObject*) {}

  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TPopupMenu* FMenu = CreerComposant<TPopupMenu>(FProprietaire);
  // Bound to the popup's root item, so it must stay declared after FMenu.
  TMenuItem& FRacine = *FMenu->GetItems();
};

TEST_F(StructureMenuTest, PositionsInASectorAndSeparatorsBetweenSectors) {
  TStructureMenu structure;
  structure.AjouterSecteurs(u"Menu", {u"Fichier", u"Edition", u"Aide"});
  ASSERT_EQ(structure.AjouterActionMenu(u"AIDE", Action(u"À propos"), aLaFin), 0)
      << "names are compared case ignored";
  // Call order and display order differ on purpose. Fermer, added first with aLaFin, ends last;
  // each auDebut action goes ahead of the earlier one, so Nouveau precedes Ouvrir; the aLaSuite
  // actions keep their call order between the two groups.
  structure.AjouterActionMenu(u"Fichier", Action(u"Fermer"), aLaFin);
  structure.AjouterActionMenu(u"Fichier", Action(u"Enregistrer"), aLaSuite);
  structure.AjouterActionMenu(u"Fichier", Action(u"Ouvrir"), auDebut);
  structure.AjouterActionMenu(u"Fichier", Action(u"Nouveau"), auDebut);
  structure.AjouterActionMenu(u"Fichier", Action(u"Enregistrer sous"), aLaSuite);
  structure.AjouterActionMenu(u"edition", Action(u"Copier"), aLaFin);
  // An unknown sector gives -1 and places nothing. The two calls after it, with the same name,
  // must leave the menu unchanged too.
  EXPECT_EQ(structure.AjouterActionMenu(u"Inconnu", Action(u"Perdue"), aLaFin), -1);
  structure.SetSeparateur(u"Inconnu", false);
  structure.ViderContenu(u"Inconnu");

  structure.MettreAJourMenu(&FRacine, u"");
  EXPECT_EQ(ArbreMenu(FRacine),
            "Nouveau\nOuvrir\nEnregistrer\nEnregistrer sous\nFermer\n-\nCopier\n-\nÀ propos\n");
  // The setting concerns the line before the sector: the one ahead of Copier goes, the one ahead
  // of "À propos" stays. The update then passes an unknown name, which shows the whole structure
  // as an empty name does.
  structure.SetSeparateur(u"Edition", false);
  structure.MettreAJourMenu(&FRacine, u"Inconnu");
  EXPECT_EQ(ArbreMenu(FRacine),
            "Nouveau\nOuvrir\nEnregistrer\nEnregistrer sous\nFermer\nCopier\n-\nÀ propos\n");

  // A sector alone: its own actions, no line before them.
  structure.MettreAJourMenu(&FRacine, u"aide");
  EXPECT_EQ(ArbreMenu(FRacine), "À propos\n");
}

TEST_F(StructureMenuTest, ASectorShowsAloneWhateverTheNumbersOfTheOthers) {
  TStructureMenu structure;
  structure.AjouterSecteurs(u"A", {u"A1"});
  structure.AjouterSecteurs(u"B", {u"B1"});
  structure.AjouterSecteurs(u"A", {u"A2"});
  structure.AjouterActionMenu(u"A2", Action(u"a2"), aLaFin);
  structure.AjouterActionMenu(u"B1", Action(u"b1"), aLaFin);
  structure.AjouterActionMenu(u"A1", Action(u"a1"), aLaFin);
  // Sectors are numbered as they are made: A 0, A1 1, B 2, B1 3, A2 4. In display order A2 follows
  // A1 under A, hence 4 before 2.
  EXPECT_EQ(structure.GetRangSects(), (std::vector<int32_t>{0, 1, 4, 2, 3}));
  structure.MettreAJourMenu(&FRacine, u"B");
  EXPECT_EQ(ArbreMenu(FRacine), "b1\n") << "A2, made after B, comes first in display order";
  structure.MettreAJourMenu(&FRacine, u"A");
  EXPECT_EQ(ArbreMenu(FRacine), "a1\n-\na2\n");

  // A sector never becomes its own ancestor: the chains stay finite.
  structure.AjouterSecteurs(u"A1", {u"A"});
  structure.AjouterSecteurs(u"B", {u"B"});
  // Index 0 is A and index 2 is B. Both remain roots after the requests to put A under its own
  // child and B under itself.
  EXPECT_EQ(structure.GetSecteurs()[0].pere, -1);
  EXPECT_EQ(structure.GetSecteurs()[2].pere, -1);
  structure.MettreAJourMenu(&FRacine, u"");
  EXPECT_EQ(ArbreMenu(FRacine), "a1\n-\na2\n-\nb1\n");
}

TEST_F(StructureMenuTest, ItemsFreedElsewhereAreForgottenAndMadeAgain) {
  TStructureMenu structure;
  structure.AjouterSecteurs(u"Menu", {u"Un", u"Deux"});
  TAction* un = Action(u"un");
  structure.AjouterActionMenu(u"Un", un, aLaFin);
  structure.AjouterActionMenu(u"Deux", Action(u"deux"), aLaFin);
  structure.MettreAJourMenu(&FRacine, u"");
  FRacine.Clear();
  // Clearing the menu frees its items, and the structure must have dropped its pointer to them;
  // the next update creates new ones.
  EXPECT_EQ(structure.GetElements()[0].item, nullptr);
  structure.MettreAJourMenu(&FRacine, u"");
  EXPECT_EQ(ArbreMenu(FRacine), "un\n-\ndeux\n");

  Detruire(un);
  EXPECT_EQ(structure.GetElements()[0].action, nullptr);
  structure.MettreAJourMenu(&FRacine, u"");
  EXPECT_EQ(ArbreMenu(FRacine), "deux\n") << "an element whose action is gone shows nothing";
  // Emptying the parent also empties Un and Deux, whose elements disappear from the structure.
  structure.ViderContenu(u"Menu");
  structure.MettreAJourMenu(&FRacine, u"");
  EXPECT_EQ(FRacine.GetCount(), 0);
  EXPECT_TRUE(structure.GetElements().empty());
}

// The structure against a small model over random sectors, positions, updates and removals:
// the display order, the menu's items and lines, the items kept from one update to the next, and
// the lines the menu's action hides.
class StructureMenuModeleTest : public StructureMenuTest {
 protected:
  struct Secteur {
    String Nom;
    // Index of the parent in FSecteurs, or -1 for a root.
    int32_t Pere;
    bool Separat = true;
  };
  struct Element {
    TAction* Action;
    int32_t Secteur;
    TypePositionDansSecteur Position;
  };

  // Climbs the parents from ASecteur, so a sector counts as inside itself. Profonds (7) climbs 7,
  // 5, 3, 0: it is inside Outils (3), but Outils is not inside it. A negative AConteneur stands
  // for the whole structure and contains every sector.
  bool Dans(int32_t ASecteur, int32_t AConteneur) const {
    for (int32_t s = ASecteur; s >= 0; s = FSecteurs[s].Pere)
      if (s == AConteneur) return true;
    return AConteneur < 0;
  }
  // Sectors in display order: each after its parent and the parent's earlier sub-sectors.
  std::vector<int32_t> OrdreSecteurs(int32_t APere = -1) const {
    std::vector<int32_t> ordre;
    for (int32_t s = 0; s < static_cast<int32_t>(FSecteurs.size()); ++s)
      if (FSecteurs[s].Pere == APere) {
        ordre.push_back(s);
        for (int32_t sous : OrdreSecteurs(s)) ordre.push_back(sous);
      }
    return ordre;
  }

  // The display order, from what each sector holds: its auDebut actions last added first, its
  // aLaSuite ones, its sub-sectors in display order, then its aLaFin ones.
  void Ajouter(TAction* AAction, int32_t ASecteur, TypePositionDansSecteur APosition) {
    FContenus[ASecteur][APosition].push_back(AAction);
    FOrdre.clear();
    // OrdreSecteurs also returns the descendants, and Bloc recurses by itself, so just the roots
    // are taken here; otherwise sub-sectors would appear several times. The loop in Bloc filters
    // on direct children for the same reason.
    for (const int32_t secteur : OrdreSecteurs(-1))
      if (FSecteurs[secteur].Pere < 0) Bloc(secteur);
  }
  void Bloc(int32_t ASecteur) {
    const auto& contenu = FContenus[ASecteur];
    for (auto it = contenu[auDebut].rbegin(); it != contenu[auDebut].rend(); ++it)
      FOrdre.push_back({*it, ASecteur, auDebut});
    for (TAction* action : contenu[aLaSuite]) FOrdre.push_back({action, ASecteur, aLaSuite});
    for (const int32_t sous : OrdreSecteurs(ASecteur))
      if (FSecteurs[sous].Pere == ASecteur) Bloc(sous);
    for (TAction* action : contenu[aLaFin]) FOrdre.push_back({action, ASecteur, aLaFin});
  }
  void Vider(int32_t ASecteur) {
    for (int32_t s = 0; s < static_cast<int32_t>(FSecteurs.size()); ++s)
      if (Dans(s, ASecteur))
        for (auto& actions : FContenus[s]) actions.clear();
    // Removing entries keeps the relative order of the others, so the order need not be rebuilt.
    std::erase_if(FOrdre,
                  [&](const Element& AElement) { return Dans(AElement.Secteur, ASecteur); });
  }

  // The menu the model expects: null for a line.
  std::vector<TCustomAction*> MenuAttendu(int32_t AMontre) const {
    std::vector<TCustomAction*> menu;
    int32_t courant = -1;
    for (const Element& element : FOrdre) {
      if (!Dans(element.Secteur, AMontre)) continue;
      // A line needs something already shown, a change of sector, and a sector that allows it.
      // Going back from a sub-sector to its ancestor draws none: after an action of Réglages, a
      // closing action of Outils follows directly.
      if (!menu.empty() && element.Secteur != courant && !Dans(courant, element.Secteur) &&
          FSecteurs[element.Secteur].Separat)
        menu.push_back(nullptr);
      // On such a return courant keeps the sub-sector. The next sector, Aide for instance,
      // contains neither, so it still gets its line.
      if (menu.empty() || (element.Secteur != courant && !Dans(courant, element.Secteur)))
        courant = element.Secteur;
      menu.push_back(element.Action);
    }
    return menu;
  }

  void VerifierMenu(int32_t AMontre, const std::string& AEtape) {
    std::vector<TCustomAction*> obtenu;
    for (int32_t i = 0; i < FRacine.GetCount(); ++i)
      obtenu.push_back(FRacine.GetItems(i)->IsLine() ? nullptr : FRacine.GetItems(i)->GetAction());
    ASSERT_EQ(obtenu, MenuAttendu(AMontre)) << AEtape;
    // A line may not come first, come last or follow another line.
    for (int32_t i = 0; i < FRacine.GetCount(); ++i)
      ASSERT_FALSE(FRacine.GetItems(i)->IsLine() &&
                   (i == 0 || FRacine.GetItems(i - 1)->IsLine() || i == FRacine.GetCount() - 1))
          << AEtape << ": line " << i;
    std::unordered_map<TAction*, TMenuItem*> vus;
    for (int32_t i = 0; i < FRacine.GetCount(); ++i) {
      TMenuItem* item = FRacine.GetItems(i);
      if (item->IsLine()) continue;
      auto* action = static_cast<TAction*>(item->GetAction());
      vus[action] = item;
      // Only actions shown in both this update and the previous one are compared; one that was
      // absent in between may get a new item. Actions live until the fixture ends, so no address
      // in the map is reused by another action.
      const auto avant = FItemsVus.find(action);
      if (avant != FItemsVus.end())
        ASSERT_EQ(item, avant->second) << AEtape << ": kept, not made again";
    }
    FItemsVus = std::move(vus);
    ASSERT_EQ(FRacine.GetComponentCount(), FRacine.GetCount() + 1)
        << AEtape << ": the items and one line action, nothing piling up";

    // The item's action hides the lines the hidden actions leave redundant: a line shows when a
    // visible item comes before it with no line between, and a visible item after it.
    FRacine.GetAction()->Update();
    const auto visible = [&](int32_t AIndex) {
      return !FRacine.GetItems(AIndex)->IsLine() && FRacine.GetItems(AIndex)->Visible;
    };
    // With visible A, line, hidden B, line, visible C, the first line shows. The second does not:
    // the last visible item is still A, and the first line lies between them.
    int32_t dernierVisible = -1;
    for (int32_t i = 0; i < FRacine.GetCount(); ++i) {
      if (visible(i)) dernierVisible = i;
      if (!FRacine.GetItems(i)->IsLine()) continue;
      bool seule = dernierVisible >= 0;
      for (int32_t j = dernierVisible + 1; j < i && seule; ++j)
        seule = !FRacine.GetItems(j)->IsLine();
      bool apres = false;
      for (int32_t j = i + 1; j < FRacine.GetCount() && !apres; ++j) apres = visible(j);
      ASSERT_EQ(FRacine.GetItems(i)->Visible, seule && apres) << AEtape << ": line " << i;
    }
  }

  std::vector<Secteur> FSecteurs;
  std::vector<std::array<std::vector<TAction*>, 3>> FContenus;  // by sector, by position
  std::vector<Element> FOrdre;                                  // in display order
  // The items of the last update: those shown again must be the same.
  std::unordered_map<TAction*, TMenuItem*> FItemsVus;
};

TEST_F(StructureMenuModeleTest, RandomSectorsPositionsUpdatesAndRemovalsMatchTheModel) {
  TStructureMenu structure;
  structure.AjouterSecteurs(u"Menu", {u"Fichier", u"Edition", u"Outils", u"Aide"});
  structure.AjouterSecteurs(u"OUTILS", {u"Réglages", u"Avancé"});
  structure.AjouterSecteurs(u"réglages", {u"Profonds"});
  // Positions here must equal the structure's own sector numbers, since parents are given by
  // index: Profonds has parent 5, Réglages, whose parent is 3, Outils. The order check below
  // confirms the match before any random step.
  FSecteurs = {{u"Menu", -1}, {u"Fichier", 0},  {u"Edition", 0}, {u"Outils", 0},
               {u"Aide", 0},  {u"Réglages", 3}, {u"Avancé", 3},  {u"Profonds", 5}};
  FContenus.resize(FSecteurs.size());
  ASSERT_EQ(structure.GetRangSects(), OrdreSecteurs());

  // The fixed seed gives the same steps on every run with a given standard library, so a failing
  // step number can be reproduced.
  std::mt19937 aleatoire(20261217);
  // Draws from 0 to AMax - 1; AMax must be at least 1, which is why the visibility branch skips an
  // empty order.
  const auto tirer = [&](int32_t AMax) {
    return static_cast<int32_t>(std::uniform_int_distribution<int32_t>(0, AMax - 1)(aleatoire));
  };
  const auto nom = [&](int32_t ASecteur) {
    const String& n = FSecteurs[ASecteur].Nom;
    // Half the names are passed in capitals, so every operation also exercises the comparison
    // without case.
    return tirer(2) ? n : MajusculesInvariantes(n);
  };
  int32_t numero = 0;
  for (int32_t etape = 0; etape < 600; ++etape) {
    const std::string nomEtape = "step " + std::to_string(etape);
    // Out of 100 draws, 45 add an action, 7 empty a sector, 10 flip a visibility, 5 change a
    // separator and 33 update the menu.
    const int32_t tirage = tirer(100);
    if (tirage < 45) {
      const int32_t secteur = tirer(static_cast<int32_t>(FSecteurs.size()));
      const auto position = static_cast<TypePositionDansSecteur>(tirer(3));
      TAction* action = Action(Format(u"a%d", {numero++}));
      ASSERT_GE(structure.AjouterActionMenu(nom(secteur), action, position), 0);
      Ajouter(action, secteur, position);
    } else if (tirage < 52) {
      const int32_t secteur = tirer(static_cast<int32_t>(FSecteurs.size()));
      structure.ViderContenu(nom(secteur));
      Vider(secteur);
    } else if (tirage < 62) {
      if (FOrdre.empty()) continue;
      TAction* action = FOrdre[tirer(static_cast<int32_t>(FOrdre.size()))].Action;
      action->SetVisible(!action->GetVisible());
    } else if (tirage < 67) {
      const int32_t secteur = tirer(static_cast<int32_t>(FSecteurs.size()));
      FSecteurs[secteur].Separat = tirer(3) != 0;
      structure.SetSeparateur(nom(secteur), FSecteurs[secteur].Separat);
    } else {
      // The whole structure most often, else one sector or a name no sector has.
      const int32_t choix = tirer(static_cast<int32_t>(FSecteurs.size()) + 6);
      const int32_t montre = choix < static_cast<int32_t>(FSecteurs.size()) ? choix : -1;
      structure.MettreAJourMenu(&FRacine, montre >= 0 ? nom(montre) : (choix % 2 ? u"" : u"?"));
      VerifierMenu(montre, nomEtape);
      // A failed ASSERT inside VerifierMenu leaves that method only, so the test has to stop
      // itself here.
      if (HasFatalFailure()) return;
    }
    std::vector<TCustomAction*> ordre;
    // GetRangElems gives element indexes in display order; they are turned into actions, which the
    // model can compare.
    for (const int32_t e : structure.GetRangElems())
      ordre.push_back(structure.GetElements()[e].action);
    std::vector<TCustomAction*> ordreModele;
    for (const Element& element : FOrdre) ordreModele.push_back(element.Action);
    ASSERT_EQ(ordre, ordreModele) << nomEtape;
  }
}

}  // namespace
