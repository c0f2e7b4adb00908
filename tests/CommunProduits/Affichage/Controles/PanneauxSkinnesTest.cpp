/*
 * Checks the cell geometry of a grid panel, the passing of skin data from a form to its panels,
 * and the placing of a tip window near the edges of its bounds. Each test gets a new form from the
 * fixture and makes it the owner of what it creates. The grid and the panels are also given a
 * parent, since that step, and not ownership, is what hands them their skin data.
 */
#include "CommunProduits/Affichage/Controles/PanneauxSkinnes.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/FenetreInfoBulle.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class PanneauxSkinnesTest : public TBoucleFichesEssai {
 protected:
  PanneauxSkinnesTest() {
    FFiche = CreerComposant<TKzSkinForm>(nullptr, CreateNew, u"Panneaux", -1);
    FFiche->SetBounds(100, 100, 400, 300);
    FFiche->Show();
  }

  TKzSkinForm* FFiche = nullptr;
};

TEST_F(PanneauxSkinnesTest, DeuxCellulesVoisinesPartagentUneLigneEtUneColonneNulleNEstPasEncadree) {
  auto* grille = CreerComposant<TKzGridPanel>(FFiche);
  grille->SetParent(FFiche);
  grille->SetBounds(0, 0, 200, 100);
  // The first two columns fill the 200 pixels of the grid, 80 + 120; the third has no width and
  // holds the third child.
  grille->ColumnCollection = {{ssAbsolute, 80}, {ssAbsolute, 120}, {ssAbsolute, 0}};
  grille->RowCollection = {{ssAbsolute, 50}, {ssAbsolute, 50}};
  TControl* enfants[3];
  for (int i = 0; i < 3; ++i) {
    auto* enfant = CreerComposant<TPanel>(grille);
    enfant->SetParent(grille);
    enfant->SetBounds(0, 0, 10, 10);
    enfants[i] = enfant;
  }
  grille->SetControlCell(enfants[0], 0, 0);
  grille->SetControlCell(enfants[1], 1, 0);
  grille->SetControlCell(enfants[2], 2, 1);
  grille->SetDrawBorders(true);
  const auto& items = grille->GetControlCollection();
  const TRect gauche = grille->RectCelluleControle(&items[0]);
  const TRect droite = grille->RectCelluleControle(&items[1]);
  EXPECT_EQ(gauche, (TRect{0, 0, 80, 50}));
  // One pixel to the left: the right frame line of the left cell is the right cell's left one.
  EXPECT_EQ(droite.Left, gauche.Right - 1);
  // The size remains the column's 120, although the cell's rectangle starts at 79 to share the
  // frame line.
  EXPECT_EQ(grille->TailleCellules(&items[1]).cx, 120);
  EXPECT_TRUE(IsRectEmpty(grille->RectCelluleControle(&items[2])));
  EXPECT_TRUE(IsRectEmpty(grille->RectCelluleControle(nullptr)));
  EXPECT_EQ(grille->TailleCellules(nullptr), TSize{});
}

TEST_F(PanneauxSkinnesTest, UnPanneauDonneAUnParentSkinneEnCodePrendSesDonnees) {
  auto* donnees = CreerComposant<TKzSkinData>(FFiche);
  // Set before the panels exist, so the null read below shows that being owned by the form is not
  // enough; the data arrive with SetParent.
  FFiche->SetKzSkinData(donnees);
  auto* flux = CreerComposant<TKzFlowPanel>(FFiche);
  auto* grille = CreerComposant<TKzGridPanel>(FFiche);
  EXPECT_EQ(flux->GetKzSkinData(), nullptr);
  flux->SetParent(FFiche);
  grille->SetParent(FFiche);
  EXPECT_EQ(flux->GetKzSkinData(), donnees);
  EXPECT_EQ(grille->GetKzSkinData(), donnees);
  EXPECT_FALSE(flux->ShowCaption);
  EXPECT_EQ(grille->BevelOuter, bvNone);
}

TEST_F(PanneauxSkinnesTest, LaBulleAuBordDroitMonteSIlYALaPlaceSinonDescend) {
  auto* bulle = CreerComposant<TInfoTipWindow>(FFiche);
  EXPECT_EQ(bulle->GetColor(), clWhite);
  const TRect bornes{0, 0, 800, 600};
  bulle->DisplayHint(u"Un message", bornes, {100, 300});
  // The height depends on the text, so it is read from the first showing and reused for the two
  // others, which show the same message.
  const int32_t hauteur = bulle->GetHeight();
  EXPECT_EQ(bulle->GetTop(), 300);
  // At 790 the tip would run past the right bound of 800, so it goes up by its own height and ends
  // at the point.
  bulle->DisplayHint(u"Un message", bornes, {790, 300});
  EXPECT_EQ(bulle->GetTop(), 300 - hauteur);
  // Only 5 pixels are free above the point, too few for the tip, so it goes down by its height
  // instead.
  bulle->DisplayHint(u"Un message", bornes, {790, 5});
  EXPECT_EQ(bulle->GetTop(), 5 + hauteur);
  EXPECT_TRUE(bulle->HandleAllocated());
}

}  // namespace
