/*
 * Tests the glyph image control on a real, shown form: placement of the glyph, scaling, disabled
 * colour, frame and capture of the whole form. The fixture creates the form and a 40x20 image,
 * then lets messages run so that both are shown. The tests change a property and read the image's
 * own buffer straight away, with no message round between; only the capture of the form needs
 * Tourner again.
 */
#include "CommunProduits/Affichage/Dessin/ImagePlimFont.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// A glyph image of 40x20 beside a drawing zone on a shown form.
class ImagePlimFont : public TBoucleFichesEssai {
 protected:
  // White behind black gives BornesEncre and ACouleur two known colours to tell apart.
  ImagePlimFont() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(20, 20, 200, 100);
    FImage = CreerComposant<TKzPlimFontImage>(FFiche);
    FImage->SetParent(FFiche);
    FImage->SetBounds(10, 10, 40, 20);
    FImage->SetColor(clWhite);
    FImage->GetFont()->SetColor(clBlack);
    FFiche->Show();
    Tourner();
  }
  void Tourner() {
    // A fixed number of rounds lets messages that post others be handled, without the risk of
    // waiting for ever.
    for (int i = 0; i < 20; ++i) Application()->ProcessMessages();
  }
  // Whether a pixel of the drawing has exactly that colour.
  bool ACouleur(TColor ACouleur) {
    // Reads the control's buffer, not the screen, so windows lying over the form have no effect.
    TCanvas& canvas = *FImage->GetTampon()->GetCanvas();
    for (int y = 0; y < FImage->GetHeight(); ++y)
      for (int x = 0; x < FImage->GetWidth(); ++x)
        if (canvas.GetPixel(x, y) == ACouleur) return true;
    return false;
  }

  TForm* FFiche = nullptr;
  TKzPlimFontImage* FImage = nullptr;
};

TEST_F(ImagePlimFont, ShowsTheBugCentredInASquare) {
  EXPECT_EQ(FImage->GetInfoChar().FCodeChar, C_icon_bug);
  // The square takes the height, 20, and is centred in the width: (40 - 20) / 2 = 10.
  EXPECT_EQ(FImage->RectGlyphe(), (TRect{10, 0, 30, 20}));
  const TRect encre = BornesEncre(*FImage->GetTampon(), clWhite);
  EXPECT_FALSE(IsRectEmpty(encre));
  EXPECT_GE(encre.Left, 10);
  EXPECT_LE(encre.Right, 30);

  FImage->SetGlyphSize(12);
  FImage->SetVerticalAlignment(taAlignBottom);
  // A size of 12 gives (40 - 12) / 2 = 14 on the left and, aligned to the bottom, 20 - 12 = 8 at
  // the top.
  EXPECT_EQ(FImage->RectGlyphe(), (TRect{14, 8, 26, 20}));
  EXPECT_LE(BornesEncre(*FImage->GetTampon(), clWhite).Right, 26);
}

TEST_F(ImagePlimFont, ScalingScalesAGivenGlyphSizeOnly) {
  FImage->ChangeScale(144, 96);
  // A size of 0 means that the glyph follows the control, so there is nothing to scale; the 16 set
  // below becomes 16 * 144 / 96 = 24.
  EXPECT_EQ(FImage->GetGlyphSize(), 0);
  FImage->SetGlyphSize(16);
  FImage->ChangeScale(144, 96);
  EXPECT_EQ(FImage->GetGlyphSize(), 24);
}

TEST_F(ImagePlimFont, DisabledDrawsInTheDisabledColourWithoutChangingItsDescriptor) {
  // With clNone the glyph takes the font's colour, black here.
  FImage->SetCodeEtCouleur(C_icon_lock, clNone);
  // A copy, so that the comparison after disabling is made with the former values. Black must be
  // present beforehand, or its later absence would prove nothing.
  const TypeInfoChar avant = FImage->GetInfoChar();
  ASSERT_TRUE(ACouleur(clBlack));
  FImage->SetEnabled(false);
  EXPECT_TRUE(ACouleur(GetCouleurIcone(false)));
  EXPECT_FALSE(ACouleur(clBlack));
  EXPECT_TRUE(FImage->GetInfoChar() == avant);
  EXPECT_EQ(FImage->GetInfoChar().PictoState, efsNormal);
  FImage->SetEnabled(true);
  EXPECT_TRUE(ACouleur(clBlack));
  EXPECT_FALSE(ACouleur(GetCouleurIcone(false)));
}

TEST_F(ImagePlimFont, FramedOverTheThemeBackground) {
  FImage->SetEncadre(true);
  TCanvas& canvas = *FImage->GetTampon()->GetCanvas();
  EXPECT_EQ(canvas.GetPixel(0, 0), GetCouleurTrait());
  // This point lies inside the frame but outside the glyph's square, so it shows the plain
  // background.
  EXPECT_EQ(canvas.GetPixel(2, 2), GetCouleurFond());
}

TEST_F(ImagePlimFont, AFormWithADrawingZoneAndGlyphImagesIsGrabbed) {
  auto* zone = CreerComposant<TKzDrawingZone>(FFiche);
  zone->SetParent(FFiche);
  zone->SetBounds(60, 10, 120, 60);
  zone->OnCustomDraw = [](TKzDrawingZone*, TCanvas& ACanvas, TDrawContexts) {
    ACanvas.GetBrush()->SetColor(0xF0E0D0);
    ACanvas.FillRect({0, 0, 120, 60});
    ACanvas.TextOut(4, 4, u"Zone");
  };
  auto* grande = CreerComposant<TKzPlimFontImage>(FFiche);
  grande->SetParent(FFiche);
  grande->SetBounds(10, 40, 48, 48);
  grande->SetInfoChar(
      TypeInfoChar::CreateFull(C_icon_envelope, fsCheckAll, taAlignBottom, fcNone, efsNormal));
  grande->SetEncadre(true);
  // The new controls have to be painted before the form is captured.
  Tourner();
  const std::filesystem::path capture = DossierCaptures() / "fiche-glyphes.png";
  ASSERT_TRUE(EnregistrerCapturePng(*FFiche, String(capture.u16string())));
  // Only the presence of the file is checked; the picture itself is left for a person to look at.
  EXPECT_TRUE(std::filesystem::exists(capture));
}

}  // namespace
