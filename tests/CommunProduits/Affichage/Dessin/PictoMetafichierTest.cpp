// Icon-font glyphs on a page recorded at the printer's resolution: replayed on a screen bitmap
// and exported to PDF as the preview and the PDF target do.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Plateforme/ExportPdf.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/PixelsDifferents.h"
#include "tests/Support/SortieCommande.h"

namespace {

constexpr int32_t kLargeur = 220;
constexpr int32_t kHauteur = 160;
constexpr TRect kCadreGrand{20, 20, 60, 60};
constexpr TRect kCadrePetit{130, 40, 154, 64};

// Two glyphs in 96-dpi units times AEchelle, one of a heading's size and one of a list's icon,
// above a line of text. Glyphs of 70 pixels and more drawn directly at 96 dpi take their ink a
// pixel off where the outline scaled from 600 dpi puts it (metrics rounded to whole pixels).
void DessinerPage(TCanvas& ACanvas, double AEchelle, int32_t AResolution) {
  const auto v = [AEchelle](int32_t AValeur) {
    return static_cast<int32_t>(std::lround(AValeur * AEchelle));
  };
  const auto u = [&v](const TRect& ARect) {
    return TRect{v(ARect.Left), v(ARect.Top), v(ARect.Right), v(ARect.Bottom)};
  };
  ACanvas.GetBrush()->SetColor(clWhite);
  ACanvas.FillRect(u({0, 0, kLargeur, kHauteur}));
  ACanvas.GetFont()->SetPixelsPerInch(AResolution);
  ACanvas.GetFont()->SetName(u"Liberation Sans");
  ACanvas.GetFont()->SetSize(10);
  ACanvas.GetFont()->SetColor(clBlack);
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.TextOut(v(20), v(120), u"Élève");
  DessinerPicto(ACanvas, u(kCadreGrand),
                TypeInfoChar::CreateBasic(C_icon_encouragement, clNavy, efsNormal, rNormal),
                taCenter, taVerticalCenter, clNone);
  DessinerPicto(
      ACanvas, u(kCadrePetit),
      TypeInfoChar::CreateBasic(C_icon_observation_attention_parents, clRed, efsNormal, rNormal),
      taCenter, taVerticalCenter, clNone);
}

struct TPictoMetafichier : ::testing::Test {
  TBitmap Direct;
  TMetafile Page;

  TPictoMetafichier() {
    PreparerBitmap(Direct, kLargeur, kHauteur, clWhite);
    DessinerPage(*Direct.GetCanvas(), 1, 96);
    Page.SetSize(kLargeur * 600 / 96, kHauteur * 600 / 96);
    TMetafileCanvas canvas(Page);
    DessinerPage(canvas, 600.0 / 96, 600);
  }

  // The glyphs' ink inside their frames on ABitmap, one frame after the other.
  static TRect EncreDansCadre(TBitmap& ABitmap, const TRect& ACadre) {
    TBitmap cadre;
    PreparerBitmap(cadre, ACadre.Width(), ACadre.Height(), clWhite);
    cadre.GetCanvas()->CopyRect({0, 0, ACadre.Width(), ACadre.Height()}, ABitmap.GetCanvas(),
                                ACadre);
    return BornesEncre(cadre, clWhite);
  }
};

TEST_F(TPictoMetafichier, GlyphsRecordedAt600DpiReplayOnA96DpiBitmapAsDrawnDirectly) {
  TBitmap rejoue;
  PreparerBitmap(rejoue, kLargeur, kHauteur, clWhite);
  Page.StretchDraw(*rejoue.GetCanvas(), {0, 0, kLargeur, kHauteur});
  Capturer(Direct, "picto-metafichier-direct-96.png");
  Capturer(rejoue, "picto-metafichier-600-sur-96.png");
  for (const TRect& cadre : {kCadreGrand, kCadrePetit})
    EXPECT_GT(EncreDansCadre(rejoue, cadre).Width(), cadre.Width() / 2);
  // The tolerance of the layer's own record and replay at these two resolutions.
  EXPECT_LT(PixelsDifferents(Direct, rejoue, 48, 1), 80);
}

TEST_F(TPictoMetafichier, ExportedToPdfTheIconFontIsEmbeddedAndItsGlyphsShow) {
  const std::filesystem::path dossier = DossierCaptures() / "picto-pdf";
  std::filesystem::create_directories(dossier);
  const std::filesystem::path chemin = dossier / "picto.pdf";
  TPdfExport pdf;
  pdf.SetFilename(String(chemin.u16string()));
  pdf.BeginDoc();
  pdf.StartPage({kLargeur * 72 / 96, kHauteur * 72 / 96}, 600);
  pdf.DrawMetafile(Page);
  pdf.EndDoc();

  const std::string polices = SortieCommande("pdffonts '" + chemin.string() + "' 2>&1");
  EXPECT_NE(polices.find("Plim-Font"), std::string::npos) << polices;
  EXPECT_EQ(polices.find("Type 3"), std::string::npos) << polices;

  const std::string racine = (dossier / "picto").string();
  SortieCommande("pdftoppm -r 96 -png -singlefile '" + chemin.string() + "' '" + racine + "'");
  TBitmap rendu;
  rendu.LoadFromFile(String(std::filesystem::path(racine + ".png").u16string()));
  ASSERT_EQ(rendu.GetWidth(), kLargeur);
  ASSERT_EQ(rendu.GetHeight(), kHauteur);
  // Another rasteriser: the glyphs' ink where the direct drawing puts it, give or take a pixel.
  for (const TRect& cadre : {kCadreGrand, kCadrePetit}) {
    const TRect attendu = EncreDansCadre(Direct, cadre), obtenu = EncreDansCadre(rendu, cadre);
    EXPECT_NEAR(obtenu.Left, attendu.Left, 1);
    EXPECT_NEAR(obtenu.Top, attendu.Top, 1);
    EXPECT_NEAR(obtenu.Right, attendu.Right, 1);
    EXPECT_NEAR(obtenu.Bottom, attendu.Bottom, 1);
  }
}

}  // namespace
