/*
 * Checks how actions sorted by category become a menu: first the splitting of category strings
 * into levels, then the menus built from whole action lists. The fixture makes action lists, whose
 * images have known colours, and a popup menu whose root item, FRacine, receives the result. The
 * menu tests fill a list, build it into FRacine and compare a text dump of the tree. A build adds
 * to what FRacine already holds, so the order of successive builds matters. Lists, actions and
 * menu hang from one owner component, while the fixture deletes the image lists itself.
 */
#include "console/coquille/UtilAffichageListeActions.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "tests/console/coquille/ArbreMenuEssai.h"

namespace {

using Info = TUtilAffichageListeActions::TypeInfoCategorie;

// The text before the first slash is dropped, so "Fichier" alone gives no level and
// "x/Exporter<3>" gives one. An image number that is negative, not a number or too large for 32
// bits (99999999999) becomes -1, the same value as no number at all, while a missing ">" is
// tolerated: "A<7" still gives 7.
TEST(DecouperCategorieTest, LevelsFollowTheFirstSlashAndImagesParseOrGiveMinusOne) {
  const struct {
    const char16_t* Categorie;
    std::vector<Info> Attendu;
  } cas[] = {
      {u"", {}},
      {u"Fichier", {}},
      {u"Fichier/Exporter", {{u"Exporter", -1}}},
      {u"x/Exporter<3>/Images<12>", {{u"Exporter", 3}, {u"Images", 12}}},
      {u"x/A<b>", {{u"A", -1}}},
      {u"x/A<-2>", {{u"A", -1}}},
      {u"x/A<7", {{u"A", 7}}},
      {u"x/A<99999999999>", {{u"A", -1}}},
      {u"/Seul", {{u"Seul", -1}}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TUtilAffichageListeActions::DecouperCategorie(c.Categorie), c.Attendu)
        << EnUtf8(c.Categorie);
}

// Lists of actions with images of distinct colours, and the menu they go into.
class ConstruireMenuTest : public testing::Test {
 protected:
  // The components go first because the action lists and the menu hold plain pointers to the image
  // lists; deleting the images before them would leave those pointers dangling during their
  // destruction.
  ~ConstruireMenuTest() override {
    Detruire(FProprietaire);
    for (TImageList* images : FImages) delete images;
  }

  // With AImages at 0 the list keeps no image list at all, which is a different case from an empty
  // one.
  TActionList* Liste(int32_t AImages = 0) {
    auto* liste = CreerComposant<TActionList>(FProprietaire);
    if (AImages > 0) {
      liste->Images = new TImageList(8, 8);
      // Recorded before the images are painted, because the colour below uses the size of FImages:
      // the first list with images starts at 0x100000 and the second at 0x200000, so image 1 of
      // the second is 0x200020.
      FImages.push_back(liste->Images);
      for (int32_t i = 0; i < AImages; ++i) {
        TBitmap image;
        image.SetSize(8, 8);
        // A colour of its own to each image of the test's lists.
        image.GetCanvas()->GetBrush()->SetColor(
            static_cast<TColor>(0x100000 * static_cast<int32_t>(FImages.size()) + 0x20 * i));
        image.GetCanvas()->FillRect({0, 0, 8, 8});
        liste->Images->Add(&image, nullptr);
      }
    }
    return liste;
  }
  // The order of the calls is the order of the actions in the list, and the expected trees depend
  // on it. An AImage of -1 means the action has no image.
  TAction* Action(TActionList* AListe, const char16_t* ACaption, const char16_t* ACategorie,
                  int32_t AImage = -1) {
    auto* action = CreerComposant<TAction>(FProprietaire);
    action->SetCaption(ACaption);
    action->Category = ACategorie;
    action->SetImageIndex(AImage);
    action->OnExecute = TNotifyEvent(this, &ConstruireMenuTest::Rien);
    action->SetActionList(AListe);
    return action;
  }
  void Rien(TObject*) {}

  // The colour the parent's sub-menu images draw at image AIndex.
  static TColor CouleurDessinee(const TImageList& AImages, int32_t AIndex) {
    TBitmap dessin;
    dessin.SetSize(8, 8);
    // The image is drawn on a bitmap of its own size and read back near the centre; as each image
    // is filled with a single colour, one pixel identifies it.
    AImages.Draw(dessin.GetCanvas(), 0, 0, AIndex);
    return dessin.GetCanvas()->GetPixel(4, 4);
  }

  // These initialisers depend on the declaration order: the menu needs its owner, and FRacine is a
  // reference into the menu, valid as long as FMenu lives.
  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  TPopupMenu* FMenu = CreerComposant<TPopupMenu>(FProprietaire);
  TMenuItem& FRacine = *FMenu->GetItems();
  std::vector<TImageList*> FImages;
};

TEST_F(ConstruireMenuTest, CategoriesMakeSubMenusWhereTheirFirstActionCame) {
  // Six actions give five direct children: Ouvrir, Exporter, Enregistrer, Récents and Fermer. The
  // returned number counts those alone, not the nested items, and the separator asked for is not
  // added because the menu starts empty. "Récents<x>" keeps its caption but gets no image, as x is
  // not a number.
  TActionList* liste = Liste(3);
  Action(liste, u"Ouvrir", u"Fichier", 0);
  Action(liste, u"Exporter en PDF", u"Fichier/Exporter<1>", 2);
  Action(liste, u"Enregistrer", u"");
  Action(liste, u"Exporter en CSV", u"Fichier/Exporter<1>");
  Action(liste, u"Projet A", u"Fichier/Récents<x>/Projets<2>");
  Action(liste, u"Fermer", u"Fichier");

  // Coming back to "Exporter" takes no place of its own.
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(liste, &FRacine, true), 5);
  // In this dump two spaces mark each level and the number in brackets is the image; other tests
  // also show "-" for a separator and parentheses around hidden items.
  EXPECT_EQ(ArbreMenu(FRacine),
            "Ouvrir [0]\n"
            "Exporter [1]\n"
            "  Exporter en PDF [2]\n"
            "  Exporter en CSV\n"
            "Enregistrer\n"
            "Récents\n"
            "  Projets [2]\n"
            "    Projet A\n"
            "Fermer\n");
  std::cout << ArbreMenu(FRacine);
  ASSERT_NE(FRacine.GetSubMenuImages(), nullptr);
  EXPECT_TRUE(FRacine.PossedeSubMenuImages()) << "a copy, numbers unchanged";
  EXPECT_EQ(FRacine.GetSubMenuImages()->GetCount(), 3);
  EXPECT_EQ(FRacine.GetItems(1)->GetItems(0)->ImagesElement(), FRacine.GetSubMenuImages());
  EXPECT_EQ(FRacine.GetItems(3)->GetItems(0)->GetItems(0)->ImagesElement(),
            FRacine.GetSubMenuImages())
      << "deeper levels draw from the nearest parent's list";
  EXPECT_EQ(FRacine.GetItems(1)->GetItems(0)->GetOwner(), FMenu) << "owned by the parent's menu";
  EXPECT_EQ(FRacine.GetItems(1)->GetAction()->GetOwner(), liste)
      << "category actions belong to the list, outside it";
  EXPECT_EQ(liste->GetActionCount(), 6);
}

// The second list has three images but no action. Even with a separator requested, the build must
// return 0 and add neither separator nor images, so the count stays at 2 and the image list is the
// same object.
TEST_F(ConstruireMenuTest, AnEmptyListLeavesTheMenuAlone) {
  TActionList* pleine = Liste(2);
  Action(pleine, u"Un", u"", 1);
  ASSERT_EQ(TUtilAffichageListeActions::ConstruireMenu(pleine, &FRacine, false), 1);
  const TImageList* images = FRacine.GetSubMenuImages();
  EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(Liste(3), &FRacine, true), 0);
  EXPECT_EQ(ArbreMenu(FRacine), "Un [1]\n");
  EXPECT_EQ(FRacine.GetSubMenuImages(), images);
  EXPECT_EQ(images->GetCount(), 2);
}

TEST_F(ConstruireMenuTest, ASeparatorOnlyFollowsItemsThatDoNotEndWithOne) {
  // Nombre includes the separator: after "Avant" the build adds "-" and "Nouveau", hence 2,
  // whereas a menu already ending with "-" gains just the one item.
  const struct {
    std::vector<const char16_t*> Avant;
    const char* Attendu;
    int32_t Nombre;
  } cas[] = {
      {{}, "Nouveau\n", 1},
      {{u"Avant"}, "Avant\n-\nNouveau\n", 2},
      {{u"Avant", u"-"}, "Avant\n-\nNouveau\n", 1},
  };
  for (const auto& c : cas) {
    // The rows share the fixture's menu, so each must start from an empty root.
    FRacine.Clear();
    for (const char16_t* legende : c.Avant) {
      auto* element = CreerComposant<TMenuItem>(FMenu);
      element->Caption = legende;
      FRacine.Add(element);
    }
    TActionList* liste = Liste();
    Action(liste, u"Nouveau", u"");
    EXPECT_EQ(TUtilAffichageListeActions::ConstruireMenu(liste, &FRacine, true), c.Nombre);
    EXPECT_EQ(ArbreMenu(FRacine), c.Attendu);
  }
}

TEST_F(ConstruireMenuTest, ACategoryHidesWhileAllItsItemsAreHidden) {
  TActionList* liste = Liste();
  TAction* a = Action(liste, u"A", u"x/Outils/Avancé");
  TAction* b = Action(liste, u"B", u"x/Outils/Avancé");
  a->SetVisible(false);
  b->SetVisible(false);
  // Both actions are hidden before the build, so the categories must come out hidden from the
  // start, without any update.
  TUtilAffichageListeActions::ConstruireMenu(liste, &FRacine, false);
  EXPECT_EQ(ArbreMenu(FRacine), "(Outils)\n  (Avancé)\n    (A)\n    (B)\n");

  b->SetVisible(true);
  // Only the outer category is updated here; the inner one must be recomputed on the way, or
  // Outils would still see Avancé as hidden.
  FRacine.GetItems(0)->GetAction()->Update();
  EXPECT_EQ(ArbreMenu(FRacine), "Outils\n  Avancé\n    (A)\n    B\n")
      << "the outer category updates the inner one first";
  b->SetVisible(false);
  FRacine.GetItems(0)->GetAction()->Update();
  EXPECT_EQ(ArbreMenu(FRacine), "(Outils)\n  (Avancé)\n    (A)\n    (B)\n");
}

// The first list fills positions 0 to 2, so the second list's images 0 and 1 move to 3 and 4. The
// shift applies to action images and to category numbers alike: "Deux" goes from 1 to 4 and
// "Plus<0>" to 3, while "Quatre", without an image, stays without one.
TEST_F(ConstruireMenuTest, ASecondListsImagesAreShiftedByTheImagesAlreadyThere) {
  TActionList* premiere = Liste(3);
  Action(premiere, u"Un", u"", 2);
  TActionList* seconde = Liste(2);
  TAction* deux = Action(seconde, u"Deux", u"", 1);
  Action(seconde, u"Trois", u"x/Plus<0>", 0);
  Action(seconde, u"Quatre", u"x/Plus<0>");
  TUtilAffichageListeActions::ConstruireMenu(premiere, &FRacine, false);
  TUtilAffichageListeActions::ConstruireMenu(seconde, &FRacine, true);

  EXPECT_EQ(ArbreMenu(FRacine),
            "Un [2]\n"
            "-\n"
            "Deux [4]\n"
            "Plus [3]\n"
            "  Trois [3]\n"
            "  Quatre\n");
  const TImageList& images = *FRacine.GetSubMenuImages();
  ASSERT_EQ(images.GetCount(), 5);
  EXPECT_EQ(CouleurDessinee(images, 2), CouleurDessinee(*premiere->Images, 2));
  EXPECT_EQ(CouleurDessinee(images, 4), CouleurDessinee(*seconde->Images, 1));
  // Position 1 holds an image of the first list, which is what "Deux" would show if its number
  // were left unshifted.
  EXPECT_NE(CouleurDessinee(images, 4), CouleurDessinee(images, 1));

  // The action's later changes reach its item, but not over the renumbered image.
  deux->SetCaption(u"Deux bis");
  deux->SetEnabled(false);
  // Item 1 is the separator, so "Deux" is item 2.
  EXPECT_EQ(FRacine.GetItems(2)->Caption, u"Deux bis");
  EXPECT_EQ(FRacine.GetItems(2)->ImageIndex, 4);
}

TEST_F(ConstruireMenuTest, AParentThatIsEmptyAgainDropsTheImagesItOwned) {
  TUtilAffichageListeActions::ConstruireMenu(
      [&] {
        TActionList* liste = Liste(2);
        Action(liste, u"Un", u"", 1);
        return liste;
      }(),
      &FRacine, false);
  ASSERT_TRUE(FRacine.PossedeSubMenuImages());
  FRacine.Clear();
  // Building from a list without images into the emptied root must leave no image list behind from
  // the earlier build.
  TActionList* sansImages = Liste();
  Action(sansImages, u"Deux", u"");
  TUtilAffichageListeActions::ConstruireMenu(sansImages, &FRacine, false);
  EXPECT_EQ(FRacine.GetSubMenuImages(), nullptr);

  // A list given as is (not owned) is kept, and its own images not copied onto themselves.
  TImageList* propres = Liste(2)->Images;
  FRacine.Clear();
  TUtilAffichageListeActions::AjouterListeImage(propres, &FRacine);
  TUtilAffichageListeActions::AjouterListeImage(Liste(1)->Images, &FRacine);
  EXPECT_EQ(FRacine.GetSubMenuImages(), propres) << "only given when the item has none";
  // With an item present, the parent is no longer empty when the next build starts, so its image
  // list has to be reused rather than dropped.
  auto* existant = CreerComposant<TMenuItem>(FMenu);
  existant->Caption = u"Existant";
  FRacine.Add(existant);
  TActionList* memes = Liste();
  memes->Images = propres;
  Action(memes, u"Trois", u"", 1);
  TUtilAffichageListeActions::ConstruireMenu(memes, &FRacine, false);
  // Copying the list onto itself would give 4 images and shift "Trois" from 1 to 3.
  EXPECT_EQ(propres->GetCount(), 2);
  EXPECT_EQ(ArbreMenu(FRacine), "Existant\nTrois [1]\n");
}

}  // namespace
