/*
 * Checks the geometry and small value types that drawing relies on, then how text is placed in a
 * rectangle. Rectangles are compared with figures worked out by hand, images are checked by the
 * bounds of their ink and the colours of their corners, and text by the DrawText calls recorded
 * while it is drawn. A canvas that only records stands for one without device, where the text must
 * arrive as a single entry.
 */
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Affichage/Dessin/CanevasEnregistreur.h"
#include "tests/CommunProduits/Affichage/Dessin/DrawTextEnregistre.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"

namespace {

TEST(TypesDessin, AligningAndFittingRectangles) {
  // In the first case 11 pixels are spare each way: both offsets are 5, and the rectangle comes
  // out 10 high but 11 wide, its right edge as far from the container's as its left. In the last,
  // contents larger than the container overflow it equally on opposite sides.
  const struct {
    int32_t W, H;
    TRect Conteneur;
    TAlignment Horizontal;
    TVerticalAlignment Vertical;
    TRect Attendu;
  } cas[] = {
      {10, 10, {0, 0, 21, 21}, taCenter, taVerticalCenter, {5, 5, 16, 15}},
      {10, 4, {10, 20, 50, 40}, taLeftJustify, taAlignTop, {10, 20, 20, 24}},
      {10, 4, {10, 20, 50, 40}, taRightJustify, taAlignBottom, {40, 36, 50, 40}},
      {40, 30, {0, 0, 20, 20}, taCenter, taVerticalCenter, {-10, -5, 30, 25}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(AlignerRectDansRect(c.W, c.H, c.Conteneur, c.Horizontal, c.Vertical), c.Attendu)
        << c.W << "x" << c.H;

  TBitmap source;
  source.SetSize(100, 50);
  TKzPngImage image;
  image.Assign(source);
  TRect sortie;
  // An image of 100 x 50 in a 40 x 40 frame is scaled by 0.4 to 40 x 20, which leaves 20 pixels of
  // height to share: 10 above when centred, 20 above when at the bottom. In the 400 x 20 frame
  // further down, the height sets the same scale.
  ASSERT_TRUE(AjusterRectImage({0, 0, 40, 40}, &image, taCenter, taVerticalCenter, sortie));
  EXPECT_EQ(sortie, (TRect{0, 10, 40, 30}));
  ASSERT_TRUE(AjusterRectImage({0, 0, 40, 40}, &image, taLeftJustify, taAlignBottom, sortie));
  EXPECT_EQ(sortie, (TRect{0, 20, 40, 40}));
  ASSERT_TRUE(AjusterRectImage({0, 0, 400, 20}, &image, taLeftJustify, taAlignTop, sortie));
  EXPECT_EQ(sortie, (TRect{0, 0, 40, 20}));
  // On failure the output is still written: a rectangle of no width at the frame's left edge.
  EXPECT_FALSE(AjusterRectImage({5, 6, 40, 40}, nullptr, taCenter, taVerticalCenter, sortie));
  EXPECT_EQ(sortie, (TRect{5, 6, 5, 40}));
  EXPECT_FALSE(AjusterRectImage({5, 6, 5, 40}, &image, taCenter, taVerticalCenter, sortie));
}

TEST(TypesDessin, PngDrawnUnscaledWhereItFitsElseStretched) {
  TKzPngImage image;
  image.LoadFromResourceNameNoDPI(u"Carre16");
  TBitmap bitmap;
  PreparerBitmap(bitmap, 40, 40, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  // The image is 16 pixels wide, so it is drawn at its own size with (32 - 16) / 2 = 8 pixels
  // around it. The red and yellow corners show that it is neither cropped nor turned.
  EXPECT_EQ(DessinerPngDansRect(canvas, {0, 0, 32, 32}, &image, taCenter, taVerticalCenter),
            (TRect{8, 8, 24, 24}));
  EXPECT_EQ(BornesEncre(bitmap, clWhite), (TRect{8, 8, 24, 24}));
  EXPECT_EQ(canvas.GetPixel(8, 8), clRed);
  EXPECT_EQ(canvas.GetPixel(23, 23), clYellow);

  PreparerBitmap(bitmap, 40, 40, clWhite);
  EXPECT_EQ(DessinerPngDansRect(canvas, {2, 2, 12, 12}, &image, taCenter, taVerticalCenter),
            (TRect{2, 2, 12, 12}));
  EXPECT_EQ(BornesEncre(bitmap, clWhite), (TRect{2, 2, 12, 12}));
  EXPECT_EQ(canvas.GetPixel(2, 2), clRed);
  EXPECT_EQ(canvas.GetPixel(11, 11), clYellow);
}

TEST(TypesDessin, ParityAndValueTypes) {
  // The flag chooses the direction, up for true and down for false, and only counts when the
  // parity has to change. Negative numbers matter here: -3 % 2 is -1 in C++, so a test for a
  // remainder of 1 would miss them.
  EXPECT_EQ(RendreImpair(8, true), 9);
  EXPECT_EQ(RendreImpair(8, false), 7);
  EXPECT_EQ(RendreImpair(7, false), 7);
  EXPECT_EQ(RendrePair(7, false), 6);
  EXPECT_EQ(RendrePair(7, true), 8);
  EXPECT_EQ(RendrePair(-3, true), -2);
  EXPECT_TRUE(EstImpair(-3));
  EXPECT_TRUE(EstPair(0));

  const TCtrlColors une = TCtrlColors::CreateOne(clRed, clBlue);
  // CreateOne repeats its first colour in the first three places and puts the second in the last.
  EXPECT_EQ(une, TCtrlColors::CreateMulti(clRed, clRed, clRed, clBlue));
  TShapeInfos forme = TShapeInfos::CreateFull(csCircle, u"A", une, u"aide", pEpais);
  EXPECT_TRUE(forme.Initialized());
  EXPECT_EQ(forme.FText, u"A");
  forme.Reset();
  EXPECT_FALSE(forme.Initialized());
  EXPECT_EQ(forme.FPerimetre, pFin);
  EXPECT_EQ(forme.Colors, TCtrlColors{});

  TypeEtatControle a, b;
  EXPECT_EQ(a, b);
  b.Rond = true;
  EXPECT_NE(a, b);
}

// A concave arrow and a hexagon whose vertices lie on the test lines: a vertex on the line counts
// once, a point level with a horizontal edge is decided by the other edges.
TEST(TypesDessin, PointInPolygonByCrossings) {
  // The arrow's notch is at (4, 5). Counting to the right, (6, 5) meets the outline once, at the
  // tip, and is inside; (2, 5) meets it at the notch and at the tip, which makes two, and is
  // outside.
  const TPoint fleche[] = {{0, 0}, {10, 5}, {0, 10}, {4, 5}};
  const TPoint alveole[] = {{0, 7},   {12, 0},  {13, 0},  {25, 7},
                            {25, 20}, {13, 27}, {12, 27}, {0, 20}};
  struct Cas {
    std::span<const TPoint> Polygone;
    TPoint Point;
    bool Dedans;
  };
  const Cas cas[] = {
      {fleche, {6, 5}, true},     {fleche, {2, 5}, false},  {fleche, {1, 1}, true},
      {fleche, {11, 5}, false},   {fleche, {-1, 5}, false}, {alveole, {12, 13}, true},
      {alveole, {1, 7}, true},    {alveole, {12, 1}, true}, {alveole, {-1, 7}, false},
      {alveole, {26, 13}, false}, {alveole, {2, 1}, false}, {alveole, {12, 28}, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(PointDansPolygone(c.Point.X, c.Point.Y, c.Polygone), c.Dedans)
        << c.Point.X << "," << c.Point.Y;
  EXPECT_FALSE(PointDansPolygone(0, 0, {}));
}

TEST(TypesDessin, ACanvasWithoutDeviceReceivesTheTextOnce) {
  TCanevasEnregistreur enregistreur;
  EcrireTexteDansRect(enregistreur, {10, 20, 100, 40}, u"Salle", DT_CENTER, 3, 2);
  EXPECT_TRUE(enregistreur.Remplissages.empty());
  ASSERT_EQ(enregistreur.Textes.size(), 1u);
  // The two last arguments are added to the rectangle's corner: 10 + 3 and 20 + 2. DT_CENTER does
  // not move the point recorded.
  EXPECT_EQ(enregistreur.Textes[0].X, 13);
  EXPECT_EQ(enregistreur.Textes[0].Y, 22);
  EXPECT_EQ(enregistreur.Textes[0].Texte, u"Salle");

  DessinerTexteRect(enregistreur, {5, 6, 50, 30}, u"Cours", DT_VCENTER);
  ASSERT_EQ(enregistreur.Textes.size(), 2u);
  EXPECT_EQ(enregistreur.Textes[1].X, 5);
  EXPECT_EQ(enregistreur.Textes[1].Y, 6);
  EXPECT_FALSE(TexteVersCanevasEnregistreur(*TBitmap().GetCanvas(), 0, 0, u"x"));
}

TEST(TypesDessin, TextInARectangle) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 200, 60, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  const int32_t ligne = canvas.TextHeight(u"M");
  {
    // Too wide to centre: left-aligned 3 pixels in.
    const TDrawTextEnregistre enregistre;
    EcrireTexteDansRect(canvas, {10, 10, 40, 30}, u"Un texte bien trop large", DT_CENTER, 0, 0);
    ASSERT_EQ(enregistre.Dessins().size(), 1u);
    // Both sides are drawn in by 3 pixels, from 10 and 40 to 13 and 37, and DT_CENTER is gone from
    // the format.
    EXPECT_EQ(enregistre.Dessins()[0].Rect, (TRect{13, 10, 37, 30}));
    EXPECT_EQ(enregistre.Dessins()[0].Format, DT_SINGLELINE | DT_NOPREFIX);
  }
  {
    const TDrawTextEnregistre enregistre;
    DessinerTexteRect(canvas, {10, 0, 190, 40}, u"Centré", DT_CENTER | DT_VCENTER);
    ASSERT_EQ(enregistre.Dessins().size(), 1u);
    // Vertical centring is worked out in the rectangle itself, while horizontal centring is left
    // to DrawText.
    EXPECT_EQ(enregistre.Dessins()[0].Rect,
              (TRect{10, (40 - ligne) / 2, 190, (40 - ligne) / 2 + ligne}));
    EXPECT_EQ(enregistre.Dessins()[0].Format & DT_CENTER, DT_CENTER);
  }
  // Lower than its lines: whole lines only; lower than one line: unchanged.
  TRect rect{0, 0, 60, 2 * ligne + ligne / 2};
  CentrerTexteVerticalement(canvas, rect, u"un deux trois quatre cinq six", DT_WORDBREAK, 0);
  EXPECT_EQ(rect, (TRect{0, 0, 60, 2 * ligne}));
  rect = {0, 0, 60, ligne - 1};
  CentrerTexteVerticalement(canvas, rect, u"un deux trois quatre cinq six", DT_WORDBREAK, 0);
  EXPECT_EQ(rect, (TRect{0, 0, 60, ligne - 1}));

  TRect sortie{1, 1, 1, 1};
  // With an empty text the background is not painted either, and the output is reset to an empty
  // rectangle.
  DessinerTexteSurFond(canvas, clYellow, {0, 0, 200, 60}, u"", taCenter, taVerticalCenter, 0,
                       sortie);
  EXPECT_EQ(sortie, TRect{});
  EXPECT_EQ(canvas.GetPixel(1, 1), clWhite);
  DessinerTexteSurFond(canvas, clYellow, {0, 0, 200, 60}, u"Fond", taRightJustify, taAlignBottom, 1,
                       sortie);
  EXPECT_EQ(canvas.GetPixel(1, 1), clYellow);
  // The bold style stays on the font after the call, which the width compared at the end depends
  // on.
  EXPECT_EQ(canvas.GetFont()->GetStyle(), fsBold);
  EXPECT_EQ(sortie.Right, 198);
  EXPECT_EQ(sortie.Bottom, 60);
  EXPECT_EQ(sortie.Width(), canvas.TextWidth(u"Fond"));
}

}  // namespace
