/*
 * Checks measured and drawn text by the ink it leaves on small white bitmaps. A test draws on one
 * sheet, takes the bounds of its non-white pixels, and compares them with a second sheet drawn by
 * plain TextOut, with widths from TextWidth, or with the rectangle that DT_CALCRECT gave. Some
 * tests go down to single pixels, against Qt's own painter or a golden image. Ink adds up on a
 * sheet, so one that is used again must be erased between two measures.
 */
#include "CommunProduits/Affichage/Plateforme/Chemins.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// A white bitmap whose canvas draws black "Arial" text on a clear brush.
struct TFeuilleTexte {
  // Declared before Canvas, because members are initialised in this order and the reference is
  // taken from the bitmap.
  TBitmap Bitmap;
  TCanvas& Canvas;
  explicit TFeuilleTexte(int32_t ALargeur = 300, int32_t AHauteur = 120)
      : Canvas(*Bitmap.GetCanvas()) {
    Bitmap.SetSize(ALargeur, AHauteur);
    Canvas.GetFont()->SetName(u"Arial");
    // A negative height sets the size of the characters themselves, a positive one that of the
    // whole cell, as in GDI.
    Canvas.GetFont()->SetHeight(-13);
    Canvas.GetFont()->SetColor(clBlack);
    Canvas.GetBrush()->SetStyle(bsClear);
  }
  // The bounds of the non-white pixels; empty when there are none.
  TRect Encre() const {
    // Starts inside out, left at the width and right at 0, so that the first inked pixel sets all
    // four sides. With no ink it stays inside out, which counts as empty, and a zero rectangle is
    // returned: two blank sheets compare equal whatever their size.
    TRect encre{Bitmap.GetWidth(), Bitmap.GetHeight(), 0, 0};
    for (int y = 0; y < Bitmap.GetHeight(); ++y) {
      // ScanLine is not const, hence the cast; the row is only read. The mask below leaves out the
      // top byte, so alpha does not count as ink.
      const auto* ligne =
          reinterpret_cast<const uint32_t*>(const_cast<TBitmap&>(Bitmap).ScanLine(y));
      for (int x = 0; x < Bitmap.GetWidth(); ++x)
        if ((ligne[x] & 0xFFFFFF) != 0xFFFFFF) {
          encre.Left = std::min(encre.Left, x);
          encre.Top = std::min(encre.Top, y);
          // Right and Bottom are exclusive: a single pixel at (5, 5) gives {5, 5, 6, 6}.
          encre.Right = std::max(encre.Right, x + 1);
          encre.Bottom = std::max(encre.Bottom, y + 1);
        }
    }
    return IsRectEmpty(encre) ? TRect{} : encre;
  }
  // Paints the sheet white and goes back to a clear brush. The font is kept, but the brush colour
  // is now white, so a test that wants a coloured background must set style and colour again.
  void Effacer() {
    Canvas.GetBrush()->SetStyle(bsSolid);
    Canvas.GetBrush()->SetColor(clWhite);
    Canvas.FillRect({0, 0, Bitmap.GetWidth(), Bitmap.GetHeight()});
    Canvas.GetBrush()->SetStyle(bsClear);
  }
  // ARect is taken by value: DT_CALCRECT writes the measure into the copy, which is returned, and
  // nothing is drawn.
  TRect CalculerRect(StringView ATexte, TRect ARect, uint32_t AFormat) {
    DrawTextW(Canvas.GetHandle(), ATexte, ARect, AFormat | DT_CALCRECT);
    return ARect;
  }
};

// Draws AFormat's text alone and the oracle's line with TextOut: the same pixels.
void VerifierCommeTextOut(StringView ATexte, uint32_t AFormat, int32_t ALargeur, StringView ALigne,
                          const char* ACas) {
  // Both sheets are new, with the same font, and both texts start at (10, 10), so the bounds of
  // their ink can be compared directly.
  TFeuilleTexte clone, oracle;
  TRect rect{10, 10, 10 + ALargeur, 60};
  DrawTextW(clone.Canvas.GetHandle(), ATexte, rect, AFormat);
  oracle.Canvas.TextOut(10, 10, ALigne);
  EXPECT_EQ(clone.Encre(), oracle.Encre()) << ACas;
}

TEST(DessinTexte, PrefixesEllipsesAndBreaksFollowTheWidthsOfTextWidth) {
  TFeuilleTexte f;
  TCanvas& c = f.Canvas;
  const int32_t hauteur = c.TextHeight(u"M");

  // "&Fichier" draws "Fichier" with "F" underlined, below the baseline.
  TRect rect{10, 10, 200, 60};
  DrawTextW(c.GetHandle(), u"&Fichier", rect, DT_SINGLELINE);
  const TRect avecSouligne = f.Encre();
  // The lowest inked row is the underline: black under the middle of "F", white just past "Fi".
  EXPECT_EQ(c.GetPixel(10 + c.TextWidth(u"F") / 2, avecSouligne.Bottom - 1), clBlack);
  EXPECT_EQ(c.GetPixel(10 + c.TextWidth(u"Fi") + 2, avecSouligne.Bottom - 1), clWhite)
      << "only F is underlined";
  f.Effacer();
  c.TextOut(10, 10, u"Fichier");
  const TRect sansSouligne = f.Encre();
  EXPECT_GT(avecSouligne.Bottom, sansSouligne.Bottom);

  VerifierCommeTextOut(u"a&&b", DT_SINGLELINE, 200, u"a&b", "&& gives &");
  VerifierCommeTextOut(u"a&&b", DT_SINGLELINE | DT_NOPREFIX, 200, u"a&&b", "DT_NOPREFIX");
  VerifierCommeTextOut(u"ab&", DT_SINGLELINE, 200, u"ab", "a final & goes");

  // The longest prefix that fits with the ellipsis.
  const String longue = u"Emploi du temps des classes de seconde";
  // Three pixels more than "Emploi du temps", far less than the whole text, so a cut is certain.
  const int32_t largeur = c.TextWidth(u"Emploi du temps") + 3;
  // Grows while one more character plus the three dots still fits, so it stops on the longest
  // prefix allowed. It ends because the whole text is wider than the limit.
  size_t garde = 0;
  while (c.TextWidth(longue.substr(0, garde + 1) + u"...") <= largeur) ++garde;
  VerifierCommeTextOut(longue, DT_SINGLELINE | DT_END_ELLIPSIS, largeur,
                       longue.substr(0, garde) + u"...", "DT_END_ELLIPSIS");
  // DT_WORD_ELLIPSIS cuts only the too-wide word.
  const int32_t mot = c.TextWidth(u"Anticonstitutionnellement") - 10;
  size_t gardeMot = 0;
  while (c.TextWidth(String(u"Anticonstitutionnellement").substr(0, gardeMot + 1) + u"...") <= mot)
    ++gardeMot;
  VerifierCommeTextOut(u"Anticonstitutionnellement", DT_SINGLELINE | DT_WORD_ELLIPSIS, mot,
                       String(u"Anticonstitutionnellement").substr(0, gardeMot) + u"...",
                       "DT_WORD_ELLIPSIS");

  // DT_CALCRECT: one line ends at the text's end; several keep the left edge and take the widest
  // line; a word wider than the rectangle widens it.
  EXPECT_EQ(f.CalculerRect(u"Salle 12", {5, 7, 200, 8}, DT_SINGLELINE),
            (TRect{5, 7, 5 + c.TextWidth(u"Salle 12"), 7 + hauteur}));
  // One pixel more than "lundi mardi", so the first line holds just these two words; "mercredi"
  // and "jeudi" take a line each, which makes the three lines expected.
  const int32_t etroit = c.TextWidth(u"lundi mardi") + 1;
  EXPECT_EQ(f.CalculerRect(u"lundi mardi mercredi jeudi", {5, 7, 5 + etroit, 8}, DT_WORDBREAK),
            (TRect{5, 7, 5 + c.TextWidth(u"lundi mardi"), 7 + 3 * hauteur}));
  // The long word stands alone between "a" and "b", hence three lines, and the 20 pixel width
  // grows to that word's.
  EXPECT_EQ(f.CalculerRect(u"a Anticonstitutionnellement b", {0, 0, 20, 1}, DT_WORDBREAK),
            (TRect{0, 0, c.TextWidth(u"Anticonstitutionnellement"), 3 * hauteur}));
  // "\r\n" counts as one break, and "\r" or "\n" alone as one too: three breaks, four lines.
  EXPECT_EQ(f.CalculerRect(u"un\r\ndeux\rtrois\nquatre", {0, 0, 200, 1}, 0).Bottom, 4 * hauteur);

  // A word wider than the rectangle stays whole on its line (clipped to the rectangle).
  f.Effacer();
  // Only 20 pixels wide; DT_NOCLIP below lets the ink run past the right edge, where it can be
  // measured.
  TRect etroite{10, 10, 30, 100};
  EXPECT_EQ(
      DrawTextW(c.GetHandle(), u"a Anticonstitutionnellement", etroite, DT_WORDBREAK | DT_NOCLIP),
      2 * hauteur);
  // Two pixels are allowed because the last letter's ink may stop short of its advance width.
  EXPECT_GE(f.Encre().Right, 10 + c.TextWidth(u"Anticonstitutionnellement") - 2);

  // DT_VCENTER and DT_BOTTOM, and what they return.
  for (const auto& [format, haut] :
       {std::pair{DT_VCENTER, 10 + (50 - hauteur) / 2}, std::pair{DT_BOTTOM, 60 - hauteur}}) {
    f.Effacer();
    TRect boite{10, 10, 200, 60};
    EXPECT_EQ(DrawTextW(c.GetHandle(), u"Xy", boite, DT_SINGLELINE | format), haut - 10 + hauteur);
    TFeuilleTexte oracle;
    oracle.Canvas.TextOut(10, haut, u"Xy");
    EXPECT_EQ(f.Encre(), oracle.Encre());
  }
}

// Gives 1 to 40 characters from a set that includes the space and "&", so that breaks and prefixes
// turn up among the texts. It has no tab or line break.
String TexteAuHasard(std::mt19937& AHasard) {
  static const String kCaracteres = u"abcdefghijklmnopqrstuvwxyzéèàçôêûïABCDEÉÈÇ &0123456789";
  String texte;
  const int longueur = 1 + static_cast<int>(AHasard() % 40);
  for (int i = 0; i < longueur; ++i) texte += kCaracteres[AHasard() % kCaracteres.size()];
  return texte;
}

TEST(DessinTexte, MeasuredRectangleHoldsAllTheInkAndNeedsNoEllipsis) {
  // With a fixed seed, and the generator's output used directly, each run tests the same texts.
  std::mt19937 hasard(57);
  TFeuilleTexte f(420, 300);
  TCanvas& c = f.Canvas;
  int cas = 0;
  for (const int32_t dpi : {96, 144})
    for (const TFontStyles style : {TFontStyles{0}, fsBold, fsItalic})
      for (const uint32_t format : {DT_SINGLELINE, DT_WORDBREAK}) {
        // The resolution is set before the size, since the size in points is turned into pixels
        // with it: 9 points give 12 pixels at 96 dpi and 18 at 144.
        c.GetFont()->SetPixelsPerInch(dpi);
        c.GetFont()->SetSize(9);
        c.GetFont()->SetStyle(style);
        // Slanted glyphs lean past their advance width, so italics get one space of room on the
        // right.
        const int32_t marge = style == fsItalic ? c.TextWidth(u" ") : 0;
        for (int i = 0; i < 84; ++i, ++cas) {
          const String texte = TexteAuHasard(hasard);
          // 200 pixels wide but 1 high, so the height that comes back can only be the measured
          // one.
          const TRect rect = f.CalculerRect(texte, {20, 20, 220, 21}, format);
          // DT_NOPREFIX is needed here: TextWidth counts each "&", while DrawTextW would otherwise
          // take it as a prefix.
          if (format == DT_SINGLELINE)
            EXPECT_EQ(f.CalculerRect(texte, {0, 0, 1, 1}, DT_SINGLELINE | DT_NOPREFIX).Width(),
                      c.TextWidth(texte));
          f.Effacer();
          // DrawTextW takes its rectangle by reference, so it gets a copy and the measure stays
          // intact for the checks and the second drawing.
          TRect dessin = rect;
          DrawTextW(c.GetHandle(), texte, dessin, format | DT_NOCLIP);
          const TRect encre = f.Encre();
          // A text of spaces alone leaves no ink to compare; it still counts in cas, which the
          // loop header increments.
          if (IsRectEmpty(encre)) continue;
          // Anti-aliased glyphs with a negative left bearing ("j") spill up to two pixels left.
          EXPECT_GE(encre.Left, rect.Left - 2) << EnUtf8(texte) << " " << dpi;
          EXPECT_GE(encre.Top, rect.Top) << EnUtf8(texte);
          EXPECT_LE(encre.Right, rect.Right + marge + 1)
              << EnUtf8(texte) << " " << dpi << " " << int(style);
          EXPECT_LE(encre.Bottom, rect.Bottom) << EnUtf8(texte) << " " << dpi;
          // No ellipsis: drawing with DT_END_ELLIPSIS gives the same pixels.
          const TRect sans = encre;
          f.Effacer();
          dessin = rect;
          DrawTextW(c.GetHandle(), texte, dessin, format | DT_NOCLIP | DT_END_ELLIPSIS);
          EXPECT_EQ(f.Encre(), sans) << EnUtf8(texte);
        }
      }
  // 2 resolutions x 3 styles x 2 formats x 84 texts; the total shows that no combination was left
  // out.
  EXPECT_EQ(cas, 1008);
}

TEST(DessinTexte, FontsInPixelsAndTheirFaces) {
  TFont police;
  police.SetPixelsPerInch(96);
  police.SetSize(8);
  // 8 x 96 / 72 is 10.67, rounded to 11; at 144 dpi it is exactly 16. The sign is that of a
  // character height.
  EXPECT_EQ(police.GetHeight(), -11);
  police.SetPixelsPerInch(144);
  police.SetSize(8);
  EXPECT_EQ(police.GetHeight(), -16);

  TFeuilleTexte f;
  // Positive, so it bounds the whole cell: ascent plus descent may fall a little short of 16 but
  // not exceed it.
  f.Canvas.GetFont()->SetHeight(16);
  TTextMetric tm;
  ASSERT_TRUE(GetTextMetrics(f.Canvas.GetHandle(), &tm));
  EXPECT_LE(tm.tmHeight, 16);
  EXPECT_GE(tm.tmHeight, 14);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);

  // Each face draws as its substitute: the same ink as the free face asked by name.
  for (const auto& [demande, libre] :
       {std::pair{u"Arial", u"Liberation Sans"}, std::pair{u"Calibri", u"Carlito"},
        std::pair{u"Times New Roman", u"Liberation Serif"}}) {
    TFeuilleTexte a, b;
    a.Canvas.GetFont()->SetName(demande);
    b.Canvas.GetFont()->SetName(libre);
    a.Canvas.TextOut(5, 5, u"Horaires 8h30");
    b.Canvas.TextOut(5, 5, u"Horaires 8h30");
    EXPECT_EQ(a.Encre(), b.Encre()) << EnUtf8(demande);
    EXPECT_EQ(a.Canvas.TextWidth(u"Horaires"), b.Canvas.TextWidth(u"Horaires"));
  }
  // The second sheet keeps the "Arial" of the constructor, which the loop above has shown to draw
  // as Liberation Sans.
  TFeuilleTexte tahoma, sans;
  tahoma.Canvas.GetFont()->SetName(u"Tahoma");
  EXPECT_NE(tahoma.Canvas.TextWidth(u"Horaires de la semaine"),
            sans.Canvas.TextWidth(u"Horaires de la semaine"))
      << "Tahoma is the wine face, not Liberation Sans";
  TFeuilleTexte petite, petiteSans;
  for (TFeuilleTexte* f : {&petite, &petiteSans}) f->Canvas.GetFont()->SetHeight(-8);
  petite.Canvas.GetFont()->SetName(u"Small Fonts");
  EXPECT_NE(petite.Canvas.TextWidth(u"Horaires de la semaine"),
            petiteSans.Canvas.TextWidth(u"Horaires de la semaine"))
      << "the wine folder's small face, usable from 6 to 10 pixels";

  // A font from memory answers its family and draws.
  QFile fichier("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  // The test needs this system font file, and stops here if it is not installed.
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QByteArray octets = fichier.readAll();
  std::vector<String> familles;
  const intptr_t fonte =
      AddFontMemResource(octets.constData(), static_cast<size_t>(octets.size()), &familles);
  ASSERT_NE(fonte, 0);
  EXPECT_EQ(familles, std::vector<String>{u"Liberation Sans"});
  // 14 is the length of the literal without its terminator. Bytes that are not a font give 0, the
  // value that stands for failure.
  EXPECT_EQ(AddFontMemResource("pas une police", 14, nullptr), 0);
  TFeuilleTexte memoire;
  memoire.Canvas.GetFont()->SetName(familles.front());
  memoire.Canvas.TextOut(5, 5, u"M");
  EXPECT_FALSE(IsRectEmpty(memoire.Encre()));
  // Removed last, since the sheet above still draws with the family.
  EXPECT_TRUE(RemoveFontMemResource(fonte));
}

TEST(DessinTexte, RotatedTextTurnsAroundItsReferencePoint) {
  TFeuilleTexte f(200, 200);
  const TSize etendue = f.Canvas.TextExtent(u"Emploi");
  // Orientation is in tenths of a degree, counter-clockwise: 900 is a quarter turn.
  f.Canvas.GetFont()->SetOrientation(900);
  f.Canvas.TextOut(100, 100, u"Emploi");
  const TRect encre = f.Encre();
  // Turned a quarter counter-clockwise: the cell runs up from the point, its top on the left.
  EXPECT_GE(encre.Left, 100 - 1);
  // The level extent changes axes: its height cy now spans the columns to the right of the point,
  // and its width cx the rows above it. One pixel is allowed for smoothed edges.
  EXPECT_LE(encre.Right, 100 + etendue.cy + 1);
  EXPECT_GE(encre.Top, 100 - etendue.cx - 1);
  EXPECT_LE(encre.Bottom, 100 + 1);
  TFeuilleTexte feuille(220, 220);
  // Four angles around one point, 0, 45, 90 and 270 degrees, kept as a capture to look at; nothing
  // is asserted on this sheet.
  for (const int angle : {0, 450, 900, 2700}) {
    feuille.Canvas.GetFont()->SetOrientation(angle);
    feuille.Canvas.TextOut(110, 110, u"Salle 12");
  }
  TPngImage png;
  png.Assign(feuille.Bitmap);
  png.SaveToFile(String((DossierCaptures() / "texte-tourne.png").u16string()));
}

TEST(DessinTexte, ABitmapFaceTurnedGivesWayToTheDefaultFace) {
  TFeuilleTexte petite(200, 200), sans(200, 200);
  petite.Canvas.GetFont()->SetName(u"Small Fonts");
  sans.Canvas.GetFont()->SetName(u"Liberation Sans");
  for (TFeuilleTexte* f : {&petite, &sans}) {
    f->Canvas.GetFont()->SetHeight(-8);
    f->Canvas.GetFont()->SetOrientation(900);
    f->Canvas.TextOut(100, 180, u"Nancy - 03/03");
  }
  // Its glyphs, which cannot turn, would pile up on one another.
  EXPECT_EQ(petite.Canvas.TextExtent(u"Nancy - 03/03"), sans.Canvas.TextExtent(u"Nancy - 03/03"));
  ASSERT_EQ(petite.Encre(), sans.Encre());
  // The bounds agree at this point, so the rows are compared whole: 200 pixels of 4 bytes each.
  for (int y = 0; y < 200; ++y)
    ASSERT_EQ(std::memcmp(petite.Bitmap.ScanLine(y), sans.Bitmap.ScanLine(y), 200 * 4), 0) << y;
  // The replacement lasts only while the text is turned: the font keeps its name and finds its own
  // face again at 0.
  petite.Canvas.GetFont()->SetOrientation(0);
  sans.Canvas.GetFont()->SetOrientation(0);
  EXPECT_NE(petite.Canvas.TextWidth(u"Nancy - 03/03"), sans.Canvas.TextWidth(u"Nancy - 03/03"))
      << "level, the small face again";
}

}  // namespace

namespace {

TEST(DessinTexte, TextInAPathGivesItsGlyphOutlines) {
  TFeuilleTexte f;
  const HDC dc = f.Canvas.GetHandle();
  const TSize cellule = f.Canvas.TextExtent(u"M");
  for (const auto& [texte, vide] : {std::pair{u"M", false}, std::pair{u"   ", true}}) {
    // Until EndPath, TextOut adds outlines to the path instead of painting; the blank sheet
    // checked after the loop depends on it.
    ASSERT_TRUE(BeginPath(dc));
    f.Canvas.TextOut(10, 20, texte);
    ASSERT_TRUE(EndPath(dc));
    // Flattening replaces curves by line segments, so the points read next lie on the outline,
    // with no control points that could fall outside the cell.
    ASSERT_TRUE(FlattenPath(dc));
    // Null buffers and a size of 0 ask for the number of points, which then sizes both vectors.
    // Spaces have no outline and give 0.
    const int nombre = GetPath(dc, nullptr, nullptr, 0);
    EXPECT_EQ(nombre == 0, vide) << EnUtf8(texte);
    std::vector<TPoint> points(nombre);
    std::vector<uint8_t> types(nombre);
    ASSERT_EQ(GetPath(dc, points.data(), types.data(), nombre), nombre);
    for (const TPoint& point : points) {
      EXPECT_GE(point.X, 10);
      EXPECT_LE(point.X, 10 + cellule.cx);
      EXPECT_GE(point.Y, 20);
      EXPECT_LE(point.Y, 20 + cellule.cy);
    }
    // front() and back() need at least one point, so the blank text skips these checks.
    if (!vide) {
      EXPECT_EQ(types.front(), PT_MOVETO);
      EXPECT_EQ(types.back() & PT_CLOSEFIGURE, PT_CLOSEFIGURE);
    }
    // Drops the path, so that the next turn does not start with this one's points.
    EXPECT_TRUE(AbortPath(dc));
  }
  EXPECT_EQ(f.Encre(), TRect{}) << "nothing was painted";
  // A stroked and filled path paints, then is gone.
  BeginPath(dc);
  f.Canvas.MoveTo(5, 5);
  f.Canvas.LineTo(25, 5);
  f.Canvas.LineTo(25, 25);
  // Adds the third side, from (25, 25) back to (5, 5), making a triangle of the two lines drawn.
  CloseFigure(dc);
  EndPath(dc);
  f.Canvas.GetBrush()->SetStyle(bsSolid);
  f.Canvas.GetBrush()->SetColor(clRed);
  ASSERT_TRUE(StrokeAndFillPath(dc));
  // The pen covers row and column 25, so the exclusive bounds are 26. The point (20, 8) lies above
  // the diagonal, inside the triangle, and must have the fill colour.
  EXPECT_EQ(f.Encre(), (TRect{5, 5, 26, 26}));
  EXPECT_EQ(f.Canvas.GetPixel(20, 8), clRed);
  // Painting has used up the path: no points are left.
  EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), 0);
}

}  // namespace

namespace {

TEST(DessinTexte, TextRectTabsAndOpaqueBackgrounds) {
  TFeuilleTexte f(120, 40);
  TCanvas& c = f.Canvas;
  // An opaque brush fills the text's cell behind it.
  c.GetBrush()->SetStyle(bsSolid);
  c.GetBrush()->SetColor(clYellow);
  c.TextOut(2, 2, u"Lu");
  // The background stops with the cell: its last column is yellow and the next one white.
  EXPECT_EQ(c.GetPixel(2 + c.TextWidth(u"Lu") - 1, 2 + c.TextHeight(u"Lu") - 1), clYellow);
  EXPECT_EQ(c.GetPixel(2 + c.TextWidth(u"Lu"), 2), clWhite);
  // TextOut also moves the pen to the end of the text, at the same height.
  EXPECT_EQ(c.GetPenPos(), (TPoint{2 + c.TextWidth(u"Lu"), 2}));
  // TextRect fills its rectangle and clips the text to it.
  f.Effacer();
  c.GetBrush()->SetStyle(bsSolid);
  c.GetBrush()->SetColor(clAqua);
  // The rectangle is 10 pixels wide and the word is wider. Ink bounds equal to the rectangle show
  // both that it is filled to its edges and that no letter goes past it.
  c.TextRect({10, 10, 20, 30}, 12, 12, u"Mercredi");
  EXPECT_EQ(f.Encre(), (TRect{10, 10, 20, 30}));
  // Tabs stop every 8 average character widths.
  f.Effacer();
  TTextMetric tm;
  GetTextMetrics(c.GetHandle(), &tm);
  TRect rect{0, 0, 120, 40};
  DrawTextW(c.GetHandle(), u"a\tb", rect, DT_EXPANDTABS | DT_CALCRECT);
  // "a" is narrower than the first stop, so "b" starts right on it: with an average width of 6, at
  // 48.
  EXPECT_EQ(rect.Right, 8 * tm.tmAveCharWidth + c.TextWidth(u"b"));
}

// The canvas keeps each run shaped with its font: drawn again, first or not, it gives the pixels
// of the toolkit's own text drawing, for faces, styles, scripts and decorations.
TEST(DessinTexte, KeptRunsDrawAsTheToolkitDraws) {
  // An icon font registered from memory, as the draw controls' glyphs are: shaped, not unshaped.
  const auto octets = TrouverRessource(u"RCDATA", u"PlimFont");
  ASSERT_TRUE(octets);
  std::vector<String> familles;
  const intptr_t icones = AddFontMemResource(octets->data(), octets->size(), &familles);
  ASSERT_FALSE(familles.empty());
  for (const String& face : {String(u"Arial"), String(u"Tahoma"), String(u"Courier New"),
                             String(u"Times New Roman"), familles.front()})
    for (const int32_t hauteur : {-11, -16})
      for (const TFontStyles style :
           {TFontStyles(0), TFontStyles(fsBold | fsUnderline), TFontStyles(fsItalic | fsStrikeOut)})
        for (const char16_t* texte :
             {u"Emploi du temps, salle 12 & 13", u"  déjà vu ﬁn  ", u"שלום abc مرحبا", u"a\tb",
              u"(3,5 €) - 10:45 ... [x] ~ {y}", u"\uF00C\uF141 ok"}) {
          TFeuilleTexte f(240, 30);
          f.Canvas.GetFont()->SetName(face);
          f.Canvas.GetFont()->SetHeight(hauteur);
          f.Canvas.GetFont()->SetStyle(style);
          // This first drawing makes the canvas shape the text; it is then painted over in white,
          // and only the second drawing is compared, the one that can use the kept run.
          f.Canvas.TextOut(3, 2, texte);
          f.Canvas.GetBrush()->SetStyle(bsSolid);
          f.Canvas.GetBrush()->SetColor(clWhite);
          f.Canvas.FillRect({0, 0, 240, 30});
          f.Canvas.GetBrush()->SetStyle(bsClear);
          f.Canvas.TextOut(3, 2, texte);
          // Qt's painter gets the very font object the canvas uses, so a difference can only come
          // from the way the text is drawn.
          const TPoliceQt& police = f.Canvas.GetFont()->Police();
          QImage attendue(240, 30, QImage::Format_ARGB32_Premultiplied);
          attendue.fill(Qt::white);
          QPainter peintre(&attendue);
          peintre.setFont(police.Police);
          peintre.setPen(Qt::black);
          // TextOut places the top of the cell and drawText the baseline, hence the ascent added
          // to the height of 2.
          peintre.drawText(QPointF(3, 2 + police.Metriques.tmAscent), QString::fromUtf16(texte));
          peintre.end();
          // Differing pixels are counted, so that a bad case gives one message instead of one for
          // each pixel.
          int differents = 0;
          for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 240; ++x)
              differents += f.Canvas.GetPixel(x, y) != DepuisQRgb(attendue.pixel(x, y));
          EXPECT_EQ(differents, 0)
              << EnUtf8(face) << " " << hauteur << " " << int(style) << " " << EnUtf8(texte);
        }
  // The icon face is used up to the last turn of the loops, so it is removed only here.
  RemoveFontMemResource(icones);
}

// Faces, sizes, styles, alignments and ellipses; within a few levels, the glyphs being pinned.
TEST(DessinTexte, TextSheetMatchesItsGoldenImage) {
  TFeuilleTexte f(320, 200);
  TCanvas& c = f.Canvas;
  int y = 4;
  for (const char16_t* face : {u"Arial", u"Tahoma", u"Calibri", u"Courier New", u"Times New Roman"})
    for (const int hauteur : {-11, -16}) {
      c.GetFont()->SetName(face);
      c.GetFont()->SetHeight(hauteur);
      c.GetFont()->SetStyle(hauteur == -16 ? fsBold | fsUnderline : fsItalic);
      c.TextOut(4, y, String(face) + u" : Emploi du temps, salle 12 & 13");
      // Steps by the height of the font just used, so lines of different faces and sizes do not
      // overlap.
      y += c.TextHeight(u"E");
    }
  c.GetFont()->SetName(u"Arial");
  c.GetFont()->SetHeight(-12);
  c.GetFont()->SetStyle(0);
  const uint32_t formats[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int i = 0; i < 3; ++i) {
    // Three boxes 100 pixels wide, 105 apart: 4 to 104, 109 to 209 and 214 to 314, within the
    // sheet's 320.
    TRect rect{4 + i * 105, y + 2, 104 + i * 105, y + 40};
    c.GetBrush()->SetStyle(bsSolid);
    c.GetBrush()->SetColor(clSilver);
    // The frame is drawn with the brush, which must be solid here and clear again before the text.
    c.FrameRect(rect);
    c.GetBrush()->SetStyle(bsClear);
    DrawTextW(c.GetHandle(), u"&Fichier des salles et des classes", rect,
              formats[i] | DT_WORDBREAK | DT_END_ELLIPSIS);
  }
  TPngImage png;
  png.Assign(f.Bitmap);
  const std::filesystem::path capture = DossierCaptures() / "feuille-texte.png";
  // Saved before the comparison, so the capture is there to look at when the check fails. An empty
  // string from the comparison means a match.
  png.SaveToFile(String(capture.u16string()));
  EXPECT_EQ(ComparerImageReference(capture, "feuille-texte.png", 8), "");
}

}  // namespace
