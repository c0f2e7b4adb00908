/*
 * Checks how texts are cut, measured, anchored, outlined and drawn, mostly on a memory bitmap. A
 * TDrawTextEnregistre declared before a call collects the DrawText calls made during it, which
 * shows the rectangle, format and colour used, while the bitmap's pixels show the ink that
 * resulted. Expected positions are mostly computed from the canvas's own text metrics rather than
 * written as pixels, so they follow the font in use. Where a test needs a canvas without device,
 * it uses a plain TCanvas or a TCanevasEnregistreur.
 */
#include "CommunProduits/Affichage/Dessin/Textes.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/CommunProduits/Affichage/Dessin/CanevasEnregistreur.h"
#include "tests/CommunProduits/Affichage/Dessin/DrawTextEnregistre.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"

namespace {

TEST(Textes, LengthLimitsAndFormatFlags) {
  const String long2500(2500, u'x');
  // Two limits apply: 2000 characters on a single line and 43679 otherwise. A text of exactly 2000
  // is left whole, and 2500 characters pass uncut without dtoSingleLine.
  EXPECT_EQ(TronquerTexte(long2500, dtoSingleLine).size(), 2000u);
  EXPECT_EQ(TronquerTexte(long2500, 0).size(), 2500u);
  EXPECT_EQ(TronquerTexte(String(2000, u'x'), dtoSingleLine).size(), 2000u);
  EXPECT_EQ(TronquerTexte(String(50000, u'x'), 0).size(), 43679u);

  // With no option the text wraps and gets both ellipsis flags. dtoSingleLine takes away
  // DT_WORDBREAK, dtoNoEllipsis both ellipsis flags and dtoKeepPrefix DT_NOPREFIX, while dtoHalo
  // changes nothing in the format. txaEndAtX gives DT_RIGHT, as txaRight does.
  const struct {
    TypeTextAlign Alignement;
    TypeDrawTextOptions Options;
    uint32_t Format;
  } cas[] = {
      {txaLeft, 0, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS},
      {txaRight, dtoSingleLine | dtoNoEllipsis, DT_RIGHT | DT_NOPREFIX},
      {txaCenter, dtoKeepPrefix | dtoNoEllipsis, DT_CENTER | DT_WORDBREAK},
      {txaEndAtX, dtoSingleLine | dtoHalo,
       DT_RIGHT | DT_NOPREFIX | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS},
  };
  for (const auto& [alignement, options, format] : cas)
    EXPECT_EQ(FormatDrawText(alignement, options), format)
        << int(alignement) << " " << int(options);
}

TEST(Textes, LongSingleLineIsCutBeforeDrawText) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 200, 20, clWhite);
  const TDrawTextEnregistre enregistre;
  DessinerTexteXY(*bitmap.GetCanvas(), 0, 0, 200, 0, String(2500, u'm'), txaLeft, 0, dtoSingleLine,
                  clNone);
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(enregistre.Appels.empty());
  for (const auto& appel : enregistre.Appels) {
    EXPECT_EQ(appel.Texte.size(), 2000u);
    EXPECT_EQ(appel.Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS),
              DT_END_ELLIPSIS | DT_WORD_ELLIPSIS);
  }
}

// The rectangle returned and the one drawn into, for each anchoring: a text W wide at X = 100.
TEST(Textes, AnchoringAtAPoint) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 300, 40, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  const String texte = u"Emploi du temps";
  const int32_t w = canvas.TextWidth(texte);
  const int32_t h = canvas.TextHeight(texte);
  // Without a maximum width, X is the left edge for txaLeft and txaRight, the middle for txaCenter
  // and the right edge for txaEndAtX. With 150, txaRight and txaCenter place the text in the field
  // from 100 to 250: DrawText receives the whole field, but the rectangle returned is the text's
  // own. For w = 90, centring gives 55 to 145 without a width and 130 to 220 with it. Writing 100
  // - w / 2 + w keeps the full width when w is odd.
  const struct {
    TypeTextAlign Alignement;
    int32_t MaxLargeur;
    TRect Resultat;
    TRect Dessin;
  } cas[] = {
      {txaLeft, 0, {100, 5, 100 + w, 5 + h}, {100, 5, 100 + w, 5 + h}},
      {txaRight, 0, {100, 5, 100 + w, 5 + h}, {100, 5, 100 + w, 5 + h}},
      {txaCenter,
       0,
       {100 - w / 2, 5, 100 - w / 2 + w, 5 + h},
       {100 - w / 2, 5, 100 - w / 2 + w, 5 + h}},
      {txaEndAtX, 0, {100 - w, 5, 100, 5 + h}, {100 - w, 5, 100, 5 + h}},
      {txaRight, 150, {250 - w, 5, 250, 5 + h}, {100, 5, 250, 5 + h}},
      {txaCenter,
       150,
       {100 + (150 - w) / 2, 5, 100 + (150 - w) / 2 + w, 5 + h},
       {100, 5, 250, 5 + h}},
      {txaLeft, 150, {100, 5, 100 + w, 5 + h}, {100, 5, 100 + w, 5 + h}},
  };
  for (const auto& c : cas) {
    const TDrawTextEnregistre enregistre;
    const TRect resultat =
        DessinerTexteXY(canvas, 100, 5, c.MaxLargeur, 0, texte, c.Alignement, 0, 0, clNone);
    // The index of the case, found by pointer difference; it needs c to be a reference into cas,
    // not a copy.
    const int numero = static_cast<int>(&c - cas);
    EXPECT_EQ(resultat, c.Resultat) << numero;
    ASSERT_EQ(enregistre.Dessins().size(), 1u) << numero;
    EXPECT_EQ(enregistre.Dessins()[0].Rect, c.Dessin) << numero;
  }
  // A negative width or an empty text gives an empty rectangle at the point. A width of 0 does
  // not: it means no limit, as in the table above.
  EXPECT_EQ(DessinerTexteXY(canvas, 7, 8, -1, 0, texte, txaLeft, 0, 0, clNone),
            (TRect{7, 8, 7, 8}));
  EXPECT_EQ(DessinerTexteXY(canvas, 7, 8, 0, 0, u"", txaLeft, 0, 0, clNone), (TRect{7, 8, 7, 8}));
}

TEST(Textes, AmpersandsStayWithoutKeepPrefix) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 100, 20, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  const TRect sans =
      DessinerTexteXY(canvas, 0, 0, 0, 0, u"a&&b", txaLeft, 0, dtoSingleLine, clNone);
  EXPECT_EQ(sans.Width(), canvas.TextWidth(u"a&&b"));
  const TRect avec = DessinerTexteXY(canvas, 0, 0, 0, 0, u"a&&b", txaLeft, 0,
                                     dtoSingleLine | dtoKeepPrefix, clNone);
  // With the prefix kept, DrawText reads "&&" as one ampersand to show, hence the width of "a&b".
  EXPECT_EQ(avec.Width(), canvas.TextWidth(u"a&b"));
}

TEST(Textes, WholeLinesOnlyUnderAMaximumHeight) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 200, 100, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  const int32_t ligne = TailleReferenceM(canvas).cy;
  const TDrawTextEnregistre enregistre;
  // The maximum height is two and a half lines for a text of three. With lines of 14 pixels, 35
  // are allowed and returned, but the rectangle drawn into is 28 high, so no line shows cut in
  // half.
  const TRect resultat = DessinerTexteXY(canvas, 0, 0, 150, ligne * 5 / 2, u"un\ndeux\ntrois",
                                         txaLeft, 0, dtoNoEllipsis, clNone);
  EXPECT_EQ(resultat.Height(), ligne * 5 / 2);
  ASSERT_EQ(enregistre.Dessins().size(), 1u);
  EXPECT_EQ(enregistre.Dessins()[0].Rect.Height(), 2 * ligne);
  // On a canvas without device, the height is not cut to lines.
  TCanvas enregistreur;
  // The same font, so that ligne measures a line on this canvas too.
  enregistreur.GetFont()->Assign(*canvas.GetFont());
  const TDrawTextEnregistre sansDevice;
  DessinerTexteXY(enregistreur, 0, 0, 150, ligne * 5 / 2, u"un\ndeux\ntrois", txaLeft, 0,
                  dtoNoEllipsis, clNone);
  ASSERT_EQ(sansDevice.Dessins().size(), 1u);
  EXPECT_EQ(sansDevice.Dessins()[0].Rect.Height(), ligne * 5 / 2);
}

TEST(Textes, HaloOrderOffsetsAndColours) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 100, 30, clGray);
  TCanvas& canvas = *bitmap.GetCanvas();
  const TRect rect{10, 10, 80, 30};
  // The halo's eight offsets in the order they must be drawn, the three above first.
  const TPoint decalages[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                               {-1, 0},  {-1, 1}, {0, 1},  {1, 1}};
  // With clNone the halo's colour is chosen by contrast, white around dark text and black around
  // white text; a colour given explicitly is used as it is.
  const struct {
    TColor Police;
    TColor Halo;
    TColor Attendu;
  } cas[] = {{0x202020, clNone, clWhite}, {clWhite, clNone, clBlack}, {clWhite, clRed, clRed}};
  for (const auto& [police, halo, attendu] : cas) {
    canvas.GetFont()->SetColor(police);
    // Set again in each pass because the call leaves the brush at bsClear, which the last check of
    // the loop would otherwise find already in place.
    canvas.GetBrush()->SetStyle(bsSolid);
    const TDrawTextEnregistre enregistre;
    EXPECT_EQ(DessinerTexteAvecHalo(canvas, rect, u"Halo", DT_LEFT, dtoHalo | dtoSingleLine, halo),
              rect);
    const auto dessins = enregistre.Dessins();
    // Eight copies for the halo, then the text itself, which must come last to lie over them.
    ASSERT_EQ(dessins.size(), 9u);
    const int32_t hauteur = canvas.TextHeight(u"0");
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(dessins[i].Couleur, attendu) << i;
      EXPECT_EQ(dessins[i].Rect.TopLeft(), (TPoint{10 + decalages[i].X, 10 + decalages[i].Y})) << i;
      // Each copy gets the height of one line, not the 20 pixels of rect.
      EXPECT_EQ(dessins[i].Rect.Height(), hauteur) << i;
    }
    EXPECT_EQ(dessins[8].Couleur, police);
    EXPECT_EQ(dessins[8].Rect.TopLeft(), rect.TopLeft());
    EXPECT_EQ(canvas.GetFont()->GetColor(), police);
    EXPECT_EQ(canvas.GetBrush()->GetStyle(), bsClear);
  }
}

TEST(Textes, ItalicNaturalWidthHasOneMoreBlank) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 10, 10, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  const TRect droit = CalculerRectTexte(canvas, 0, 0, 0, u"Salle 12", txaLeft, 0, dtoSingleLine);
  const TRect italique =
      CalculerRectTexte(canvas, 0, 0, 0, u"Salle 12", txaLeft, fsItalic, dtoSingleLine);
  // The italic measure is that of the text followed by a blank. The next check allows a pixel, as
  // widths are rounded.
  EXPECT_EQ(italique.Width(), canvas.TextWidth(u"Salle 12 "));
  EXPECT_NEAR(italique.Width() - droit.Width(), canvas.TextWidth(u" "), 1);
  const TRect halo =
      CalculerRectTexte(canvas, 5, 5, 0, u"Salle 12", txaLeft, 0, dtoSingleLine | dtoHalo);
  // The halo widens the measure by a pixel on each side: the corner goes from 5 to 4, and the
  // right edge from 5 + width to 6 + width.
  EXPECT_EQ(halo, (TRect{4, 4, 6 + droit.Width(), 6 + droit.Height()}));
}

TEST(Textes, ShrinkingAFontToAWidth) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 10, 10, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  // Read and written by the call: it brings the width allowed and the height to start from, and
  // comes back as the extent of the text in the font finally chosen.
  TSize taille{60, 30};
  EXPECT_TRUE(AjusterPoliceALargeur(canvas, taille, u"Lundi matin"));
  EXPECT_LE(taille.cx, 60);
  EXPECT_LT(canvas.GetFont()->GetHeight(), 30);
  EXPECT_GE(canvas.GetFont()->GetHeight(), 3);
  EXPECT_EQ(taille, canvas.TextExtent(u"Lundi matin"));

  taille = {2, 30};
  // 3 is the smallest height tried. When the text is still too wide there, the result is false and
  // the font stays at that height.
  EXPECT_FALSE(AjusterPoliceALargeur(canvas, taille, u"Une longue phrase qui ne tient pas"));
  EXPECT_EQ(canvas.GetFont()->GetHeight(), 3);

  // An empty text keeps its font, even against a negative width.
  taille = {-5, 20};
  EXPECT_FALSE(AjusterPoliceALargeur(canvas, taille, u""));
  EXPECT_EQ(canvas.GetFont()->GetHeight(), 20);
  taille = {0, 20};
  EXPECT_TRUE(AjusterPoliceALargeur(canvas, taille, u""));
}

TEST(Textes, MeasuresAtAnyDpiAndInkBounds) {
  TFont police;
  police.SetName(u"Arial");
  police.SetPixelsPerInch(96);
  police.SetSize(8);
  const TSize a96 = TailleTexteAuDPI(&police, u"0", 96);
  const TSize a144 = TailleTexteAuDPI(&police, u"0", 144);
  // 8 points make an em of 11 pixels at 96 dpi but 16 at 144, so rounding keeps the ratio from
  // being exactly 1.5.
  EXPECT_NEAR(a144.cy, a96.cy * 1.5, 1.0);
  EXPECT_EQ(TailleTexteAuDPI(nullptr, u"0", 96), (TSize{0, 0}));
  // A width of 30 holds one of these words per line at 144 dpi, hence three lines.
  const TSize formate =
      TailleTexteFormateAuDPI(&police, u"un deux trois", {0, 0, 30, 0}, DT_WORDBREAK, 144);
  EXPECT_EQ(formate.cy, 3 * a144.cy);
  // The font given keeps its resolution.
  EXPECT_EQ(police.GetPixelsPerInch(), 96);

  TBitmap bitmap;
  PreparerBitmap(bitmap, 10, 10, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  canvas.GetFont()->SetHeight(-40);
  TSize taille;
  TPoint decalage;
  // Gives the size of the ink and its offset from the top left of the text's cell. An "H" has
  // blank space around it in its cell, so its offsets are above zero and its size is smaller than
  // the cell.
  ASSERT_TRUE(LimitesEncreTexte(canvas, u"H", taille, decalage));
  const TSize cellule = canvas.TextExtent(u"H");
  EXPECT_GT(decalage.X, 0);
  EXPECT_GT(decalage.Y, 0);
  EXPECT_LT(taille.cx, cellule.cx);
  EXPECT_LT(taille.cy, cellule.cy);
  // The cap height of the face, about 0.72 of the 40-pixel em.
  EXPECT_NEAR(taille.cy, 29, 1);
  // Blanks leave no ink: the result is false, and the outputs fall back to the whole cell at
  // offset zero.
  EXPECT_FALSE(LimitesEncreTexte(canvas, u"   ", taille, decalage));
  EXPECT_EQ(taille, canvas.TextExtent(u"   "));
  EXPECT_EQ(decalage, (TPoint{0, 0}));
}

TEST(Textes, CentredVerticallyAndOutlined) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 200, 60, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  const int32_t w = canvas.TextWidth(u"Centre"), h = canvas.TextHeight(u"Centre");
  // The frame runs from 10 to 110 and is 40 high. A line of 14 pixels therefore starts at 10 + (40
  // - 14) / 2 = 23 and ends at 37.
  const struct {
    TAlignment Alignement;
    int32_t Gauche;
  } cas[] = {{taLeftJustify, 10}, {taRightJustify, 110 - w}, {taCenter, 10 + (100 - w) / 2}};
  for (const auto& [alignement, gauche] : cas) {
    const TDrawTextEnregistre enregistre;
    const TRect rect = DessinerTexteCentreVerticalement(canvas, {10, 10, 110, 50}, u"Centre",
                                                        alignement, dtoSingleLine, clNone);
    EXPECT_EQ(rect, (TRect{gauche, 10 + (40 - h) / 2, gauche + w, 10 + (40 - h) / 2 + h}));
  }
  // Wider than the rectangle (no ellipsis to shorten it): cut to it and left-aligned.
  const TDrawTextEnregistre enregistre;
  const TRect large =
      DessinerTexteCentreVerticalement(canvas, {10, 10, 40, 50}, u"Bien trop large", taRightJustify,
                                       dtoSingleLine | dtoNoEllipsis, clNone);
  EXPECT_EQ(large.Left, 10);
  EXPECT_EQ(large.Width(), 30);
  // DT_LEFT is 0 and cannot be tested for, so left alignment shows as the absence of the two other
  // flags.
  EXPECT_EQ(enregistre.Dessins().at(0).Format & (DT_RIGHT | DT_CENTER), 0u);

  TCanevasEnregistreur enregistreur;
  TexteAvecContour(enregistreur, 20, 30, u"Ok", clBlack, clWhite);
  // As with the halo, eight copies come first, starting one pixel up and to the left, and the text
  // itself comes last at the point given.
  ASSERT_EQ(enregistreur.Textes.size(), 9u);
  EXPECT_EQ(enregistreur.Textes[0].X, 19);
  EXPECT_EQ(enregistreur.Textes[0].Y, 29);
  EXPECT_EQ(enregistreur.Textes[8].X, 20);
  EXPECT_EQ(enregistreur.Textes[8].Y, 30);
  EXPECT_EQ(enregistreur.GetFont()->GetColor(), clBlack);
  EXPECT_EQ(enregistreur.GetBrush()->GetStyle(), bsClear);
}

// Measure and paint agree: the ink of random texts stays inside the rectangle returned, and a halo
// adds exactly one pixel on each side of it.
TEST(Textes, InkStaysInsideTheReturnedRectangle) {
  // A fixed seed, with plain remainders instead of the library's distributions, gives the same
  // texts on every platform. Adding or moving a draw changes all the texts after it.
  std::mt19937 hasard(61);
  const String caracteres = u"abcdefghijklmnopqrstuvwxyzéèàçgpqyÀÉWMQ0123456789 &.,;()[]{}/\\";
  for (const int32_t dpi : {96, 144})
    for (const TFontStyles style : {TFontStyles(0), fsBold}) {
      TBitmap bitmap;
      for (int essai = 0; essai < 250; ++essai) {
        String texte;
        const size_t longueur = 1 + hasard() % 40;
        for (size_t i = 0; i < longueur; ++i) texte += caracteres[hasard() % caracteres.size()];
        const TypeTextAlign alignement = static_cast<TypeTextAlign>(hasard() % 4);
        // 0 for no limit, otherwise 60 to 259 pixels.
        const int32_t maxLargeur = hasard() % 2 ? 0 : 60 + static_cast<int32_t>(hasard() % 200);
        // The rectangles are cells: a glyph's ink may leave its cell ("j", anti-aliased edges) by
        // what the same text drawn alone shows.
        PreparerBitmap(bitmap, 600, 40, clGray, dpi);
        TCanvas& canvas = *bitmap.GetCanvas();
        canvas.GetFont()->SetStyle(style);
        canvas.GetBrush()->SetStyle(bsClear);
        canvas.TextOut(100, 5, texte);
        const TRect seul = BornesEncre(bitmap, clGray);
        // How far the ink leaves the cell on each side. If the text drawn at 100 has ink from 98,
        // the left edge of the rectangle returned below is moved out by 2.
        const int32_t debordeGauche = std::max(0, 100 - seul.Left);
        const int32_t debordeDroite = std::max(0, seul.Right - (100 + canvas.TextWidth(texte)));

        PreparerBitmap(bitmap, 600, 40, clGray, dpi);
        // A solid brush would fill the text's background, and that fill would be counted as ink.
        canvas.GetBrush()->SetStyle(bsClear);
        TRect rect = DessinerTexteXY(canvas, 300, 5, maxLargeur, 0, texte, alignement, style,
                                     dtoSingleLine, clNone);
        const TRect encre = BornesEncre(bitmap, clGray);
        // A text made of blanks alone has no ink to compare.
        if (IsRectEmpty(encre)) continue;
        rect.Left -= debordeGauche;
        rect.Right += debordeDroite;
        // The intersection equals the ink just when the ink lies wholly inside the rectangle.
        ASSERT_EQ(IntersectRect(encre, rect), encre)
            << "\"" << EnUtf8(texte) << "\" at " << dpi << " dpi, alignment " << int(alignement)
            << ", width " << maxLargeur;

        // The halo check needs two more drawings, so it runs on one text in ten.
        if (essai % 10 != 0) continue;
        // The text alone in the halo's colour, so that faint edge pixels count the same.
        PreparerBitmap(bitmap, 600, 40, clGray, dpi);
        canvas.GetFont()->SetColor(clWhite);
        DessinerTexteAvecHalo(canvas, {300, 5, 420, 35}, texte, DT_LEFT | DT_NOPREFIX,
                              dtoSingleLine, clNone);
        const TRect simple = BornesEncre(bitmap, clGray);
        PreparerBitmap(bitmap, 600, 40, clGray, dpi);
        // On this dark colour a halo given as clNone is white, as in HaloOrderOffsetsAndColours,
        // so it matches the white text measured just before. The copies shifted by one pixel in
        // every direction must then push each edge of the ink out by exactly one.
        canvas.GetFont()->SetColor(0x202020);
        DessinerTexteAvecHalo(canvas, {300, 5, 420, 35}, texte, DT_LEFT | DT_NOPREFIX,
                              dtoSingleLine | dtoHalo, clNone);
        if (IsRectEmpty(simple)) continue;
        EXPECT_EQ(BornesEncre(bitmap, clGray),
                  (TRect{simple.Left - 1, simple.Top - 1, simple.Right + 1, simple.Bottom + 1}))
            << EnUtf8(texte);
      }
    }
}

}  // namespace
