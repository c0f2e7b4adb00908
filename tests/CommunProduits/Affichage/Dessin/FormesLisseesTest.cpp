/*
 * Checks the smoothed shape routines by what they leave behind: converted GDI+ objects, returned
 * rectangles, pixels and the state of the canvas tools. Most drawing tests paint a small bitmap
 * silver, call one routine on its canvas, then compare the bounds of the pixels that are no longer
 * silver with the expected rectangle. Tools are given distinctive values beforehand, so that a
 * routine that restores them can be told from one that resets them. The last test compares a whole
 * sheet of shapes with stored images, in both themes and at two dpi.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "tests/CommunProduits/Affichage/Dessin/CanevasEnregistreur.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tools/affichage/planches-dessin.h"

namespace {

TEST(FormesLissees, ColoursPensAndBrushesConvertToGdiPlus) {
  // An opacity of 0 means opaque here, hence the alpha of 255. TColor keeps red in its low byte,
  // so 0x123456 becomes red 0x56, green 0x34, blue 0x12.
  EXPECT_EQ(CouleurVersARGB(clRed, 0), MakeColor(255, 255, 0, 0));
  EXPECT_EQ(CouleurVersARGB(clRed, 128), MakeColor(128, 255, 0, 0));
  EXPECT_EQ(CouleurVersARGB(0x123456, 0), MakeColor(255, 0x56, 0x34, 0x12));
  // Setting the alpha bits changes nothing only if they are all set already, so this proves that a
  // system colour comes out opaque without fixing its value, which depends on the theme.
  EXPECT_EQ(CouleurVersARGB(clWindow, 0) | 0xFF000000u, CouleurVersARGB(clWindow, 0));

  TPen stylo;
  stylo.SetWidth(3);
  stylo.SetColor(clBlue);
  // The last three styles have no dash pattern and fall back to a solid line. This includes
  // psClear: the converted pen keeps its colour and full alpha, so it does not hide the stroke by
  // itself.
  for (const auto& [style, tiret] : {std::pair{psSolid, DashStyleSolid},
                                     {psDash, DashStyleDash},
                                     {psDot, DashStyleDot},
                                     {psDashDot, DashStyleDashDot},
                                     {psDashDotDot, DashStyleDashDotDot},
                                     {psClear, DashStyleSolid},
                                     {psInsideFrame, DashStyleSolid},
                                     {psAlternate, DashStyleSolid}}) {
    stylo.SetStyle(style);
    const TGPPen gp = CreerStyloGP(stylo);
    EXPECT_EQ(gp.GetDashStyle(), tiret) << int(style);
    EXPECT_EQ(gp.GetWidth(), 3);
    EXPECT_EQ(gp.GetColor(), MakeColor(255, 0, 0, 255));
  }

  TCanevasEnregistreur canvas;
  canvas.GetBrush()->SetColor(clYellow);
  canvas.GetPen()->SetColor(clGreen);
  // Without a hatch the brush takes the canvas brush's colour and the given opacity. The ASSERT on
  // Hachure must precede the cast below, which is valid only for a solid brush.
  const auto plein = CreerPinceauGP(canvas, kSansHachure, 100);
  ASSERT_EQ(plein->Hachure(), nullptr);
  EXPECT_EQ(static_cast<TGPSolidBrush&>(*plein).GetColor(), MakeColor(100, 255, 255, 0));
  // In a hatched brush the lines take the pen's colour and the gaps the brush's; the opacity of 0
  // again gives 255 for both.
  const auto hachure = CreerPinceauGP(canvas, HatchStyleDarkUpwardDiagonal, 0);
  ASSERT_NE(hachure->Hachure(), nullptr);
  EXPECT_EQ(hachure->Hachure()->GetHatchStyle(), HatchStyleDarkUpwardDiagonal);
  EXPECT_EQ(hachure->Hachure()->GetForegroundColor(), MakeColor(255, 0, 128, 0));
  EXPECT_EQ(hachure->Hachure()->GetBackgroundColor(), MakeColor(255, 255, 255, 0));
}

TEST(FormesLissees, InnerRectangleKeepsTheStrokeInside) {
  TCanevasEnregistreur canvas;
  const TRect rect{10, 20, 50, 40};
  // The inset is half the pen's width rounded up, because a stroke is centred on its path. A width
  // of 3 spreads 1.5 pixels outwards, so the inset is 2 and the 40 by 20 rectangle shrinks to 36
  // by 16.
  for (const auto& [largeur, retrait] : {std::pair{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}}) {
    canvas.GetPen()->SetWidth(largeur);
    const TRectGP r = RectGPInterieur(canvas, rect);
    EXPECT_EQ(r,
              (TRectGP{10.0f + retrait, 20.0f + retrait, 40.0f - 2 * retrait, 20.0f - 2 * retrait}))
        << largeur;
  }
  EXPECT_EQ(RectGPVersRect(RectVersGP(rect)), rect);
}

TEST(FormesLissees, StateColoursFollowTheTableInOrder) {
  // The lambda takes pressed before hover, while Creer takes hover before pressed; the two
  // arguments are swapped on purpose in the call.
  const auto etat = [](bool AActif, bool AEnfonce, bool ASurvol, bool ARond, bool AIndetermine) {
    TypeEtatControle e = TypeEtatControle::Creer(true, AActif, ASurvol, AEnfonce);
    e.Rond = ARond;
    e.Indetermine = AIndetermine;
    return e;
  };
  // Several rows set more than one state, and the first colour tells which one wins: inactive
  // beats pressed and hover, pressed beats hover, and hover beats the resting colour of a round
  // control. At rest, round and square controls differ, 0x776E6B against 0xB0B0B0.
  const struct {
    TypeEtatControle Etat;
    TCouleursControle Attendu;
  } cas[] = {
      {etat(true, true, true, true, false), {clBlack, clBlack, clWhite}},
      {etat(true, true, false, false, true), {clBlack, 0x999999, clWhite}},
      {etat(true, false, true, true, false), {0xE47501, clBlack, clWhite}},
      {etat(true, false, false, true, true), {0x776E6B, 0x999999, clWhite}},
      {etat(true, false, false, false, false), {0xB0B0B0, clBlack, clWhite}},
      {etat(false, true, true, true, false), {0xC5C5C5, 0x776E6B, 0xEDEDED}},
      {etat(false, false, false, false, true), {0xC5C5C5, 0xC5C5C5, 0xEDEDED}},
  };
  for (size_t i = 0; i < std::size(cas); ++i)
    EXPECT_EQ(CouleursControleEtat(cas[i].Etat), cas[i].Attendu) << i;
}

TEST(FormesLissees, CheckBoxTickAndHatchStayInTheBox) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 40, 40, clSilver);
  TCanvas& canvas = *bitmap.GetCanvas();
  canvas.GetPen()->SetColor(clRed);
  canvas.GetBrush()->SetColor(clLime);
  const auto graphics = CreerGraphicsAntiAlias(canvas);
  const TRect box = Bounds(10, 10, 16, 16);
  DessinerCaseACocher(*graphics, canvas, box, TypeEtatControle::Creer(true, true));
  // The box spans 10 to 26, so these points on the tick are (13, 18), (16, 22) and (23, 13). The
  // low byte is red, which is 0xFF on the white ground and falls towards 0 as black covers the
  // pixel.
  for (const TPoint& p : {TPoint{box.Left + 3, box.Bottom - 8},
                          TPoint{box.Left + 6, box.Bottom - 4}, TPoint{box.Right - 3, box.Top + 3}})
    // The flat cap at the tick's end leaves that pixel half covered.
    EXPECT_LE(canvas.GetPixel(p.X, p.Y) & 0xFF, 0x80) << p.X << "," << p.Y;
  EXPECT_EQ(canvas.GetPixel(box.Left + 1, box.Top + 1), clWhite);
  // The tick is black on white, yet the red pen and lime brush come back: the routine restores
  // both colours.
  EXPECT_EQ(canvas.GetPen()->GetColor(), clRed);
  EXPECT_EQ(canvas.GetBrush()->GetColor(), clLime);
  EXPECT_EQ(BornesEncre(bitmap, clSilver), box);

  // The same graphics object goes on drawing here, since the bitmap is repainted at an unchanged
  // size.
  PreparerBitmap(bitmap, 40, 40, clSilver);
  TypeEtatControle indetermine = TypeEtatControle::Creer(false, true);
  indetermine.Indetermine = true;
  DessinerCaseACocher(*graphics, canvas, Bounds(10, 10, 20, 16), indetermine);
  EXPECT_EQ(BornesEncre(bitmap, clSilver), box) << "square, whatever the width";
  EXPECT_EQ(canvas.GetPen()->GetStyle(), psSolid);
  int hachures = 0;
  // The hatch is sought along one row inside the border. Only the presence of a pixel that is not
  // white is required, so the test does not depend on where the pattern starts.
  for (int32_t x = box.Left + 2; x < box.Right - 3; ++x)
    hachures += canvas.GetPixel(x, box.Top + 6) != clWhite;
  EXPECT_GT(hachures, 0);
}

TEST(FormesLissees, RadioAndSwitchPlaceTheirMark) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 60, 30, clSilver);
  TCanvas& canvas = *bitmap.GetCanvas();
  const auto graphics = CreerGraphicsAntiAlias(canvas);
  DessinerBoutonRadio(*graphics, canvas, Bounds(2, 2, 20, 20), TypeEtatControle::Creer(true, true));
  // Unlike the tick box, the radio button leaves its own pen on the canvas, with a width of 2 and
  // the resting colour of a round control.
  EXPECT_EQ(canvas.GetPen()->GetWidth(), 2);
  EXPECT_EQ(canvas.GetPen()->GetColor(), 0x776E6B);
  // The button is centred on (12, 12), where the mark sits. (12, 5) lies 3 pixels below the top
  // edge, between the ring and the mark, and must stay white.
  EXPECT_EQ(canvas.GetPixel(12, 12), clBlack);
  EXPECT_EQ(canvas.GetPixel(12, 5), clWhite);
  EXPECT_EQ(BornesEncre(bitmap, clSilver), Bounds(2, 2, 20, 20));

  // Undoes the width of 2 left by the radio button before the switch is drawn.
  canvas.GetPen()->SetWidth(1);
  for (const bool coche : {false, true}) {
    PreparerBitmap(bitmap, 60, 30, clSilver);
    DessinerInterrupteur(*graphics, canvas, Bounds(10, 5, 40, 20),
                         TypeEtatControle::Creer(coche, true), 1);
    // R = (11, 6, 38, 18): d 18, knob 12 at 3 from the track's end.
    const int32_t centreBouton = coche ? 11 + 38 - 18 + 3 + 6 : 11 + 3 + 6;
    // The knob's centre is at x = 20 when unchecked and at 11 + 38 - 18 + 3 + 6 = 40 when checked.
    // Testing the opposite place as white shows that the knob moved and was not drawn at both
    // ends. The row 15 is the middle of the track, 6 + 18 / 2.
    const int32_t autreCote = coche ? 11 + 3 + 6 : 11 + 38 - 18 + 3 + 6;
    EXPECT_EQ(canvas.GetPixel(centreBouton, 15), clBlack) << coche;
    EXPECT_EQ(canvas.GetPixel(autreCote, 15), clWhite) << coche;
    EXPECT_EQ(BornesEncre(bitmap, clSilver), Bounds(10, 5, 40, 20)) << coche;
  }
}

TEST(FormesLissees, RegularPolygonPoints) {
  // The circle that holds the points has the smaller side as its diameter and sits at the top left
  // of the rectangle: for 20 by 40 the radius is 10 and the centre (20, 30), not (20, 40). Points
  // start at the right and turn clockwise on the screen. The first is repeated to close the
  // outline, so 4 sides give 5 points and 6 give 7.
  const std::vector<TPoint> losange = PointsPolygoneRegulier({10, 20, 30, 60}, 4, 0);
  EXPECT_EQ(losange, (std::vector<TPoint>{{30, 30}, {20, 40}, {10, 30}, {20, 20}, {30, 30}}));
  EXPECT_EQ(PointsPolygoneRegulier({0, 0, 20, 20}, 6, 0).size(), 7u);
  // Zero sides give an empty list, without even the closing point.
  EXPECT_TRUE(PointsPolygoneRegulier({0, 0, 20, 20}, 0, 0).empty());
}

// The canvas tools a shape routine must give back.
struct TOutils {
  int32_t Hauteur;
  String Nom;
  TFontStyles Style;
  TColor Police, Pinceau, Stylo;
  TBrushStyle StylePinceau;
  explicit TOutils(TCanvas& C)
      : Hauteur(C.GetFont()->GetHeight()),
        Nom(C.GetFont()->GetName()),
        Style(C.GetFont()->GetStyle()),
        Police(C.GetFont()->GetColor()),
        Pinceau(C.GetBrush()->GetColor()),
        Stylo(C.GetPen()->GetColor()),
        StylePinceau(C.GetBrush()->GetStyle()) {}
  // Compares every field, so a tool added to the structure is checked at once. The pen's width is
  // absent because the shape routine does not give it back: it starts at 3 in the measuring test
  // and ends at 1.
  bool operator==(const TOutils&) const = default;
};

TEST(FormesLissees, ShapeTextMeasuresWithoutDrawing) {
  const TCtrlColors couleurs = TCtrlColors::CreateMulti(clWhite, clBlue, clNavy, clNone);
  // Starts at csInvalid: even that shape must return colours and a text rectangle that is not
  // empty when it is only measured.
  for (int forme = csInvalid; forme <= csOctogon; ++forme)
    for (const TypePerimetre perimetre : {pFin, pEpais, pSans}) {
      TBitmap bitmap;
      PreparerBitmap(bitmap, 60, 40, clSilver);
      TCanvas& canvas = *bitmap.GetCanvas();
      canvas.GetPen()->SetWidth(3);
      const TOutils avant(canvas);
      const TypeResultatForme r =
          DessinerFormeCaractere(canvas, static_cast<TypeCharShape>(forme), Bounds(5, 5, 24, 24),
                                 couleurs, u"12", perimetre, true, true);
      EXPECT_TRUE(BornesEncre(bitmap, clSilver) == TRect{}) << forme;
      EXPECT_TRUE(TOutils(canvas) == avant) << forme;
      EXPECT_EQ(canvas.GetPen()->GetWidth(), 1);
      EXPECT_EQ(r.CouleurRemplissage, clBlue);
      // Without a perimeter the pen takes the fill colour, so the outline blends into the shape.
      EXPECT_EQ(r.CouleurStylo, perimetre == pSans ? clBlue : clNavy);
      EXPECT_FALSE(IsRectEmpty(r.RectTexte)) << forme;
    }
}

TEST(FormesLissees, ShapeTextShrinksWidensOrCuts) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 100, 40, clSilver);
  TCanvas& canvas = *bitmap.GetCanvas();
  const TCtrlColors couleurs = TCtrlColors::CreateOne(clBlack, clWhite);
  // A 32-pixel square: in a circle the width cannot grow, so four digits must fit by using a
  // smaller font, which shows as a lower text rectangle.
  const TRect q = Bounds(0, 0, 32, 32);
  const TypeResultatForme un =
      DessinerFormeCaractere(canvas, csCircle, q, couleurs, u"8", pFin, true, true);
  const TypeResultatForme deux =
      DessinerFormeCaractere(canvas, csCircle, q, couleurs, u"8888", pFin, true, true);
  EXPECT_LT(deux.RectTexte.Height(), un.RectTexte.Height()) << "the font shrinks";
  EXPECT_EQ(deux.RectForme, q);

  // In a rectangle the font keeps its size and the shape grows instead. One digit gives a square
  // of the height, 16; three digits give their own width plus 8, within the 40 pixels allowed.
  const TRect large = Bounds(0, 0, 40, 16);
  const TypeResultatForme rectUn =
      DessinerFormeCaractere(canvas, csRect, large, couleurs, u"8", pFin, true, true);
  const TypeResultatForme rect =
      DessinerFormeCaractere(canvas, csRect, large, couleurs, u"888", pFin, true, true);
  EXPECT_EQ(rect.RectTexte.Height(), rectUn.RectTexte.Height()) << "the font keeps its size";
  EXPECT_EQ(rectUn.RectForme.Width(), 16);
  EXPECT_EQ(rect.RectForme.Width(), 8 + rect.RectTexte.Width()) << "the shape widens";
  const TypeResultatForme coupe =
      DessinerFormeCaractere(canvas, csRect, q, couleurs, u"88888", pFin, true, true);
  // The font of a rectangle did not shrink above, so five digits that take less room than three of
  // the circle's can only mean that characters were dropped.
  EXPECT_LT(coupe.RectTexte.Width(), 3 * un.RectTexte.Width()) << "cut to what fits";
  const TypeResultatForme seul =
      DessinerFormeCaractere(canvas, csRect, Bounds(0, 0, 3, 16), couleurs, u"W", pFin, true, true);
  EXPECT_GT(seul.RectTexte.Width(), 3) << "one character is never cut";

  // A blank text in a shape narrower than its margins draws without dividing by zero.
  DessinerFormeCaractere(canvas, csFixedRect, Bounds(0, 0, 2, 16), couleurs, u"  ", pFin, false,
                         true);
}

TEST(FormesLissees, ShapeTextIsDrawnInsideItsRectangle) {
  const TCtrlColors couleurs = TCtrlColors::CreateMulti(clWhite, clBlue, clNavy, clNone);
  // csInvalid is left out of this loop because it draws nothing, which is checked at the end of
  // the test.
  for (int forme = csRect; forme <= csOctogon; ++forme)
    for (const bool lisse : {false, true}) {
      TBitmap bitmap;
      PreparerBitmap(bitmap, 60, 40, clSilver);
      TCanvas& canvas = *bitmap.GetCanvas();
      const TRect q = Bounds(10, 8, 24, 24);
      DessinerFormeCaractere(canvas, static_cast<TypeCharShape>(forme), q, couleurs, u"7", pFin,
                             false, lisse);
      const TRect encre = BornesEncre(bitmap, clSilver);
      // The ink equals its own intersection with the rectangle only if it lies wholly within it.
      // The rectangle is widened by one pixel on each side, so that much overflow is accepted.
      EXPECT_EQ(IntersectRect(encre, TRect{q.Left - 1, q.Top - 1, q.Right + 1, q.Bottom + 1}),
                encre)
          << forme << lisse;
      EXPECT_FALSE(IsRectEmpty(encre)) << forme;
    }
  TBitmap bitmap;
  PreparerBitmap(bitmap, 60, 40, clSilver);
  DessinerFormeCaractere(*bitmap.GetCanvas(), csInvalid, Bounds(10, 8, 24, 24), couleurs, u"7",
                         pFin, false, true);
  EXPECT_TRUE(BornesEncre(bitmap, clSilver) == TRect{});
}

TEST(FormesLissees, ChipLayoutTwoDrawsNothing) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 100, 30, clSilver);
  TCanvas& canvas = *bitmap.GetCanvas();
  const auto graphics = CreerGraphicsAntiAlias(canvas);
  DessinerChip(*graphics, canvas, Bounds(5, 5, 80, 20), u"Texte", nullptr, 2);
  EXPECT_TRUE(BornesEncre(bitmap, clSilver) == TRect{});
  // A dotted pen set beforehand tells restoring from resetting: the pen style comes back as psDot,
  // while the brush is left solid.
  canvas.GetPen()->SetStyle(psDot);
  DessinerChip(*graphics, canvas, Bounds(5, 5, 80, 20), u"Texte", nullptr, 0);
  EXPECT_EQ(BornesEncre(bitmap, clSilver), Bounds(5, 5, 80, 20));
  EXPECT_EQ(canvas.GetPen()->GetStyle(), psDot);
  EXPECT_EQ(canvas.GetBrush()->GetStyle(), bsSolid);
}

TEST(FormesLissees, TagLabelPointsToItsAnchor) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 200, 40, clSilver);
  TCanvas& canvas = *bitmap.GetCanvas();
  const auto graphics = CreerGraphicsAntiAlias(canvas);
  // Side 0 puts the label to the right of its anchor, with its rectangle starting one pixel after
  // it, at 21.
  const TRect gauche =
      DessinerEtiquetteFleche(*graphics, canvas, {20, 20}, 0, u"Étiquette", 0, clYellow, clBlack);
  EXPECT_EQ(gauche.Left, 21);
  EXPECT_EQ(canvas.GetBrush()->GetStyle(), bsClear);
  // Side 1 mirrors this: the rectangle ends one pixel before the anchor, at 179. Of the requested
  // width of 50, the returned rectangle keeps 48.
  const TRect droite =
      DessinerEtiquetteFleche(*graphics, canvas, {180, 20}, 50, u"Étiquette", 1, clYellow, clBlack);
  EXPECT_EQ(droite.Right, 179);
  EXPECT_EQ(droite.Width(), 48);
  EXPECT_LE(BornesEncre(bitmap, clSilver).Right, 181);
}

TEST(FormesLissees, SheetEqualsItsGoldenImage) {
  TKzPngImage image;
  image.LoadFromResourceNameNoDPI(u"Carre16");
  for (const bool sombre : {false, true}) {
    const TThemeEssai theme(sombre);
    // Each theme is drawn at both dpi, which makes four images, with names such as
    // formes-sombre-144.png. The comparison returns a text, empty on a match, so a failure prints
    // what differs.
    for (const int32_t dpi : {96, 144}) {
      TBitmap bitmap;
      const TSize taille = TaillePlancheFormes(dpi);
      PreparerBitmap(bitmap, taille.cx, taille.cy, clWhite, dpi);
      DessinerPlancheFormes(*bitmap.GetCanvas(), dpi, &image);
      const std::string nom =
          std::string("formes-") + (sombre ? "sombre-" : "clair-") + std::to_string(dpi) + ".png";
      EXPECT_EQ(ComparerImageReference(Capturer(bitmap, nom), nom, 2), "");
    }
  }
}

}  // namespace
