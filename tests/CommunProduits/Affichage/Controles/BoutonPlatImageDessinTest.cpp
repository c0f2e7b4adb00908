// The flat button's automatic size, picture rectangle, focus outline and readable caption.

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Gives the tests a shown form and a button without bounds, so that the button keeps its automatic
// size until a test sets one. A form at 100 is on the 96 dpi monitor, one at 2000 on the 144 dpi
// monitor.
class DispositionBoutonPlat : public TBoucleFichesEssai {
 protected:
  TForm* Fiche(int32_t AX) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(AX, 100, 400, 300);
    fiche->Show();
    return fiche;
  }
  TKzFlatBoutonImage* Bouton(TForm* AFiche) {
    auto* bouton = CreerComposant<TKzFlatBoutonImage>(AFiche);
    bouton->SetParent(AFiche);
    return bouton;
  }
};

TEST_F(DispositionBoutonPlat, LaTailleAutomatiqueSelonLaLegende) {
  TKzFlatBoutonImage* bouton = Bouton(Fiche(100));
  // A caption equal to the control's name counts as no caption, so the automatic size still
  // applies.
  bouton->SetName(u"BoutonChercher");
  bouton->SetCaption(u"BoutonChercher");
  EXPECT_FALSE(bouton->AUneLegende());
  EXPECT_TRUE(bouton->TailleAutoApplicable());

  bouton->SetCaption(u"Chercher");
  EXPECT_TRUE(bouton->AUneLegende());
  // With a caption, the automatic size needs two things: a single caption line and a layout to the
  // right, to the left or centred. Neither holds yet.
  EXPECT_FALSE(bouton->TailleAutoApplicable());
  bouton->SetCaptionLineCount(1);
  // One line is not enough while the caption keeps its default layout below the picture.
  EXPECT_FALSE(bouton->TailleAutoApplicable());
  for (const TypeFlatTextLayout disposition : {ftlRight, ftlLeft, ftlCenter}) {
    bouton->SetCaptionLayout(disposition);
    EXPECT_TRUE(bouton->TailleAutoApplicable()) << disposition;
  }

  // Beside a glyph: margin, a picture twice its height, margin, caption, margin; the margin a
  // tenth of the text's height.
  bouton->SetCaptionLayout(ftlRight);
  bouton->SetGlyphe(C_icon_search, clNone);
  const TSize zero = TKzRetaillageObjet::TailleTexteSelonPolice(*bouton->GetFont(), u"0");
  // The division drops the remainder: a text 15 pixels high gives a margin of 1.
  const int32_t marge = zero.cy / 10;
  const int32_t legende =
      TKzRetaillageObjet::LargeurTexteSelonPolice(*bouton->GetFont(), u"Chercher");
  EXPECT_EQ(bouton->GetHeight(), 20);
  // The 40 is the picture's width, twice the height of 20.
  EXPECT_EQ(bouton->GetWidth(), marge + 40 + marge + legende + marge);

  // Rounded: the side facing the picture's outer edge takes a quarter of the height.
  bouton->SetFaceStyle(TKzFlatBoutonImage::fsRounded);
  bouton->SetAutosize(true);
  // Only the first margin changes: 20 / 4 = 5 pixels replace it, and the margins around the
  // caption stay.
  EXPECT_EQ(bouton->GetWidth(), 20 / 4 + 40 + marge + legende + marge);
}

TEST_F(DispositionBoutonPlat, UnGlypheSansLegendeFaitVingtPixelsA96Et30A144) {
  // The side follows the monitor's resolution: 20 * 144 / 96 = 30.
  for (const auto& [x, cote] : {std::pair{100, 20}, std::pair{2000, 30}}) {
    TKzFlatBoutonImage* bouton = Bouton(Fiche(x));
    bouton->SetGlyphe(C_icon_search, clNone);
    EXPECT_EQ(bouton->GetWidth(), cote) << x;
    EXPECT_EQ(bouton->GetHeight(), cote) << x;
    // Changing the glyph for the three dots must leave the width as it was.
    bouton->SetTroisPoints();
    EXPECT_EQ(bouton->GetWidth(), cote) << x;
  }
}

TEST_F(DispositionBoutonPlat, UnPngAvecLegendePrendLaHauteurLaPlusGrandePlusLesMarges) {
  TKzFlatBoutonImage* bouton = Bouton(Fiche(100));
  bouton->SetCaption(u"Six");
  bouton->SetCaptionLayout(ftlRight);
  bouton->SetCaptionLineCount(1);
  bouton->SetImageRessource(u"EtatsSix");
  const int32_t legende = TKzRetaillageObjet::LargeurTexteSelonPolice(*bouton->GetFont(), u"Six");
  const int32_t hauteurTexte =
      TKzRetaillageObjet::TailleTexteSelonPolice(*bouton->GetFont(), u"Six").cy;
  // The margin is 3 pixels here, whatever the font: before the picture, between picture and
  // caption, and after the caption. The picture takes 16.
  EXPECT_EQ(bouton->GetWidth(), 3 + 16 + 3 + legende + 3);
  // The taller of text and picture sets the height, with 3 pixels above and 3 below. A text 13
  // pixels high would give 16 + 6 = 22.
  EXPECT_EQ(bouton->GetHeight(), std::max(hauteurTexte, 16) + 6);
  const TRect image = bouton->RectImage();
  EXPECT_EQ(image.Left, 3);
  EXPECT_EQ(image.Height(), 16);
}

TEST_F(DispositionBoutonPlat, LeCadreDeFocusPasseParLesPointsChanfreines) {
  TForm* fiche = Fiche(100);
  TKzFlatBoutonImage* bouton = Bouton(fiche);
  bouton->SetTroisPoints();
  bouton->SetBounds(10, 10, 30, 30);
  // The outline is drawn only for the focused button, so the focus must be taken before painting.
  bouton->SetFocus();
  TBitmap image;
  image.SetSize(30, 30);
  bouton->PaintTo(image.GetCanvas(), 0, 0);
  TCanvas& canevas = *image.GetCanvas();
  // The middles of the top and left edges carry the outline's colour. The corner does not, because
  // the outline cuts across it.
  EXPECT_EQ(canevas.GetPixel(15, 0), 0xE47501);
  EXPECT_EQ(canevas.GetPixel(0, 15), 0xE47501);
  EXPECT_NE(canevas.GetPixel(0, 0), 0xE47501);
}

TEST_F(DispositionBoutonPlat, PendantUneCommandeLeBoutonEstDessineEnfonce) {
  TKzFlatBoutonImage* bouton = Bouton(Fiche(100));
  bouton->SetGlyphe(C_icon_search, clNone);
  // Paints the button afresh and reads one pixel near its left edge at mid-height, where the
  // background shows beside the glyph.
  const auto fond = [&] {
    TBitmap image;
    image.SetSize(bouton->GetWidth(), bouton->GetHeight());
    bouton->PaintTo(image.GetCanvas(), 0, 0);
    return image.GetCanvas()->GetPixel(3, bouton->GetHeight() / 2);
  };
  const TColor auRepos = fond();
  bouton->DebutCommande();
  EXPECT_EQ(fond(), GetCouleurFondEtat(FBITI_Down));
  // Guards the check above: if the resting and pressed backgrounds were the same colour, it would
  // prove nothing.
  EXPECT_NE(auRepos, GetCouleurFondEtat(FBITI_Down));
  // The command changes the painting only; the state reported stays normal, so code that reads
  // GetEtatImage does not see a press.
  EXPECT_EQ(bouton->GetEtatImage(), FBITI_Normal);
  bouton->FinCommande();
  EXPECT_EQ(fond(), auRepos);
}

// The dark theme's light caption colour would vanish on a light rounded face: the caption and the
// dots take a colour that reads on it, at rest and hovered.
TEST_F(DispositionBoutonPlat, SurUneFaceArrondieClaireLaLegendeSeLitEnThemeSombre) {
  // Set up before the form, so that the buttons are created and painted under the dark theme.
  const TThemeEssai sombre(true);
  TForm* fiche = Fiche(100);
  for (const auto style : {TKzFlatBoutonImage::fsRoundRect, TKzFlatBoutonImage::fsRounded}) {
    for (const bool survol : {false, true}) {
      // A new button for each combination, so that a hover from the previous turn cannot carry
      // over.
      TKzFlatBoutonImage* bouton = Bouton(fiche);
      bouton->SetTroisPoints();
      bouton->SetFaceColor(0xF5D9B0);
      bouton->SetFaceStyle(style);
      bouton->SetCaptionLayout(ftlRight);
      bouton->SetCaptionLineCount(1);
      bouton->SetCaption(u"Légende");
      if (survol) bouton->Perform(CM_MOUSEENTER);
      TBitmap image;
      image.SetSize(bouton->GetWidth(), bouton->GetHeight());
      // Painting comes before the check because it is what leaves the caption's colour in the
      // canvas font.
      bouton->PaintTo(image.GetCanvas(), 0, 0);
      // The colour the caption was just drawn with.
      EXPECT_GE(RapportDeContraste(bouton->GetCanvas()->GetFont()->GetColor(), 0xF5D9B0), 3)
          << "style " << static_cast<int>(style) << ", hovered " << survol;
    }
  }
}

}  // namespace
