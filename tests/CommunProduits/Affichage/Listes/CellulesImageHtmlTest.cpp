// Picture, glyph, shape, check-box and HTML cells on a bitmap: the element layout as a table,
// the check-box pictures through the image cache, what an export captures, the HTML cells'
// backgrounds, row heights and marked texts, and a grab of one row of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/JournalPeinture.h"

namespace {

using E = TQovDrawState;
// Preparer floods the bitmap with this colour before a drawing, so a pixel still showing it inside
// a cell is one the painter left untouched.
constexpr TColor kTemoin = 0x00FF00;

// Gives each test a grid whose painting goes to a bitmap in memory, where pixels can be read back.
// The grid receives the addresses of the host, the journal and the bitmap's canvas, so these are
// members that outlive its use.
class CellulesImageHtml : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->TracePeinture = &FJournal;
    Preparer(420, 240);
  }
  void TearDown() override {
    // The grid lets go of the bitmap's canvas before the application's components are destroyed.
    FGrille->SetCanvasDessin(nullptr);
    Application()->DestroyComponents();
  }
  // The grid holds a pointer to the bitmap's canvas, so it is detached while the bitmap is
  // prepared again. The grid's font is then copied, so that texts are measured at that grid's size
  // and density. Call it again after replacing FGrille, since a new grid has not been given this
  // canvas.
  void Preparer(int32_t ALargeur, int32_t AHauteur) {
    FGrille->SetCanvasDessin(nullptr);
    PreparerBitmap(FBitmap, ALargeur, AHauteur, kTemoin);
    Canvas().GetFont()->Assign(*FGrille->GetFont());
    FGrille->SetCanvasDessin(&Canvas());
  }
  TCanvas& Canvas() { return *FBitmap.GetCanvas(); }
  TProceduresPeinture& P() { return FGrille->GetProceduresPeinture(); }
  // Looks for an exact match, so a pixel blended by smoothing does not count. The right and bottom
  // edges are excluded, and an empty rectangle gives false.
  bool Contient(const TRect& ARect, TColor ACouleur) {
    for (int32_t y = ARect.Top; y < ARect.Bottom; ++y)
      for (int32_t x = ARect.Left; x < ARect.Right; ++x)
        if (FBitmap.GetCanvas()->GetPixel(x, y) == ACouleur) return true;
    return false;
  }
  // The hint text set here is the one the export test and the hint test expect to get back.
  TypeInfoChar Glyphe(TColor ACouleur = clNone) {
    TypeInfoChar glyphe;
    glyphe.FCodeChar = 0xF040;
    glyphe.FontColor = ACouleur;
    glyphe.BkgColor = clNone;
    glyphe.HintPlimFont = u"Modifier";
    return glyphe;
  }

  THoteListeEssai FHote;
  TJournalPeinture FJournal;
  // Not deleted by the fixture. Some tests point it at a second grid, and P() and Preparer then
  // follow that one.
  TVeskListe* FGrille = nullptr;
  // Records the names of the pictures requested, in order, so a test can tell which resource was
  // used and not just that something was drawn.
  TCacheRessourcesEnregistre FCache;
  TBitmap FBitmap;
};

TEST_F(CellulesImageHtml, APictureTwiceTheRowHeightIsDrawnAtHalfWidthAndFullHeight) {
  TBitmap source;
  // The picture is 44 high for a row of 22. It is expected at height 20, so its width becomes 16 *
  // 20 / 44, about 7.3, which the tolerance of 1 around 8 accepts.
  PreparerBitmap(source, 16, 44, clBlue);
  TKzPngImage image;
  image.Assign(source);
  TypeRectsCellule rects;
  P().DessinerCelluleElement(*FGrille, rects, {10, 10, 110, 32}, &image, nullptr, nullptr,
                             taLeftJustify, taVerticalCenter, {}, u"", taLeftJustify, 0, clNone,
                             bsSolid, true);
  EXPECT_EQ(rects.RectElement.Height(), 20);
  EXPECT_NEAR(rects.RectElement.Width(), 8, 1);
  EXPECT_TRUE(Contient(rects.RectElement, clBlue));
}

// Element layout at both densities: which comes first, the scaled margin and gap (once), and
// whether the cell was too narrow.
TEST_F(CellulesImageHtml, TheElementLayoutAsATableOfCases) {
  struct TCas {
    TAlignment Element;
    TAlignment Texte;
    int32_t Largeur;
    bool ElementDabord;
    bool TropEtroit;
  };
  // A centred element goes to the side the text leaves free: before a right-aligned text, after a
  // left-aligned one. When both are centred, the text comes first.
  const TCas cas[] = {
      {taLeftJustify, taLeftJustify, 300, true, false},
      {taRightJustify, taLeftJustify, 300, false, false},
      {taCenter, taRightJustify, 300, true, false},
      {taCenter, taLeftJustify, 300, false, false},
      {taCenter, taCenter, 300, false, false},
      {taLeftJustify, taLeftJustify, 40, true, true},
  };
  const TypeInfoChar glyphe = Glyphe();
  for (const int32_t dpi : {96, 144}) {
    // The first argument chooses the screen: 100 gives a grid at 96 dpi and 2000 one at 144, which
    // the grab test asserts.
    FGrille = GrilleSurFiche(dpi == 96 ? 100 : 2000, &FHote);
    Preparer(420, 240);
    // At 144 dpi the margin of 4 becomes 6 and the gap of 2 becomes 3. Scaling twice would give a
    // margin of 9, which the exact comparison below rejects.
    const int32_t marge = ValeurSelonDPI(4, dpi);
    const int32_t ecart = ValeurSelonDPI(2, dpi);
    for (const TCas& c : cas) {
      const TRect cellule{10, 10, 10 + c.Largeur, 10 + ValeurSelonDPI(22, dpi)};
      TypeRectsCellule rects;
      P().DessinerCelluleElement(*FGrille, rects, cellule, nullptr, &glyphe, nullptr, c.Element,
                                 taVerticalCenter, {}, u"Texte", c.Texte, 0, clNone, bsSolid, true);
      const std::string nom = std::to_string(dpi) + ":" + std::to_string(c.Element) + "/" +
                              std::to_string(c.Texte) + "/" + std::to_string(c.Largeur);
      EXPECT_EQ(rects.TropEtroit, c.TropEtroit) << nom;
      EXPECT_EQ(rects.RectElement.Left < rects.RectTexte.Left, c.ElementDabord) << nom;
      EXPECT_GE(rects.RectElement.Left, cellule.Left) << nom;
      // In a cell that is too narrow the element may take at most two thirds of the width, so 26
      // pixels out of 40.
      if (c.TropEtroit) EXPECT_LE(rects.RectElement.Width(), 2 * c.Largeur / 3) << nom;
      if (c.Element == taLeftJustify && !c.TropEtroit) {
        EXPECT_EQ(rects.RectElement.Left, cellule.Left + marge) << nom;
        EXPECT_GE(rects.RectTexte.Left, rects.RectElement.Right + ecart) << nom;
      }
      if (c.Element == taRightJustify)
        EXPECT_LE(rects.RectElement.Right, cellule.Right - marge) << nom;
    }
  }
}

// A title narrower than its text and element takes its short text, then wraps, then shows the
// element alone, centred.
TEST_F(CellulesImageHtml, ANarrowTitleFallsBackToItsShortTextThenWrapsThenDropsItsText) {
  const TypeInfoChar glyphe = Glyphe();
  // The long text stays the same in each call. Only the box and the short text vary, and they
  // decide which fallback is taken.
  const auto titre = [&](int32_t ALargeur, int32_t AHauteur, StringView ACourt) {
    TypeRectsCellule rects;
    P().DessinerTitreElement(*FGrille, rects, {10, 10, 10 + ALargeur, 10 + AHauteur}, nullptr,
                             &glyphe, nullptr, ptpLeftPicCenterTxt, u"Nombre d'élèves inscrits",
                             ACourt);
    return rects;
  };
  const TypeRectsCellule large = titre(300, 22, u"Nb");
  EXPECT_FALSE(large.TropEtroit);
  EXPECT_FALSE(large.TexteSurPlusieursLignes);
  // TropEtroit says that the full text did not fit. It is therefore set even though the short text
  // leaves a readable title.
  const TypeRectsCellule court = titre(100, 22, u"Nb");
  EXPECT_TRUE(court.TropEtroit);
  EXPECT_FALSE(court.TexteSurPlusieursLignes);
  EXPECT_GT(court.RectTexte.Width(), 0);
  // With no short text to fall back on and a height of 60, the long text has both the reason and
  // the room to wrap.
  const TypeRectsCellule enLignes = titre(100, 60, u"");
  EXPECT_TRUE(enLignes.TexteSurPlusieursLignes);
  const TypeRectsCellule seul = titre(30, 22, u"Nb");
  EXPECT_EQ(seul.RectTexte.Width(), 0);
  // The box runs from 10 to 40, so an element shown alone is centred on 25.
  EXPECT_NEAR((seul.RectElement.Left + seul.RectElement.Right) / 2, 25, 1);
}

TEST_F(CellulesImageHtml, CheckBoxesComeFromTheImageCacheInTheFirstLine) {
  const TRect ligneTriple{10, 10, 60, 10 + 3 * 22};
  // The state without a check box gives an empty rectangle and does not even ask the cache for a
  // picture.
  EXPECT_EQ(P().DrawStdCoche(*FGrille, ligneTriple, csPasDeCoche, false).Width(), 0);
  EXPECT_TRUE(FCache.Cache->Noms.empty());
  const TRect r = P().DrawStdCoche(*FGrille, ligneTriple, csCocheVerteAvecCadre, false);
  // The row is three lines high, from 10 to 76, but the box must end above 32, within the first
  // line. A title's box is instead centred on the full height, around 43.
  EXPECT_LT(r.Bottom, ligneTriple.Top + 22);
  EXPECT_GT(r.Width(), 0);
  P().DrawStdCoche(*FGrille, ligneTriple, csCocheVideInactiveAvecCadre, true);
  const TRect titre = P().DrawStdCocheTitle(*FGrille, ligneTriple, csCocheGriseAvecCadre);
  EXPECT_NEAR(titre.Top + titre.Height() / 2, ligneTriple.Top + ligneTriple.Height() / 2, 1);
  // Three requests are expected, in call order. The last argument of the second call asked for the
  // small picture, hence the suffix on its name.
  EXPECT_EQ(FCache.Cache->Noms,
            (std::vector<String>{u"CocheVerteAvecCadre", u"CocheInactiveAvecCadrePetit",
                                 u"CocheGriseAvecCadre"}));
  // Every name of the table is a resource of the program: none falls back to the red square.
  for (int32_t coche = csCocheVerteAvecCadre; coche <= csCocheVideInactiveAvecCadre; ++coche)
    for (const bool petite : {false, true}) {
      // The loop walks the enumeration by integer value, so a state inserted between the two
      // bounds is tested as well and needs both pictures, 16 and 11 pixels wide.
      TKzPngImage* image = TProceduresPeinture::GetImageCoche(TypeCocheSelec(coche), petite);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->GetWidth(), petite ? 11 : 16) << coche;
    }
}

TEST_F(CellulesImageHtml, AnExportCapturesTheGlyphsHintAndTheShapesText) {
  const TypeInfoChar glyphe = Glyphe();
  TShapeInfos forme;
  forme.FShape = csRoundRect;
  forme.FText = u"AB";
  forme.FHint = u"Forme";
  // Lends the grid a capture for a single drawing. The bitmap's canvas is put back before the
  // capture goes out of scope, otherwise the grid would keep a pointer to a destroyed canvas.
  const auto exporter = [&](const TypeInfoChar* AGlyphe, const TShapeInfos* AForme) {
    TCanvasExportCSV capture(Canvas(), 4, 2, meCSV);
    FGrille->SetCanvasDessin(&capture);
    TypeRectsCellule rects;
    P().DessinerCelluleElement(*FGrille, rects, {0, 0, 100, 22}, nullptr, AGlyphe, AForme,
                               taLeftJustify, taVerticalCenter, {}, u"", taLeftJustify, 0, clNone,
                               bsSolid, true);
    FGrille->SetCanvasDessin(&Canvas());
    return EnUtf8(capture.GetTexte());
  };
  EXPECT_EQ(exporter(&glyphe, nullptr), "Modifier");
  EXPECT_EQ(exporter(nullptr, &forme), "AB");
  // The shape's own text has priority. Its hint is exported only once that text is empty.
  forme.FText.clear();
  EXPECT_EQ(exporter(nullptr, &forme), "Forme");
}

TEST_F(CellulesImageHtml, AGlyphOnADarkBackgroundIsOutlinedWhite) {
  const TRect cellule{10, 10, 40, 32};
  // The glyph is nearly black on black, so any pure white pixel found in the cell can only come
  // from an outline.
  Remplir(Canvas(), cellule, clBlack);
  P().DrawPlimFontType(*FGrille, cellule, Glyphe(0x202020), {}, taCenter, taVerticalCenter,
                       clBlack);
  EXPECT_TRUE(Contient(cellule, clWhite));
  // The glyph registered its hint over its square.
  ASSERT_FALSE(FGrille->GetHintsCellules().empty());
  EXPECT_EQ(FGrille->GetHintsCellules().back().Texte, u"Modifier");
}

TEST_F(CellulesImageHtml, AnEmptyHtmlTextOnlyFillsTheBackground) {
  const TRect cellule{10, 10, 110, 32};
  // The call returns the whole cell, and no pixel of the flood colour may remain in it, so an
  // empty text still covers its background.
  EXPECT_EQ(P().DrawStdHTML(*FGrille, cellule, u"", {}, false), cellule);
  EXPECT_FALSE(Contient(cellule, kTemoin));
}

TEST_F(CellulesImageHtml, RowHeightsAddOneMarginForOneLineAndTwoForMore) {
  FGrille->SetPoliceStandard();
  const int32_t ligne = Canvas().TextHeight(u"0");
  const int32_t marge = FGrille->MargeCelluleZoomee();
  // With a line of 14 and a margin of 4, one line gives 18 and two lines give 28 + 8 = 36.
  EXPECT_EQ(P().AjouterMargesHauteur(*FGrille, ligne), ligne + marge);
  EXPECT_EQ(P().AjouterMargesHauteur(*FGrille, 2 * ligne), 2 * ligne + 2 * marge);
  // Against the engine's own measure at three widths.
  const String texte = u"<div>Un texte assez long pour passer sur plusieurs lignes.</div>";
  for (const int32_t largeur : {80, 160, 400}) {
    THtmlDocument document;
    document.Reglages().DocMargin = 0;
    document.Reglages().LineSpacing = TContexteHtml::lsTiny;
    const TFont& police = *Canvas().GetFont();
    document.SetDefaultFont(police.GetName(), police.GetSize(), police.GetStyle());
    document.SetHTMLString(texte);
    document.PrepareDocument();
    THtmlDocument::TypeDrawErrors erreurs = 0;
    // The expected height comes from laying out the same text in the cell's width less one margin
    // on each side. The height of 65535 keeps the box from limiting the text.
    const int32_t mesure = document
                               .Draw(Canvas(), {0, 0, largeur - 2 * marge, 65535},
                                     THtmlDocument::Option(THtmlDocument::doCalcSize) |
                                         THtmlDocument::Option(THtmlDocument::doForceFontSize) |
                                         THtmlDocument::Option(THtmlDocument::doCompactMode),
                                     erreurs)
                               .Height();
    // The default row height is a floor, so a text that fits on one line in the widest cell cannot
    // give a lower row.
    EXPECT_EQ(P().HauteurLigneHtml(*FGrille, largeur, texte),
              std::max(P().AjouterMargesHauteur(*FGrille, mesure), FGrille->GetDefaultRowHeight()))
        << largeur;
  }
}

// Measured outside painting, on the grid's own window canvas, a text takes the grid's font and
// dpi, whatever that canvas's font was left at.
TEST_F(CellulesImageHtml, RowHeightsMeasuredOutsidePaintingFollowTheGridsDpi) {
  const String html = u"<div>Un texte assez long pour passer sur plusieurs lignes.</div>";
  const String texte = u"Un texte assez long pour passer sur plusieurs lignes.";
  const int32_t html96 = P().HauteurLigneHtml(*FGrille, 120, html);
  const int32_t texte96 = P().HauteurLigneTexte(*FGrille, 120, texte, 0);
  // Without a drawing canvas the grid falls back on its own, whose font is then set to another
  // density and another face. Heights equal to the earlier ones prove that neither leaks into the
  // measure.
  FGrille->SetCanvasDessin(nullptr);
  FGrille->GetCanvas()->GetFont()->SetPixelsPerInch(144);
  FGrille->GetCanvas()->GetFont()->SetName(u"Liberation Mono");
  EXPECT_EQ(P().HauteurLigneHtml(*FGrille, 120, html), html96);
  EXPECT_EQ(P().HauteurLigneTexte(*FGrille, 120, texte, 0), texte96);
}

TEST_F(CellulesImageHtml, ACachedDocumentIsNotLaidOutAgainAtEachPaint) {
  THtmlDocument document;
  document.SetHTMLString(u"<b>Gras</b> et normal");
  const TRect cellule{10, 10, 200, 32};
  P().DrawStdHTMLCache(*FGrille, cellule, &document, {}, nullptr, false);
  // Read after the first paint, so the parsing that paint needs is already counted. Any increase
  // during the next three paints would be repeated work.
  const int64_t analyse = document.Statistiques().PasAnalyse;
  for (int32_t i = 0; i < 3; ++i)
    P().DrawStdHTMLCache(*FGrille, cellule, &document, {}, nullptr, false);
  EXPECT_EQ(document.Statistiques().PasAnalyse, analyse);
  // Four paints of one document leave a single entry in the list.
  EXPECT_EQ(P().GetDocumentsHtmlDessines(), (std::vector<THtmlDocument*>{&document}));
}

TEST_F(CellulesImageHtml, ASelectedNodeAloneShowsTheSelectionAndGivesItsBackgroundBack) {
  THtmlDocument document;
  document.SetHTMLString(u"<span>Premier</span> <span>second</span>");
  document.PrepareDocument();
  // The second span, whose text inherits its background.
  THtmlContent* noeud = document.FlatChildNodes()[2];
  THtmlContent* texte = document.FlatChildNodes()[3];
  const TRect cellule{10, 10, 300, 32};
  const TColor selection = FGrille->CouleurEtat({E::gdSelected});
  P().DrawStdHTMLCache(*FGrille, cellule, &document, {E::gdSelected}, noeud, false);
  EXPECT_TRUE(Contient(cellule, selection));
  // A strip at the left edge, ahead of the second span, must stay free of the selection colour. It
  // would be filled if the whole cell were shown as selected.
  EXPECT_FALSE(Contient({cellule.Left, cellule.Top, cellule.Left + 4, cellule.Bottom}, selection));
  P().DrawStdHTMLCache(*FGrille, cellule, &document, {}, nullptr, false);
  EXPECT_FALSE(Contient(cellule, selection));
  // The document is kept between paints, so a background lent to the node for the selection must
  // be taken back. The text is checked too because it inherits that colour from its span.
  EXPECT_EQ(noeud->GetColorBack(), clNone);
  EXPECT_EQ(texte->GetColorBack(), clNone);
}

TEST_F(CellulesImageHtml, SearchedWordsAreHighlightedInsideHtmlCellsWithoutTheSelection) {
  const TRect cellule{10, 10, 300, 32};
  const TColor selection = FGrille->CouleurEtat({E::gdSelected});
  P().SetRecherche(u"second");
  // The cell is drawn in the selected state on purpose: the highlight must appear and the
  // selection colour must not.
  P().DrawStdHTML(*FGrille, cellule, u"<span>Premier</span> <span>second</span>", {E::gdSelected},
                  false);
  // The searched word stays set on the painter until it is changed. Clearing it does not affect
  // the pixels already on the bitmap, which are checked next.
  P().SetRecherche(u"");
  EXPECT_TRUE(Contient(cellule, kCouleurSurlignage));
  EXPECT_FALSE(Contient(cellule, selection));
}

TEST_F(CellulesImageHtml, MarkedTextsKeepTheirSizeAndDataTextsShowTheirCharacters) {
  const String marque = P().FormaterHtmlCellule(*FGrille, MarquerTexteHtml(u"<i>x</i>", 120),
                                                CouleursVides(), fsBold);
  int32_t taille = 0;
  const String html = ExtraireTexteHtml(marque, taille, 0);
  // The size given when the text was marked must survive the formatting and come back through the
  // output argument.
  EXPECT_EQ(taille, 120);
  EXPECT_NE(html.find(u"<i>x</i>"), String::npos);
  // An unmarked text is treated as plain, so its carriage return and line feed become an HTML line
  // break.
  EXPECT_NE(P().FormaterHtmlCellule(*FGrille, u"a\r\nb", CouleursVides(), 0).find(u"<br />"),
            String::npos);
  // A data value may happen to begin with the HTML marker. This variant escapes it where
  // FormaterHtmlCellule would honour it, so the value shows its own characters.
  const String donnee =
      P().FormaterHtmlCelluleDonnee(*FGrille, u"<veskohtml!><b>x</b>", CouleursVides(), 0);
  EXPECT_EQ(donnee.find(u"<b>x</b>"), String::npos);
  EXPECT_NE(donnee.find(u"&lt;veskohtml!&gt;"), String::npos);
}

// One row of each kind, light and dark, on both screens, for the eye.
TEST_F(CellulesImageHtml, GrabOfARowOfEachKind) {
  for (const int32_t dpi : {96, 144})
    for (const bool sombre : {false, true}) {
      // The second grid is created once, on the light pass at 144 dpi, and serves the dark pass
      // too. The first grid is detached beforehand because TearDown only reaches the grid FGrille
      // points to at the end.
      if (dpi == 144 && !sombre) {
        FGrille->SetCanvasDessin(nullptr);
        FGrille = GrilleSurFiche(2000, &FHote);
      }
      ASSERT_EQ(FGrille->GetDPI(), dpi);
      // Coordinates below are written for 96 dpi and scaled here, so one layout serves both
      // densities: R(4, 4, 134, 28) spans 6 to 201 across at 144.
      const auto v = [dpi](int32_t AValeur) { return ValeurSelonDPI(AValeur, dpi); };
      const auto R = [&](int32_t AGauche, int32_t AHaut, int32_t ADroite, int32_t ABas) {
        return TRect{v(AGauche), v(AHaut), v(ADroite), v(ABas)};
      };
      TThemeEssai theme(sombre);
      TVeskListe& g = *FGrille;
      g.AppliquerTableEtats(sombre);
      // Comes after any change of grid, so the bitmap takes the current grid's font. The lowest
      // row ends at 168 + 24 = 192, inside the height of 196.
      Preparer(v(420), v(196));
      TProceduresPeinture& p = P();
      const int32_t h = 24;
      TRect r = R(4, 4, 134, 4 + h);
      p.DrawPlimFontCell(g, r, Glyphe(), {}, taLeftJustify, taVerticalCenter, u"Glyphe",
                         taLeftJustify, 0, clNone, bsSolid);
      r = R(138, 4, 268, 4 + h);
      // A near-white glyph on the light background, a dark one on the dark background.
      TypeInfoChar blanc = Glyphe(sombre ? 0x603010 : clWhite);
      p.DrawPlimFontCell(g, r, blanc, {}, taCenter, taVerticalCenter, u"Blanc", taRightJustify, 0,
                         clNone, bsSolid);
      r = R(272, 4, 416, 4 + h);
      TShapeInfos forme;
      forme.FShape = csRoundRect;
      forme.FText = u"ABS";
      forme.Colors.FFontColor = clWhite;
      forme.Colors.FClientColor = 0x3060C0;
      forme.Colors.FBorderColor = 0x3060C0;
      p.DrawShapeCell(g, r, forme, {}, taRightJustify, taVerticalCenter, u"Forme", taLeftJustify, 0,
                      clNone, bsSolid);
      int32_t x = 4;
      // Each state takes two cells, large then small, placed every 32 pixels. The width of 420
      // holds 13 such cells, so six states in both sizes.
      for (int32_t coche = csCocheVerteAvecCadre; coche <= csCocheVideInactiveAvecCadre; ++coche)
        for (const bool petite : {false, true}) {
          const TRect c = R(x, 32, x + 30, 32 + h);
          // The check box covers only part of its cell, so the background is filled first;
          // otherwise the flood colour would show around it.
          p.FillStdCell(g, c, {});
          p.DrawStdCoche(g, c, TypeCocheSelec(coche), petite);
          x += 32;
        }
      // The rectangle is two rows high because the line break in the text needs a second line.
      p.DrawStdHTML(g, R(4, 60, 416, 60 + 2 * h),
                    p.FormaterHtmlCellule(
                        g, MarquerTexteHtml(u"Une cellule <b>HTML</b><br />sur deux lignes", 0),
                        CouleursVides(), 0),
                    {}, false);
      THtmlDocument document;
      document.SetHTMLString(u"<span>Un nœud</span> <span>sélectionné seul</span>");
      document.PrepareDocument();
      THtmlContent* noeud = document.FlatChildNodes()[2];
      p.DrawStdHTMLCache(g, R(4, 112, 416, 112 + h), &document, {E::gdSelected}, noeud, false);
      p.DrawPlimFontTitle(g, R(4, 140, 140, 140 + h), Glyphe(), ptpLeftPicCenterTxt,
                          u"Titre à gauche", u"T");
      p.DrawShapeTitle(g, R(144, 140, 280, 140 + h), forme, ptpCenterPicRightTxt, u"Forme centrée",
                       u"F");
      p.DrawPicTitle(g, R(284, 140, 416, 140 + h),
                     TProceduresPeinture::GetImageCoche(csCocheVerteAvecCadre, false),
                     ptpCenterPicLeftTxt, u"Coche", u"C");
      TKzPngImage* coche = TProceduresPeinture::GetImageCoche(csCocheVerteAvecCadre, false);
      p.DrawPicShadeCell(g, R(4, 168, 104, 168 + h), coche, taLeftJustify, taVerticalCenter, {},
                         u"Ombrée", taLeftJustify, 0);
      p.DrawPicCumul(g, R(108, 168, 208, 168 + h), coche, taLeftJustify, taVerticalCenter, {},
                     u"Cumul", 1, 3, taLeftJustify);
      // One fill serves the two drawings that follow, both placed inside this rectangle: a glyph
      // laid over a shape, then a shape carrying a text.
      p.FillStdCell(g, R(212, 168, 416, 168 + h), {});
      p.DrawShapePlimFont(g, R(212, 168, 312, 168 + h), Glyphe(clWhite), forme, taLeftJustify,
                          taVerticalCenter);
      p.DrawShapeText(g, R(316, 168, 416, 168 + h), u"EPS", csRoundRect, forme.Colors, pFin,
                      taRightJustify, taVerticalCenter);
      // Density and theme are both in the name, so the four passes write four distinct images, for
      // example cellules-elements-sombre-144.png.
      const std::string nom = std::string("cellules-elements-") + (sombre ? "sombre-" : "") +
                              std::to_string(dpi) + ".png";
      // Only the production of the image is checked here; its look is left to the reader.
      EXPECT_FALSE(Capturer(FBitmap, nom).empty());
      // Puts the light state table back, since the same grid may serve the next pass.
      g.AppliquerTableEtats(false);
    }
}

}  // namespace
