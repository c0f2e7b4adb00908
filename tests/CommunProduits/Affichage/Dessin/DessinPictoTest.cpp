/*
 * Checks the drawing of icon glyphs from the font resource up to whole pictures. The first tests
 * read the font's character map directly and compare pixels to prove that the registered face is
 * used. The others build a descriptor, draw it into a small bitmap, then look at pixels, at the
 * returned rectangle or at the text calls caught by a recorder that must be alive during the
 * drawing. Theme objects act on the drawings made while they exist. The end covers canvas
 * restoration, image export and comparison with reference pictures.
 */
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CommunProduits/Affichage/Dessin/Html/PictoBalise.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/PoliceIcones.h"
#include "tests/CommunProduits/Affichage/Dessin/DrawTextEnregistre.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tools/affichage/planches-dessin.h"

namespace {

// Font files store their numbers high byte first: the bytes 0x01 0x02 give 258. There is no bounds
// check, so APosition + 1 must lie inside the span.
uint16_t LireMot(std::span<const uint8_t> AOctets, size_t APosition) {
  return static_cast<uint16_t>(AOctets[APosition] << 8 | AOctets[APosition + 1]);
}

// The glyph index of ACode in the font file's format-4 character map, 0 for none.
uint16_t IndexGlyphe(std::span<const uint8_t> AFonte, char16_t ACode) {
  const uint16_t tables = LireMot(AFonte, 4);
  for (size_t t = 0; t < tables; ++t) {
    // The table directory follows a 12-byte header, with 16 bytes for each table, and the table's
    // offset stands 8 bytes into its entry.
    const size_t entree = 12 + 16 * t;
    if (std::memcmp(AFonte.data() + entree, "cmap", 4) != 0) continue;
    // Offsets have 32 bits and are put together from two words. The first counts from the start of
    // the file, the one of a subtable from the start of the cmap table.
    const size_t cmap =
        static_cast<size_t>(LireMot(AFonte, entree + 8)) << 16 | LireMot(AFonte, entree + 10);
    for (size_t s = 0; s < LireMot(AFonte, cmap + 2); ++s) {
      const size_t sous = cmap + (static_cast<size_t>(LireMot(AFonte, cmap + 8 + 8 * s)) << 16 |
                                  LireMot(AFonte, cmap + 10 + 8 * s));
      if (LireMot(AFonte, sous) != 4) continue;
      // The file stores twice the number of segments, hence the division.
      const size_t segments = LireMot(AFonte, sous + 6) / 2;
      // The four arrays lie one after another with one word per segment; the extra 2 skips a
      // padding word between the end codes and the start codes.
      const size_t fins = sous + 14, debuts = fins + 2 * segments + 2;
      const size_t deltas = debuts + 2 * segments, decalages = deltas + 2 * segments;
      for (size_t i = 0; i < segments; ++i) {
        if (ACode > LireMot(AFonte, fins + 2 * i) || ACode < LireMot(AFonte, debuts + 2 * i))
          continue;
        const uint16_t decalage = LireMot(AFonte, decalages + 2 * i);
        // The sum is meant to wrap at 16 bits: code 0xF00C with a delta of 0x1000 gives 0x1000C,
        // cut to glyph 12.
        if (decalage == 0) return static_cast<uint16_t>(ACode + LireMot(AFonte, deltas + 2 * i));
        // The offset counts from the position of its own word, with 2 bytes for each code after
        // the segment's start. For an offset of 8 and the fourth code of the segment, the glyph is
        // read 8 + 6 = 14 bytes further on.
        const size_t position =
            decalages + 2 * i + decalage + 2 * (ACode - LireMot(AFonte, debuts + 2 * i));
        const uint16_t glyphe = LireMot(AFonte, position);
        // A stored 0 means no glyph and must be returned before the delta is added, which would
        // turn it into a valid-looking index.
        return glyphe ? static_cast<uint16_t>(glyphe + LireMot(AFonte, deltas + 2 * i)) : 0;
      }
    }
  }
  return 0;
}

TEST(PoliceIcones, TheResourceHoldsEveryNamedGlyphUnderItsFamily) {
  const auto fonte = TrouverRessource(u"RCDATA", u"PlimFont");
  ASSERT_TRUE(fonte);
  for (const TNomGlyphe& glyphe : kNomsGlyphes)
    EXPECT_NE(IndexGlyphe(*fonte, glyphe.Code), 0) << EnUtf8(glyphe.Nom);
  // The font has no Latin letter A, so a superposed text needs another face, as a later test
  // checks.
  EXPECT_EQ(IndexGlyphe(*fonte, u'A'), 0);

  std::vector<String> familles;
  // Registers the same data a second time just to learn the family name, then releases that
  // registration by its own handle.
  const intptr_t seconde = AddFontMemResource(fonte->data(), fonte->size(), &familles);
  ASSERT_NE(seconde, 0);
  EXPECT_EQ(familles, std::vector<String>{u"Plim-Font"});
  EXPECT_TRUE(RemoveFontMemResource(seconde));
}

TEST(PoliceIcones, GlyphsDrawInTheRegisteredFontNotAStandIn) {
  // Two numbered glyphs differ in their digits; a stand-in face would draw both alike or not at
  // all.
  TBitmap bitmaps[2];
  const TypeCodeChar codes[2] = {C_icon_observation_attention_parents, C_icon_encouragement};
  for (int i = 0; i < 2; ++i) {
    PreparerBitmap(bitmaps[i], 40, 40, clWhite);
    DessinerPicto(*bitmaps[i].GetCanvas(), {0, 0, 40, 40},
                  TypeInfoChar::CreateBasic(codes[i], clBlack, efsNormal, rNormal), taCenter,
                  taVerticalCenter, clNone);
    // Guards the comparison below: a blank or tiny drawing would otherwise pass as different from
    // the other.
    EXPECT_GT(BornesEncre(bitmaps[i], clWhite).Width(), 25);
  }
  int differents = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      differents +=
          bitmaps[0].GetCanvas()->GetPixel(x, y) != bitmaps[1].GetCanvas()->GetPixel(x, y);
  EXPECT_GT(differents, 10);
}

// A numbered glyph frames its whole box: ink at the middle of each of its four edges. The list
// bar's glyphs are drawn pictograms.
TEST(PoliceIcones, TheListBarsGlyphsAreDrawnNotNumbered) {
  // Tells whether a glyph is framed by looking one pixel inside each edge of its ink. Right and
  // Bottom lie one past the last ink pixel, so Right - 2 mirrors Left + 1.
  const auto encadre = [](TypeCodeChar ACode) {
    TBitmap bitmap;
    PreparerBitmap(bitmap, 60, 60, clWhite);
    TCanvas& canvas = *bitmap.GetCanvas();
    DessinerPicto(canvas, {0, 0, 60, 60},
                  TypeInfoChar::CreateBasic(ACode, clBlack, efsNormal, rNormal), taCenter,
                  taVerticalCenter, clNone);
    const TRect b = BornesEncre(bitmap, clWhite);
    const auto encre = [&](int32_t AX, int32_t AY) {
      // Black on white has equal channels, so the low byte is enough; the threshold of 128 accepts
      // softened edges.
      return (canvas.GetPixel(AX, AY) & 0xFF) < 128;
    };
    const int32_t cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
    return encre(b.Left + 1, cy) && encre(b.Right - 2, cy) && encre(cx, b.Top + 1) &&
           encre(cx, b.Bottom - 2);
  };
  // Shows first that the probe recognizes a framed glyph; without it the negative checks below
  // could pass for a wrong reason.
  ASSERT_TRUE(encadre(C_icon_observation_attention_parents));
  for (const TypeCodeChar code :
       {C_icon_fleche_num, C_icon_cumul_liste, C_icon_copier_liste, C_icon_coller_liste})
    EXPECT_FALSE(encadre(code)) << std::hex << static_cast<uint32_t>(code);
}

TEST(DessinPicto, ColourKindsFollowStateAndTheme) {
  struct TCas {
    TypePlimFontColor Couleur;
    TypePlimFontState Etat;
    bool Sombre;
    TColor Attendue;
  };
  // The dark theme gives fcGreen the pale tone that the pressed state has in the light one, and
  // turns fcWhite to black, whereas fcBlack stays black when pressed.
  const TCas cas[] = {
      {fcGreen, efsNormal, false, 0x008000}, {fcGreen, efsDown, false, 0xC0DCC0},
      {fcGreen, efsNormal, true, 0xC0DCC0},  {fcRed, efsNormal, false, 0x1E00DC},
      {fcRed, efsDown, false, 0x918BF5},     {fcBlue, efsNormal, false, 0xFF0000},
      {fcOrange, efsDown, false, 0x507FFF},  {fcWhite, efsNormal, false, clWhite},
      {fcWhite, efsNormal, true, clBlack},   {fcBlack, efsDown, false, clBlack},
  };
  for (const TCas& c : cas) {
    const TThemeEssai theme(c.Sombre);
    EXPECT_EQ(CouleurPlimFont(c.Couleur, c.Etat), c.Attendue)
        << int(c.Couleur) << " " << int(c.Etat) << " " << c.Sombre;
  }
  // The disabled state overrides the colour asked for, even red. fcNone falls back on the enabled
  // icon colour.
  EXPECT_EQ(CouleurPlimFont(fcRed, efsDisabled), GetCouleurIcone(false));
  EXPECT_EQ(CouleurPlimFont(fcNone, efsNormal), GetCouleurIcone(true));
  EXPECT_EQ(CouleurPlimFont(fcBaseColor, efsDown), GetCouleurBlanche());
}

TEST(DessinPicto, SuperpositionsResolveTheirGlyphColourAndBackground) {
  struct TCas {
    TypePlimFontSuperposition Genre;
    TypePlimFontColor Couleur;
    TypePlimFontState Etat;
    TColor Attendue;
    TypePlimFillMode Remplissage;
    bool AvecFond;
  };
  constexpr TColor kPolice = 0x123456;
  // Follows the chain from request to final colour. fsCheckAll asked for in blue is first turned
  // to fcGreen by its kind, then to 0xC0DCC0 by the pressed state. fcBaseColor takes the font
  // colour passed in, except when disabled. fsUnlock without a colour gets no background although
  // its fill mode is fmEllipse.
  const TCas cas[] = {
      {fsCheckAll, fcNone, efsNormal, 0x008000, fmDetoure, true},
      {fsCheckAll, fcBlue, efsDown, 0xC0DCC0, fmDetoure, true},
      {fsLock, fcNone, efsNormal, 0x1E00DC, fmEllipse, true},
      {fsLock, fcBlue, efsNormal, 0xFF0000, fmEllipse, true},
      {fsCheckNone, fcBaseColor, efsNormal, kPolice, fmDetoure, true},
      {fsCheckNone, fcBaseColor, efsDisabled, GetCouleurIcone(false), fmDetoure, true},
      {fsUnlock, fcNone, efsNormal, GetCouleurIcone(true), fmEllipse, false},
      {fsInformation, fcOrange, efsNormal, 0x00A5FF, fmRect, true},
  };
  for (const TCas& c : cas) {
    TypeInfoSuperposition info;
    info.Superposition = c.Genre;
    info.SuperposClr = c.Couleur;
    const TypeInfoSuperpositionInternalReserved resolue =
        ResoudreSuperposition(info, c.Etat, kPolice);
    EXPECT_EQ(resolue.SuperposTColor, c.Attendue) << int(c.Genre) << " " << int(c.Couleur);
    EXPECT_EQ(resolue.FillMode, c.Remplissage) << int(c.Genre);
    EXPECT_EQ(resolue.SuperposChar, GlypheSuperposition(c.Genre).Code);
    TypeInfoChar descripteur =
        TypeInfoChar::CreateFull(C_icon_user, c.Genre, taAlignTop, c.Couleur, c.Etat);
    EXPECT_EQ(SuperpositionAvecFond(descripteur), c.AvecFond) << int(c.Genre);
  }
}

// A white glyph on a white bitmap, so that only the superposition and its background show.
class DessinSuperposition : public testing::Test {
 protected:
  DessinSuperposition() { PreparerBitmap(FBitmap, 64, 64, clWhite); }

  // The calls that drew the superposition.
  std::vector<TDrawTextEnregistre::TAppel> Dessiner(TypePlimFontSuperposition AGenre,
                                                    TypePlimFontColor ACouleur) {
    // The recorder must exist before the drawing, and its list is taken before it goes out of
    // scope.
    const TDrawTextEnregistre enregistre;
    TypeInfoChar info =
        TypeInfoChar::CreateFull(C_icon_user, AGenre, taAlignBottom, ACouleur, efsNormal);
    info.FontColor = clWhite;
    DessinerPicto(*FBitmap.GetCanvas(), {0, 0, 64, 64}, info, taCenter, taVerticalCenter, clYellow);
    return enregistre.Dessins();
  }
  // Whether a point inside the ellipse around the superposition's zone but outside the zone is
  // of the yellow background (blue low, white high).
  bool FondHorsZone(const TDrawTextEnregistre::TAppel& AAppel) {
    const TRect& rect = AAppel.Rect;
    const TColor pixel = FBitmap.GetCanvas()->GetPixel(rect.Left - 1, rect.Top + rect.Height() / 4);
    return (pixel >> 16 & 0xFF) < 0x40;
  }

  TBitmap FBitmap;
};

TEST_F(DessinSuperposition, CheckAllIsAGreenTickOutlinedWithoutShape) {
  const auto appels = Dessiner(fsCheckAll, fcNone);
  // The outline is made of eight drawings in the background colour around the tick, followed by
  // the tick itself on top.
  ASSERT_EQ(appels.size(), 9u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(appels[i].Couleur, clYellow) << i;
  const auto& coche = appels[8];
  EXPECT_EQ(coche.Texte, String(1, C_icon_ok));
  EXPECT_EQ(coche.Couleur, 0x008000);
  EXPECT_EQ(coche.Police, u"Plim-Font");
  // Half the frame, ending at the glyph's right edge, at the bottom; the rectangle drawn in is
  // twice the zone wide, one line high.
  const TRect glyphe =
      MesurerPictoZone(*FBitmap.GetCanvas(), {0, 0, 64, 64},
                       TypeInfoChar::CreateBasic(C_icon_user, clWhite, efsNormal, rNormal));
  // The measured zone starts at the left of the frame while the drawing is centred, so the glyph's
  // right edge moves by half the free width: for a glyph 48 wide, by (64 - 48) / 2 = 8.
  const int32_t centrage = (64 - glyphe.Width()) / 2;
  EXPECT_NEAR(coche.Rect.Left + coche.Rect.Width() / 2, glyphe.Right + centrage, 1);
  EXPECT_EQ(coche.Rect.Top + coche.Hauteur, 64);
  EXPECT_LE(coche.Hauteur, 32);
  EXPECT_GE(coche.Hauteur, 24);
  EXPECT_FALSE(FondHorsZone(coche));
}

TEST_F(DessinSuperposition, LockIsRedOverAnEllipseOfTheBackground) {
  auto appels = Dessiner(fsLock, fcNone);
  // The ellipse separates the lock from the glyph, so there is no outline and just one text call.
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0].Couleur, 0x1E00DC);
  EXPECT_TRUE(FondHorsZone(appels[0]));
  PreparerBitmap(FBitmap, 64, 64, clWhite);
  appels = Dessiner(fsLock, fcBlue);
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0].Couleur, 0xFF0000);
}

TEST(DessinPicto, BaseColourTakesTheCanvasFontColour) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 40, 40, clWhite);
  // The superposition is drawn last, so the last recorded call carries its colour: the canvas font
  // colour normally, the disabled icon colour otherwise.
  bitmap.GetCanvas()->GetFont()->SetColor(clPurple);
  for (const TypePlimFontState etat : {efsNormal, efsDisabled}) {
    const TDrawTextEnregistre enregistre;
    DessinerPicto(*bitmap.GetCanvas(), {0, 0, 40, 40},
                  TypeInfoChar::CreateFull(C_icon_user, fsCheckNone, taAlignTop, fcBaseColor, etat),
                  taCenter, taVerticalCenter, clNone);
    ASSERT_FALSE(enregistre.Dessins().empty());
    EXPECT_EQ(enregistre.Dessins().back().Couleur,
              etat == efsNormal ? clPurple : GetCouleurIcone(false));
  }
}

TEST(DessinPicto, SuperposedTextsTakeTheirFaceFromTheirFirstCharacter) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 40, 40, clWhite);
  // A digit leads to Calibri and a letter to Tahoma, and neither text is drawn in the icon font.
  for (const auto& [texte, police] : {std::pair{u"12", u"Calibri"}, std::pair{u"A", u"Tahoma"}}) {
    const TDrawTextEnregistre enregistre;
    const TRect rect = DessinerPicto(
        *bitmap.GetCanvas(), {0, 0, 40, 40},
        TypeInfoChar::CreateFullSupText(C_icon_calendar, texte, taAlignBottom, fcRed, efsNormal),
        taLeftJustify, taVerticalCenter, clNone);
    ASSERT_EQ(enregistre.Dessins().size(), 1u);
    EXPECT_EQ(enregistre.Dessins()[0].Police, police);
    EXPECT_EQ(enregistre.Dessins()[0].Texte, texte);
    // Inside the frame with hcNone, the ink filling half its height.
    EXPECT_EQ(rect.Bottom, 40);
    EXPECT_LE(enregistre.Dessins()[0].Rect.Left + enregistre.Dessins()[0].Rect.Width() / 2,
              rect.Right + 1);
  }
}

TEST(DessinPicto, BesideThePictureTheZoneRunsToTheSuperpositionsEdge) {
  TBitmap bitmap;
  // The bitmap is twice as wide as the frame, which leaves room for the text that hcACote puts
  // beside the glyph.
  PreparerBitmap(bitmap, 80, 40, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  TypeInfoChar info =
      TypeInfoChar::CreateFullSupText(C_icon_calendar, u"12", taAlignBottom, fcRed, efsNormal);
  const TRect dedans = MesurerPictoZone(canvas, {0, 0, 40, 40}, info);
  info.InfoSuperposition.SuperposHorsCadre = hcACote;
  const TRect aCote = MesurerPictoZone(canvas, {0, 0, 40, 40}, info);
  EXPECT_EQ(aCote.Left, dedans.Left);
  EXPECT_GT(aCote.Right, dedans.Right + 5);
  // Measuring draws nothing.
  EXPECT_TRUE(IsRectEmpty(BornesEncre(bitmap, clWhite)));
  // The whole picture lies inside the returned rectangle.
  DessinerPicto(canvas, {0, 0, 40, 40}, info, taLeftJustify, taAlignTop, clNone);
  EXPECT_LE(BornesEncre(bitmap, clWhite).Right, aCote.Right + 2);
}

TEST(DessinPicto, OnlyAGivenBackgroundFillsTheFrame) {
  for (const TColor fond : {clNone, clYellow}) {
    TBitmap bitmap;
    PreparerBitmap(bitmap, 40, 40, clWhite);
    TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_ok, clBlack, efsNormal, rNormal);
    // BkgColor fills the frame; the last argument of DessinerPicto is another background, the one
    // behind a superposition, and stays clNone here.
    info.BkgColor = fond;
    DessinerPicto(*bitmap.GetCanvas(), {0, 0, 40, 40}, info, taCenter, taVerticalCenter, clNone);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 0), fond == clNone ? clWhite : clYellow);
  }
}

TEST(DessinPicto, OverlaysTakeTheirRatioOfTheFrame) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 40, 40, clWhite);
  TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_user, clBlack, efsNormal, rNormal);
  info.FullFrameSuperpositionInfo = {
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_remove, rPetit, fcRed),
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_ok, rNormal, fcGreen),
      TypeFullFrameSuperpositionInfoChar::Empty()};
  // Without outline this overlay doesn't pass through the recorded text function, so the test
  // looks for its green in the pixels instead.
  info.FullFrameSuperpositionInfo[1].Detoure = false;
  const TDrawTextEnregistre enregistre;
  DessinerPicto(*bitmap.GetCanvas(), {0, 0, 40, 40}, info, taCenter, taVerticalCenter, clNone);
  // The outlined small one through the halo (eight times around, then itself), at 0.6 of the
  // frame less the outline's 2; the plain normal one by a text-out.
  const auto dessins = enregistre.Dessins();
  // Nine calls come from the outlined overlay alone; the empty descriptor at the end of the list
  // adds none.
  ASSERT_EQ(dessins.size(), 9u);
  EXPECT_EQ(dessins[8].Texte, String(1, C_icon_remove));
  // The small ratio gives 0.6 x 40 = 24, and the outline takes 2.
  EXPECT_EQ(dessins[8].Hauteur, 24 - 2);
  EXPECT_EQ(dessins[8].Couleur, 0x1E00DC);
  bool vert = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) vert |= bitmap.GetCanvas()->GetPixel(x, y) == 0x008000;
  EXPECT_TRUE(vert);
}

// The canvas as DessinPicto must leave it.
struct TEtatCanevas {
  String Nom;
  int32_t Hauteur;
  TFontStyles Style;
  TColor Police, Stylo, Pinceau;
  TBrushStyle StylePinceau;
  // Copies the values and not the font, pen or brush objects, so that a later comparison sees a
  // change made to them.
  explicit TEtatCanevas(TCanvas& ACanvas)
      : Nom(ACanvas.GetFont()->GetName()),
        Hauteur(ACanvas.GetFont()->GetHeight()),
        Style(ACanvas.GetFont()->GetStyle()),
        Police(ACanvas.GetFont()->GetColor()),
        Stylo(ACanvas.GetPen()->GetColor()),
        Pinceau(ACanvas.GetBrush()->GetColor()),
        StylePinceau(ACanvas.GetBrush()->GetStyle()) {}
  friend bool operator==(const TEtatCanevas&, const TEtatCanevas&) = default;
};

// Takes the place of the text function to make a drawing fail halfway, after the canvas has been
// changed.
int DrawTextQuiLeve(HDC, StringView, TRect&, uint32_t) { throw Exception(u"panne"); }

TEST(DessinPicto, TheCanvasComesBackAsItWasAlsoWhenAStepRaises) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 40, 40, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  // Unusual values are set on purpose: a drawing that put back defaults instead of the former
  // state would be caught.
  canvas.GetFont()->SetStyle(fsItalic);
  canvas.GetPen()->SetColor(clLime);
  canvas.GetBrush()->SetColor(clAqua);
  const TEtatCanevas avant(canvas);
  TypeInfoChar info =
      TypeInfoChar::CreateFullSupText(C_icon_user, u"3", taAlignBottom, fcRed, efsNormal);
  // Text, white disc and outlined overlay are combined so that one call goes through several steps
  // that change the canvas.
  info.FontColor = clMaroon;
  info.AvecRondBlancDessous = true;
  info.FullFrameSuperpositionInfo = {
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_remove, rMoyen, fcRed)};
  DessinerPicto(canvas, {0, 0, 40, 40}, info, taCenter, taVerticalCenter, clNone);
  EXPECT_TRUE(TEtatCanevas(canvas) == avant);
  MesurerPictoZone(canvas, {0, 0, 40, 40}, info);
  EXPECT_TRUE(TEtatCanevas(canvas) == avant);

  // The replacement is global. EXPECT_THROW doesn't leave the test when it fails, so the line that
  // takes the function out again is still reached and later tests draw normally.
  DefinirDrawTextDessin(&DrawTextQuiLeve);
  EXPECT_THROW(DessinerPicto(canvas, {0, 0, 40, 40}, info, taCenter, taVerticalCenter, clNone),
               Exception);
  DefinirDrawTextDessin(nullptr);
  EXPECT_TRUE(TEtatCanevas(canvas) == avant);
}

TEST(DessinPicto, AnEmptyStringDrawsNothingAndGivesTheFrame) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 40, 40, clWhite);
  const TRect cadre{2, 3, 30, 33};
  // With nothing to draw, even the red background is left out and the frame comes back unchanged;
  // one glyph is enough to have the frame filled from its corner at 2, 3.
  EXPECT_EQ(DessinerTextePicto(*bitmap.GetCanvas(), cadre, u"", taCenter, taVerticalCenter, clNone,
                               clRed),
            cadre);
  EXPECT_TRUE(IsRectEmpty(BornesEncre(bitmap, clWhite)));
  DessinerTextePicto(*bitmap.GetCanvas(), cadre, String(1, C_icon_ok), taCenter, taVerticalCenter,
                     clNone, clRed);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(2, 3), clRed);
}

TEST(DessinPicto, PicturesOfADescriptor) {
  // A descriptor that isn't initialized gives no picture: a null pointer or an empty text, which
  // callers must expect.
  EXPECT_EQ(PictoVersPng({20, 20}, TypeInfoChar::Empty(), true, clBlack), nullptr);
  EXPECT_EQ(PictoVersBaliseImg(20, TypeInfoChar::Empty(), clBlack), u"");

  // With clNone in the descriptor, the colour passed to the export decides.
  const TypeInfoChar info = TypeInfoChar::CreateBasic(C_icon_lock, clNone, efsNormal, rNormal);
  const auto png = PictoVersPng({20, 20}, info, true, clRed);
  ASSERT_NE(png, nullptr);
  EXPECT_LE(png->GetWidth(), 20);
  EXPECT_EQ(png->GetHeight(), 20);
  TBitmap bitmap;
  // The 32-bit format is chosen before the assignment so that there is an alpha byte to read: byte
  // 3 of the first pixel is the transparency of the top left corner.
  bitmap.SetPixelFormat(pf32bit);
  bitmap.Assign(*png);
  // Transparent around the glyph, red inside.
  EXPECT_EQ(bitmap.ScanLine(0)[3], 0);
  bool rouge = false;
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x)
      rouge |= bitmap.GetCanvas()->GetPixel(x, y) == clRed;
  EXPECT_TRUE(rouge);
  EXPECT_EQ(PictoVersBaliseImg(20, info, clRed).substr(0, 5), u"<img ");

  // Here transparency is a key colour and not an alpha channel, so pixels outside the glyph carry
  // clFuchsia itself.
  const auto bmp = PictoVersBitmap(info, {24, 24}, clFuchsia);
  EXPECT_TRUE(bmp->GetTransparent());
  EXPECT_EQ(bmp->GetTransparentColor(), clFuchsia);
  EXPECT_EQ(bmp->GetCanvas()->GetPixel(0, 0), clFuchsia);
}

TEST(DessinPicto, InAShapeTheDescriptorIsTheShapesTextOrDrawnOverIt) {
  TBitmap bitmap;
  PreparerBitmap(bitmap, 60, 30, clWhite);
  TCanvas& canvas = *bitmap.GetCanvas();
  const TCtrlColors couleurs = TCtrlColors::CreateMulti(clWhite, clNavy, clNavy, clNone);
  const TEtatCanevas avant(canvas);
  const TypeResultatForme simple = DessinerPictoDansForme(
      canvas, {0, 0, 30, 30}, TypeInfoChar::CreateBasic(C_icon_ok, clNone, efsNormal, rNormal),
      csCircle, couleurs, pFin, false, true);
  EXPECT_FALSE(IsRectEmpty(simple.RectForme));
  // Starts after the first shape, so the calls it holds belong to the shape with the lock alone.
  // The lock comes last because superpositions are drawn over the glyph.
  const TDrawTextEnregistre enregistre;
  DessinerPictoDansForme(
      canvas, {30, 0, 60, 30},
      TypeInfoChar::CreateFull(C_icon_ok, fsLock, taAlignBottom, fcNone, efsNormal), csCircle,
      couleurs, pFin, false, true);
  // The lock drawn by the descriptor over the navy fill.
  ASSERT_FALSE(enregistre.Dessins().empty());
  EXPECT_EQ(enregistre.Dessins().back().Texte, String(1, C_icon_lock));
  EXPECT_EQ(canvas.GetFont()->GetName(), avant.Nom);
}

TEST(DessinPicto, SheetEqualsItsGoldenImage) {
  for (const bool sombre : {false, true}) {
    // The theme is in place before anything is drawn and lasts for both resolutions.
    const TThemeEssai theme(sombre);
    for (const int32_t dpi : {96, 144}) {
      TBitmap bitmap;
      const TSize taille = TaillePlancheGlyphes(dpi);
      PreparerBitmap(bitmap, taille.cx, taille.cy, clWhite, dpi);
      DessinerPlancheGlyphes(*bitmap.GetCanvas(), dpi);
      // The name identifies theme and resolution, as in glyphes-sombre-144.png, so each of the
      // four pictures has its own reference. An empty comparison text means that they match.
      const std::string nom =
          std::string("glyphes-") + (sombre ? "sombre-" : "clair-") + std::to_string(dpi) + ".png";
      EXPECT_EQ(ComparerImageReference(Capturer(bitmap, nom), nom, 2), "");
    }
  }
}

}  // namespace
