/*
 * Draws check marks, radios, triangles, arrows, frames and translucent fills, then judges them by
 * pixels read back, by the pen, brush and font left on the canvas, or by polygons caught on a
 * recording canvas. Two contracts are kept apart: the shape routines give the caller's colours and
 * styles back, whereas DessinerCadreEtat and RemplirTranslucide leave theirs on the canvas for
 * what is drawn next. Bitmaps start from a known background so that ink can be told from paper.
 * The last test compares a complete sheet with a stored image at two resolutions.
 */
#include "CommunProduits/Affichage/Dessin/Marques.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "tests/CommunProduits/Affichage/Dessin/CanevasEnregistreur.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tools/affichage/planches-dessin.h"

namespace {

// The routines that save the tools give back the pen colour and style and the brush colour and
// style the caller had, whatever they draw with.
TEST(Marques, ToolsComeBackAsTheCallerHadThem) {
  // Each routine is wrapped with fixed arguments behind one signature, so the same check runs on
  // them all; the name is there to identify the failing one. The variants count, because a ticked
  // box, an empty one or a triangle without colours may use different tools.
  const std::pair<const char*, std::function<void(TCanvas&)>> routines[] = {
      {"radio",
       [](TCanvas& C) { DessinerRadioSimple(C, 2, 2, 12, TypeEtatControle::Creer(true, true)); }},
      {"radio cercles",
       [](TCanvas& C) {
         DessinerRadioCercles(C, 2, 2, 12, 3, ofRectangle, TypeEtatControle::Creer(true, false));
       }},
      {"case",
       [](TCanvas& C) {
         DessinerCaseSimple(C, 2, 2, 13, TypeEtatControle::Creer(true, true, true));
       }},
      {"case vide",
       [](TCanvas& C) { DessinerCaseSimple(C, 2, 2, 13, TypeEtatControle::Creer(false, true)); }},
      {"triangle", [](TCanvas& C) { DessinerTriangle(C, 2, 2, 7, kDirectionBas, clRed, clBlue); }},
      {"triangle coin",
       [](TCanvas& C) { DessinerTriangle(C, 2, 2, 7, kDirectionCoin, clNone, clNone); }},
      {"triangle aligne",
       [](TCanvas& C) {
         DessinerTriangleAligne(C, {0, 0, 20, 20}, 7, kDirectionHaut, taCenter, taVerticalCenter,
                                clRed, clBlue);
       }},
      {"fleche", [](TCanvas& C) { DessinerFleche(C, 2, 2, 11, kDirectionGauche, clRed, clBlue); }},
  };
  const std::pair<const char*, TypeTick> ticks[] = {{"square", tkSquare},
                                                    {"circle", tkCircle},
                                                    {"bar", tkBar},
                                                    {"line", tkLine},
                                                    {"arrow", tkArrow}};
  TBitmap bitmap;
  PreparerBitmap(bitmap, 30, 30, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  // Sets pen and brush to values that the routines are not asked to draw with, so one that
  // restored defaults instead of the saved state would be caught. The tools are set again for each
  // routine, which keeps one failure from spreading to the next.
  const auto verifier = [&](const char* ANom, const std::function<void(TCanvas&)>& ARoutine) {
    canvas.GetPen()->SetColor(0x123456);
    canvas.GetPen()->SetStyle(psDash);
    canvas.GetBrush()->SetColor(0x654321);
    canvas.GetBrush()->SetStyle(bsDiagCross);
    ARoutine(canvas);
    EXPECT_EQ(canvas.GetPen()->GetColor(), 0x123456) << ANom;
    EXPECT_EQ(canvas.GetPen()->GetStyle(), psDash) << ANom;
    EXPECT_EQ(canvas.GetBrush()->GetColor(), 0x654321) << ANom;
    EXPECT_EQ(canvas.GetBrush()->GetStyle(), bsDiagCross) << ANom;
  };
  for (const auto& [nom, routine] : routines) verifier(nom, routine);
  for (const auto& tick : ticks) {
    // The kind is copied by value into the lambda, which gives DrawTick the same signature as the
    // routines above.
    const TypeTick genre = tick.second;
    verifier(tick.first, [genre](TCanvas& C) { DrawTick(C, 2, 2, 9, genre, clRed, clBlue); });
  }

  // The pen width is not part of what comes back: a checked box leaves it at 1.
  canvas.GetPen()->SetWidth(3);
  DessinerCaseSimple(canvas, 2, 2, 13, TypeEtatControle::Creer(true, true));
  EXPECT_EQ(canvas.GetPen()->GetWidth(), 1);
}

TEST(Marques, StateFramesLeaveTheirColoursForTheCaller) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 30, 30, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  const TThemeEssai clair(false);
  // A marker colour: the first call has its second flag true and no frame colour, and must draw
  // the edge with the caller's pen and leave that pen as it was.
  canvas.GetPen()->SetColor(0x010203);
  DessinerCadreEtat(canvas, {0, 0, 30, 20}, FBITI_Click, true, true, clNone, clNone, clNone,
                    clNone);
  EXPECT_EQ(canvas.GetBrush()->GetColor(), 0x776E6B);
  EXPECT_EQ(canvas.GetPen()->GetColor(), 0x010203);
  EXPECT_EQ(canvas.GetFont()->GetColor(), clWhite);
  EXPECT_EQ(canvas.GetPixel(0, 0), clWhite) << "chamfered corner";
  // Two pixels along, the top edge has begun, while the corner itself still shows the white paper.
  EXPECT_EQ(canvas.GetPixel(2, 0), 0x010203);
  EXPECT_EQ(canvas.GetPixel(10, 10), 0x776E6B);

  // With the second flag false the same state gets a lighter face, 0xC5C5C5 instead of 0x776E6B,
  // and a black pen. Of the four colours at the end, the first goes to the brush, the third to the
  // font and the fourth to the pen, as this call and the next two show; clNone leaves the choice
  // to state and theme.
  DessinerCadreEtat(canvas, {0, 0, 30, 20}, FBITI_Click, true, false, clNone, clNone, clRed,
                    clNone);
  EXPECT_EQ(canvas.GetPen()->GetColor(), clBlack);
  EXPECT_EQ(canvas.GetBrush()->GetColor(), 0xC5C5C5);
  EXPECT_EQ(canvas.GetFont()->GetColor(), clRed);

  DessinerCadreEtat(canvas, {0, 0, 30, 20}, FBITI_Disabled, true, false, clNone, clNone, clNone,
                    clGreen);
  EXPECT_EQ(canvas.GetPen()->GetColor(), clGreen);
  EXPECT_EQ(canvas.GetBrush()->GetColor(), 0xF6F6F6);
  EXPECT_EQ(canvas.GetFont()->GetColor(), GetCouleurIcone(false));

  DessinerCadreEtat(canvas, {0, 0, 30, 20}, FBITI_Normal, false, false, clAqua, clNone, clNone,
                    clNone);
  EXPECT_EQ(canvas.GetBrush()->GetColor(), clAqua);
  EXPECT_EQ(canvas.GetFont()->GetColor(), GetCouleurIcone(true));
  EXPECT_EQ(canvas.GetPixel(0, 0), clAqua) << "no frame: the whole rectangle";

  // Built while the light theme object is still alive; C++ destroys locals in reverse order, so
  // the dark one goes first.
  const TThemeEssai sombre(true);
  // The getter and the frame must agree: the brush checked below holds this same face colour.
  EXPECT_EQ(GetCouleurFondEtat(FBITI_MouseOn), 0x776E6B);
  DessinerCadreEtat(canvas, {0, 0, 30, 20}, FBITI_MouseOn, true, false, clNone, clNone, clNone,
                    clNone);
  EXPECT_EQ(canvas.GetPen()->GetColor(), 0xE2E2E2);
  EXPECT_EQ(canvas.GetBrush()->GetColor(), 0x776E6B);
}

// The chamfered frame drawn in rectangles gives the polygon's pixels, and leaves the corners, at
// every size, moved by the viewport's origin and under a clip; the cases it cannot draw so (a
// styled or wide pen, a hatched brush, a small frame) are the polygon.
TEST(Marques, TheChamferedFrameGivesThePolygonsPixels) {
  // One combination of pen style, pen width and brush style, applied alike to both bitmaps.
  struct TCas {
    TPenStyle Style;
    int32_t Largeur;
    TBrushStyle Pinceau;
  };
  // A pen of width 0 draws one pixel wide in GDI, so it belongs with the plain cases and must
  // match like width 1.
  for (const TCas cas :
       {TCas{psSolid, 1, bsSolid}, TCas{psSolid, 0, bsSolid}, TCas{psDot, 1, bsSolid},
        TCas{psSolid, 2, bsSolid}, TCas{psSolid, 1, bsDiagCross}})
    for (int32_t largeur = 1; largeur <= 12; ++largeur)
      for (int32_t hauteur = 1; hauteur <= 9; ++hauteur) {
        TBitmap polygone, rectangles;
        // Both canvases get exactly the same state, so a differing pixel can come only from the
        // drawing call.
        for (TBitmap* bitmap : {&polygone, &rectangles}) {
          PreparerBitmap(*bitmap, 24, 20, clWhite);
          TCanvas& canvas = *bitmap->GetCanvas();
          SetViewportOrgEx(canvas.GetHandle(), 3, 2, nullptr);
          // The clip is given in logical coordinates and therefore follows the origin set just
          // before: columns 0 to 8 here are columns 3 to 11 of the bitmap. The frame starts at
          // column 1, so widths from 9 up are cut on the right.
          IntersectClipRect(canvas.GetHandle(), 0, 0, 9, 20);
          canvas.GetPen()->SetColor(clRed);
          canvas.GetPen()->SetStyle(cas.Style);
          canvas.GetPen()->SetWidth(cas.Largeur);
          canvas.GetBrush()->SetColor(clBlue);
          canvas.GetBrush()->SetStyle(cas.Pinceau);
        }
        // The right and bottom sides are exclusive. The largest frame, 12x9, ends at (13, 11), or
        // (16, 13) once the origin is added, which still fits the 24x20 bitmap.
        const TRect cadre{1, 2, 1 + largeur, 2 + hauteur};
        polygone.GetCanvas()->Polygon(PointsCadreChanfreine(cadre));
        DessinerCadreChanfreine(*rectangles.GetCanvas(), cadre);
        // The scan goes past the frame, so missing corners and stray ink both show. The assertion
        // ends the test at the first difference instead of reporting hundreds.
        for (int32_t y = 0; y < 20; ++y)
          for (int32_t x = 0; x < 24; ++x)
            ASSERT_EQ(rectangles.GetCanvas()->GetPixel(x, y), polygone.GetCanvas()->GetPixel(x, y))
                << largeur << "x" << hauteur << " style " << static_cast<int>(cas.Style) << " at "
                << x << "," << y;
      }
}

// Whatever the theme and state, the text the face is drawn for reads on it: the light pressed faces
// and the dark resting face would otherwise hide the default and the theme's text colours.
TEST(Marques, StateFaceTextReadsOnTheFaceInEveryState) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 30, 20, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    // The list is evaluated after the theme is set, so the second colour is that theme's own text
    // colour; clNone stands for a caller who gives none.
    for (const TColor texte : {clNone, GetCouleurTexte(true)}) {
      for (const bool cadre : {false, true}) {
        for (const EnumFBITypeImage etat :
             {FBITI_Normal, FBITI_Click, FBITI_Down, FBITI_MouseOn, FBITI_DownMouseOn}) {
          DessinerCadreEtat(canvas, {0, 0, 30, 20}, etat, cadre, false, clNone, texte, clNone,
                            clNone);
          // (15, 10) is the middle of the 30x20 face, clear of frame and corners. The font colour
          // is the one DessinerCadreEtat has just left for the caller, and it must reach a
          // contrast ratio of at least 3.
          EXPECT_GE(RapportDeContraste(canvas.GetFont()->GetColor(), canvas.GetPixel(15, 10)), 3)
              << "dark " << sombre << ", text " << texte << ", frame " << cadre << ", state "
              << static_cast<int>(etat);
        }
      }
    }
  }
}

TEST(Marques, TranslucentFillsTintEvenlyAndKeepTheFrameColour) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 60, 40, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  RemplirTranslucideSelonEtat(canvas, {13, 7, 53, 31}, 0);
  // This first pixel becomes the reference with which the whole rectangle is compared below.
  const TColor teinte = canvas.GetPixel(13, 7);
  EXPECT_NE(teinte, clWhite);
  // Red is the low byte. Mixing 255 over 255 gives 255 at whatever opacity, so only green and blue
  // can drop.
  EXPECT_EQ(teinte & 0xFF, 0xFF) << "red over white";
  // The bounds of the non-white pixels equal the requested rectangle, so nothing spills over its
  // edges; the loop then shows that the 40x24 inside has one even tint.
  EXPECT_EQ(BornesEncre(bitmap, clWhite), (TRect{13, 7, 53, 31}));
  for (int32_t y = 7; y < 31; ++y)
    for (int32_t x = 13; x < 53; ++x) ASSERT_EQ(canvas.GetPixel(x, y), teinte) << x << "," << y;

  // The first colour is the frame, painted solid and left in the brush; the second is the fill,
  // seen at (5, 5).
  RemplirTranslucide(canvas, 128, {2, 2, 10, 10}, clBlue, clLime);
  EXPECT_EQ(canvas.GetBrush()->GetColor(), clBlue);
  EXPECT_EQ(canvas.GetPixel(2, 2), clBlue);
  EXPECT_NE(canvas.GetPixel(5, 5), clBlue);
  // Left equals right, so the width is zero. Had anything been done, the brush would hold clRed
  // rather than the blue of the previous call.
  RemplirTranslucide(canvas, 128, {20, 20, 20, 30}, clRed, clLime);
  EXPECT_EQ(canvas.GetBrush()->GetColor(), clBlue) << "an empty rectangle does nothing";
}

TEST(Marques, GeometryOfRadiosTrianglesArrowsAndTicks) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 30, 30, clGray);
  TCanvas& canvas = *bitmap.GetCanvas();
  // An even size of 8 is drawn as 9, and the returned rectangle must report the real extent, which
  // the ink bounds confirm.
  EXPECT_EQ(DessinerRadioSimple(canvas, 10, 10, 8, TypeEtatControle::Creer(true, true)),
            Bounds(10, 10, 9, 9));
  EXPECT_EQ(BornesEncre(bitmap, clGray), Bounds(10, 10, 9, 9));
  // The 3-pixel disc 3 pixels in, white between it and the circle.
  for (int32_t i = 0; i < 9; ++i) {
    // Row 14 is the middle one. Across it come 1 pixel of circle, 2 white, 3 of disc, 2 white and
    // 1 of circle, 9 in total.
    const TColor attendue = i == 0 || i == 8 ? 0x4B4B4B : i >= 3 && i <= 5 ? 0x4B4B4B : clWhite;
    EXPECT_EQ(canvas.GetPixel(10 + i, 14), attendue) << i;
  }

  // Keeps the points handed to the canvas, so the geometry is checked exactly, without the
  // rounding of a rasteriser.
  TCanevasEnregistreur enregistreur;
  // Size 6 pointing up gives a base of 8, from x = 5 to 13, and a height of 4, with the tip at (9,
  // 6). The returned rectangle is the bounding box of those points.
  EXPECT_EQ(DessinerTriangle(enregistreur, 5, 6, 6, kDirectionHaut, clRed, clBlue),
            (TRect{5, 6, 13, 10}));
  ASSERT_EQ(enregistreur.Polygones.size(), 1u);
  EXPECT_EQ(enregistreur.Polygones[0], (std::vector<TPoint>{{5, 10}, {9, 6}, {13, 10}}));
  // A pen of width 2 adds 2 to each side of the reported area: 8x4 becomes 10x6, and the corner
  // triangle goes from 5x5 to 7x7.
  enregistreur.GetPen()->SetWidth(2);
  EXPECT_EQ(DessinerTriangle(enregistreur, 0, 0, 6, kDirectionBas, clRed, clBlue),
            (TRect{0, 0, 10, 6}));
  EXPECT_EQ(DessinerTriangle(enregistreur, 0, 0, 6, kDirectionCoin, clRed, clBlue),
            (TRect{0, 0, 7, 7}));
  // An unknown direction returns an empty rectangle, and TailleTriangle likewise an empty size.
  EXPECT_EQ(DessinerTriangle(enregistreur, 0, 0, 6, 9, clRed, clBlue), TRect{});
  EXPECT_EQ(TailleTriangle(6, kDirectionGauche), (TSize{4, 8}));
  EXPECT_EQ(TailleTriangle(6, kDirectionBas), (TSize{8, 4}));
  EXPECT_EQ(TailleTriangle(6, kDirectionCoin), (TSize{5, 5}));
  EXPECT_EQ(TailleTriangle(6, 7), TSize{});
  // A sideways triangle is 4 wide and 8 high, so against the right and bottom edges it starts at
  // 20 - 4 = 16 and 20 - 8 = 12.
  EXPECT_EQ(DessinerTriangleAligne(enregistreur, {0, 0, 20, 20}, 6, kDirectionDroite,
                                   taRightJustify, taAlignBottom, clRed, clBlue),
            (TRect{16, 12, 20, 20}));

  // The list accumulates, and entry 0 has to be the arrow, not the first triangle.
  enregistreur.Polygones.clear();
  EXPECT_EQ(DessinerFleche(enregistreur, 0, 0, 10, kDirectionDroite, clRed, clBlue),
            (TRect{0, 0, 11, 12}));
  // The shaft runs from y = 3 to 9 up to x = 5, where the head widens to 0 and 12 before closing
  // on the tip at (11, 6).
  EXPECT_EQ(enregistreur.Polygones.at(0),
            (std::vector<TPoint>{{0, 3}, {5, 3}, {5, 0}, {11, 6}, {5, 12}, {5, 9}, {0, 9}}));
  EXPECT_EQ(DessinerFleche(enregistreur, 0, 0, 10, kDirectionCoin, clRed, clBlue), TRect{});

  // Both lists are emptied so that finding them empty after an unknown kind of tick proves that
  // nothing was drawn.
  enregistreur.Formes.clear();
  enregistreur.Polygones.clear();
  EXPECT_EQ(DrawTick(enregistreur, 3, 4, 9, static_cast<TypeTick>(5), clRed, clBlue), TRect{});
  EXPECT_TRUE(enregistreur.Formes.empty());
  EXPECT_TRUE(enregistreur.Polygones.empty());
  EXPECT_EQ(DrawTick(enregistreur, 3, 4, 9, tkBar, clRed, clBlue), (TRect{3, 4, 12, 6}));
  EXPECT_EQ(DrawTick(enregistreur, 3, 4, 9, tkLine, clRed, clBlue), (TRect{3, 4, 12, 5}));
}

TEST(Marques, SheetEqualsItsGoldenImage) {
  // The dpi goes into the sheet's size, the bitmap, the drawing and the file name, so each
  // resolution has its own reference image. A deliberate change to a mark drawn on the sheet
  // therefore calls for both images to be renewed.
  for (const int32_t dpi : {96, 144}) {
    TBitmap bitmap;
    const TSize taille = TaillePlancheMarques(dpi);
    PreparerBitmap(bitmap, taille.cx, taille.cy, clSilver, dpi);
    DessinerPlancheMarques(*bitmap.GetCanvas(), dpi);
    const std::string nom = "marques-" + std::to_string(dpi) + ".png";
    EXPECT_EQ(ComparerImageReference(Capturer(bitmap, nom), nom, 0), "");
  }
}

}  // namespace
