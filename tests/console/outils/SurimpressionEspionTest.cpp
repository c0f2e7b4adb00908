/*
 * Draws the spy overlay over a prepared form, then checks the result by reading pixels of the
 * overlay's own bitmap. The fixture builds the overlay and a hidden tree listing the form's
 * controls, and links the two before any drawing. Each drawing test calls DessinerSurimpression
 * with a control and a mode, then uses the helpers, which turn screen or control positions into
 * bitmap positions. The last two tests need no drawing: they compare the HTML that reports how
 * many controls are visible.
 */
#include "console/outils/SurimpressionEspion.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "console/outils/ArbreEspionStructure.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/PixelsDifferents.h"
#include "tests/console/outils/FicheStructureEssai.h"

namespace {

class SurimpressionEspionTest : public TBoucleFichesEssai {
 protected:
  // The tree is filled before the overlay receives it. It is itself a child of the form, and is
  // made invisible before the form's nodes are added.
  void SetUp() override {
    FSurimpression = CreerComposant<TWCtrlFrameRect>(FStructure.Fiche);
    FArbre = CreerComposant<TKzTreeviewListe>(FStructure.Fiche);
    FArbre->SetParent(FStructure.Fiche);
    FArbre->SetVisible(false);
    AjouterNoeudControle(*FArbre, 0, *FStructure.Fiche, true, nullptr);
    FSurimpression->SetArbre(FArbre);
  }

  // The overlay's pixel over the screen point.
  TColor PixelEcran(TPoint AEcran) {
    // The overlay's Left and Top are screen coordinates: with Left at 100, screen column 130 is
    // bitmap column 30. The overlay must already have been drawn, as its position and bitmap come
    // from that.
    return FSurimpression->GetBitmap().GetCanvas()->GetPixel(AEcran.X - FSurimpression->GetLeft(),
                                                             AEcran.Y - FSurimpression->GetTop());
  }
  // Whether the bottom edge of the control's bounds holds the colour somewhere (frames are
  // dotted; the top one may lie under the text of modes 3 and 4).
  bool BordBasEn(const TControl& AControle, TColor ACouleur) {
    // Bounds are relative to the parent, so the parent does the conversion. The last row is top +
    // height - 1: a control at 10 with height 25 ends on row 34.
    const TPoint coin = AControle.GetParent()->ClientToScreen(
        {AControle.GetLeft(), AControle.GetTop() + AControle.GetHeight() - 1});
    for (int32_t x = 0; x < AControle.GetWidth(); ++x)
      if (PixelEcran({coin.X + x, coin.Y}) == ACouleur) return true;
    return false;
  }

  // Whether the text is already on the overlay there: writing it again in the overlay's last
  // font changes no pixel.
  bool TexteEcrit(TPoint AOu, StringView ATexte) {
    // AOu is a position in the bitmap, not on the screen. The tests pair a text that must be found
    // with one that must not, since a match alone could also come from writing that leaves no
    // trace.
    TBitmap& original = FSurimpression->GetBitmap();
    TBitmap copie;
    copie.Assign(original);
    copie.GetCanvas()->SetFont(*original.GetCanvas()->GetFont());
    // A filled brush would paint the background behind the letters and change pixels even where
    // the text is already there.
    copie.GetCanvas()->GetBrush()->SetStyle(bsClear);
    copie.GetCanvas()->TextOut(AOu.X, AOu.Y, ATexte);
    return PixelsDifferents(copie, original, 100, 0) == 0;
  }

  TFicheStructureEssai FStructure;
  TWCtrlFrameRect* FSurimpression = nullptr;
  TKzTreeviewListe* FArbre = nullptr;
};

TEST_F(SurimpressionEspionTest, ModeZeroFramesVisibleChildrenGreenAndHiddenOnesRed) {
  DessinerSurimpression(*FSurimpression, *FStructure.Panneau, kModeFilsDirects);
  EXPECT_EQ(FSurimpression->GetCouleur(), clSkyBlue);
  EXPECT_TRUE(BordBasEn(*FStructure.Bouton, GetCouleurVerte(false)));
  EXPECT_TRUE(BordBasEn(*FStructure.SansNom, GetCouleurVerte(false)));
  EXPECT_TRUE(BordBasEn(*FStructure.Cache, GetCouleurRouge(false)));
  EXPECT_FALSE(BordBasEn(*FStructure.Cache, GetCouleurVerte(false)));
  // The panel's own rectangle in black, the rest the overlay's colour.
  const TPoint coin = FStructure.Panneau->ClientToScreen({0, 0});
  EXPECT_EQ(PixelEcran({coin.X + 150, coin.Y + 140}), clSkyBlue);
}

// Giving the hidden panel child order 0 puts the button at 1, so hidden controls take a number
// too, and each corner is checked against the other's digit.
TEST_F(SurimpressionEspionTest, ModeZeroWritesEachWindowedChildsTabOrderInItsTopRightCorner) {
  FStructure.Cache->SetTabOrder(0);
  DessinerSurimpression(*FSurimpression, *FStructure.Panneau, kModeFilsDirects);
  const TPoint origine = FStructure.Panneau->ClientToScreen({0, 0});
  const int32_t chiffre = FSurimpression->GetBitmap().GetCanvas()->TextWidth(u"0");
  // The text starts one digit before the right edge. With the panel 5 pixels into the overlay, a
  // control at 20 of width 75 and a digit 6 wide, that is 5 + 20 + 75 - 6 = 94. This holds for
  // one-digit orders only.
  const auto coin = [&](const TControl& AControle) {
    return TPoint{origine.X - FSurimpression->GetLeft() + AControle.GetLeft() +
                      AControle.GetWidth() - chiffre,
                  origine.Y - FSurimpression->GetTop() + AControle.GetTop()};
  };
  EXPECT_TRUE(TexteEcrit(coin(*FStructure.Cache), u"0"));
  EXPECT_FALSE(TexteEcrit(coin(*FStructure.Cache), u"1"));
  EXPECT_TRUE(TexteEcrit(coin(*FStructure.Bouton), u"1"));
  EXPECT_FALSE(TexteEcrit(coin(*FStructure.Bouton), u"0"));
}

TEST_F(SurimpressionEspionTest, AHiddenControlIsOrangeInTheBoxModesAndSkyBlueAmongItsLikes) {
  struct Cas {
    int32_t Mode;
    TColor Couleur;
  };
  const Cas cas[] = {{kModeFilsDirects, kCouleurSurimpressionMasquee},
                     {kModeMargesPadding, kCouleurSurimpressionMasquee},
                     {kModeZoneCliente, kCouleurSurimpressionMasquee},
                     {kModeIdentiquesConteneur, clSkyBlue},
                     {kModeIdentiquesArbre, clSkyBlue}};
  for (const Cas& c : cas) {
    DessinerSurimpression(*FSurimpression, *FStructure.DansCache, c.Mode);
    EXPECT_EQ(FSurimpression->GetCouleur(), c.Couleur) << c.Mode;
    // Three pixels from the right edge at mid-height, a point clear of the count that the modes
    // for like controls write in the top left corner.
    EXPECT_EQ(FSurimpression->GetBitmap().GetCanvas()->GetPixel(FSurimpression->GetWidth() - 3,
                                                                FSurimpression->GetHeight() / 2),
              c.Couleur)
        << c.Mode;
  }
}

TEST_F(SurimpressionEspionTest, ModeThreeFramesTheLikesOfTheNearestScrollingContainer) {
  DessinerSurimpression(*FSurimpression, *FStructure.Inactif, kModeIdentiquesConteneur);
  // The form's own buttons, not the one inside the panel.
  EXPECT_TRUE(BordBasEn(*FStructure.Inactif, clBlack));
  EXPECT_FALSE(BordBasEn(*FStructure.Bouton, clBlack));
  const TPoint coin = FStructure.Fiche->ClientToScreen({0, 0});
  EXPECT_EQ(FSurimpression->GetLeft(), coin.X - 30);  // Debordant sticks out 30 pixels left
  // As the button starts 30 pixels left of the form, 40 pixels along it is 10 pixels inside the
  // form, on the button's top edge.
  TPoint dedans = FStructure.Debordant->ClientToScreen({40, 0});
  EXPECT_EQ(PixelEcran(dedans), clBlack);
  // Debordant and Inactif, the form's own buttons.
  EXPECT_TRUE(TexteEcrit({0, 0}, u"2 TKzButton trouvé(s)"));
  EXPECT_FALSE(TexteEcrit({0, 0}, u"3 TKzButton trouvé(s)"));
}

// The share is visible / (visible + invisible): 2 and 8 give 20% on red, 3 and 7 give 30% on
// orange, and 1 and 1 give a plain 50%. With no control at all the result is "." rather than a
// division by zero.
TEST_F(SurimpressionEspionTest, EfficiencyIsColouredUnderFiftyPercent) {
  struct Cas {
    int32_t Visibles, Invisibles;
    const char* Texte;
  };
  const Cas cas[] = {
      {2, 8, "<span style=\"font-weight: bold; background-color: red; color: white;\">20%</span>"},
      {3, 7,
       "<span style=\"font-weight: bold; background-color: orange; color: white;\">30%</span>"},
      {4, 6,
       "<span style=\"font-weight: bold; background-color: orange; color: white;\">40%</span>"},
      {1, 1, "50%"},
      {6, 4, "60%"},
      {0, 0, "."},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(EnUtf8(TexteEfficience(c.Visibles, c.Invisibles)), c.Texte)
        << c.Visibles << "/" << c.Invisibles;
}

// A count of zero leaves its cell empty, though the percentage is still written. The last row
// gives the number of classes, then the sums: 3 classes, 2 visible, 2 invisible, so 2 / 4 = 50%. A
// control with nothing inside it yields an empty string, not a table with headings alone.
TEST_F(SurimpressionEspionTest, EfficiencyTableCountsDescendantsByClassUnderHiddenParentsToo) {
  EXPECT_EQ(
      EnUtf8(TableEfficience(*FStructure.Panneau)),
      "<table border=\"1\" style=\"text-align: center;\"><tr><th>CLASS</th><th>VISIBLE</th>"
      "<th>INVISIBLE</th><th>EFFICACITE</th></tr>"
      "<tr><td style=\"text-align: left;\">TKzButton</td><td>1</td><td>1</td><td>50%</td></tr>"
      "<tr><td style=\"text-align: left;\">TKzLabel</td><td>1</td><td></td><td>100%</td></tr>"
      "<tr><td style=\"text-align: left;\">TPanel</td><td></td><td>1</td><td><span "
      "style=\"font-weight: bold; background-color: red; color: white;\">0%</span></td></tr>"
      "<tr><th>3</th><th>2</th><th>2</th><th>50%</th></tr></table>");
  EXPECT_EQ(TableEfficience(*FStructure.Bouton), u"");
  EXPECT_EQ(TableEfficience(*FStructure.SansNom), u"");
}

}  // namespace
