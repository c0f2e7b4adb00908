/*
 * Checks where a picture and its caption are placed in a rectangle, and in which order they are
 * drawn. The first test calls only the layout calculation and compares rectangles for several
 * alignments; the second really draws and looks at the pixels. Both fill a
 * TypeParametresImageTexte and read back the resulting rectangles.
 */
#include "CommunProduits/Affichage/Dessin/ImageEtTexte.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"

namespace {

TEST(ImageEtTexte, PlacesCaptionAndPictureByAlignmentAndDisposition) {
  // A 16-pixel picture with a margin of 2: a block of 18, a rectangle of 12; a 50-pixel caption.
  TKzPngImage png;
  png.LoadFromResourceNameNoDPI(u"Carre16");
  TBitmap bitmap;
  PreparerBitmap(bitmap, 200, 20, clWhite);
  struct TCas {
    int32_t Disposition;
    TAlignment Texte, Image;
    bool ImageDabord;
    StringView Legende;
    TRect RectTexte, RectImage;
  };
  // In the first row the caption ends at 50 and the picture starts after the margin, at 52; its
  // top is (20 - 12) / 2 = 4. With the picture first, the caption starts at 12 + 2 = 14. In
  // disposition 2 each is centred on its own, at (200 - 50) / 2 = 75 and (200 - 12) / 2 = 94, so
  // they overlap.
  const TCas cas[] = {
      {0, taLeftJustify, taLeftJustify, false, u"Nom", {0, 0, 50, 20}, {52, 4, 64, 16}},
      {0, taLeftJustify, taLeftJustify, true, u"Nom", {14, 0, 64, 20}, {0, 4, 12, 16}},
      {0, taLeftJustify, taRightJustify, false, u"Nom", {0, 0, 50, 20}, {188, 4, 200, 16}},
      {0, taRightJustify, taRightJustify, false, u"Nom", {138, 0, 188, 20}, {188, 4, 200, 16}},
      {0, taLeftJustify, taCenter, false, u"Nom", {0, 0, 50, 20}, {111, 4, 123, 16}},
      {2, taCenter, taCenter, false, u"Nom", {75, 0, 125, 20}, {94, 4, 106, 16}},
      {0, taCenter, taLeftJustify, false, u"", {75, 0, 125, 20}, {0, 4, 12, 16}},
  };
  for (const TCas& c : cas) {
    TypeParametresImageTexte params;
    params.Texte = c.Legende;
    params.Png = &png;
    params.Marge = 2;
    params.TailleTexte = {50, 14};
    // The given 50 pixels are used as the caption width, which keeps the expected rectangles
    // independent of the font.
    params.LargeurTexteFixe = true;
    params.Disposition = c.Disposition;
    params.AlignTexte = c.Texte;
    params.AlignImage = c.Image;
    params.ImageDabord = c.ImageDabord;
    const TypeDispositionImageTexte d =
        CalculerDispositionImageTexte(*bitmap.GetCanvas(), {0, 0, 200, 20}, params);
    const std::string nom = std::to_string(c.Disposition) + " " + std::to_string(c.Texte) + " " +
                            std::to_string(c.Image) + " " + std::to_string(c.ImageDabord);
    // With an empty caption only the picture's rectangle is compared.
    if (!c.Legende.empty()) EXPECT_EQ(d.RectTexte, c.RectTexte) << nom;
    EXPECT_EQ(d.RectImage, c.RectImage) << nom;
  }
}

TEST(ImageEtTexte, DispositionTwoDrawsThePictureOverTheCaption) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 120, 30, clWhite);
  TypeParametresImageTexte params;
  // Full block characters give a solid black area, so the picture has something to cover.
  params.Texte = u"██████████";
  params.Info = TypeInfoChar::CreateBasic(C_icon_circle_blank, clRed, efsNormal, rNormal);
  params.TailleTexte = bitmap.GetCanvas()->TextExtent(params.Texte);
  params.Disposition = 2;
  params.AlignTexte = taCenter;
  params.AlignImage = taCenter;
  const TypeDispositionImageTexte d =
      DessinerImageEtTexte(*bitmap.GetCanvas(), {0, 0, 120, 30}, params);
  ASSERT_FALSE(IsRectEmpty(d.RectTexte));
  ASSERT_FALSE(IsRectEmpty(d.RectImage));
  // The red ring lies over the black caption where both meet.
  bool rougeSurTexte = false;
  // Scans the middle row of the 30-pixel bitmap, which the ring must cross. Only pure red counts,
  // not its blended edges.
  for (int32_t x = d.RectImage.Left; x < d.RectImage.Right; ++x)
    rougeSurTexte |= bitmap.GetCanvas()->GetPixel(x, 15) == clRed &&
                     x >= d.RectTexte.Left && x < d.RectTexte.Right;
  EXPECT_TRUE(rougeSurTexte);
}

}  // namespace
