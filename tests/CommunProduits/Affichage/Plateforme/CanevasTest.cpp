/*
 * Draws small shapes on in-memory bitmaps through the canvas and its device handle, then reads
 * pixels back to pin the drawing rules down to the single pixel. TFeuilleGrille turns an 8x8 sheet
 * into rows of characters, so an expected picture can be typed as text and compared whole. Table
 * tests give each case a new bitmap, because pens, brushes, clip regions and fill modes stay on
 * the canvas once set. Other tests cover saved states, blending, font measures and two threads
 * sharing one canvas, and a larger sheet is compared with a stored image.
 */
#include "CommunProduits/Affichage/Plateforme/Canevas.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// An 8x8 white bitmap with a black pen and a red brush.
struct TFeuilleGrille {
  // Declared before Canvas because members are initialised in declaration order: the reference is
  // bound to this bitmap's own canvas, which has to exist by then.
  TBitmap Bitmap;
  TCanvas& Canvas;
  TFeuilleGrille() : Canvas(*Bitmap.GetCanvas()) {
    Bitmap.SetSize(8, 8);
    Canvas.GetBrush()->SetColor(clRed);
  }
  // '#' black, 'r' red, '.' white, '?' anything else; one string a row.
  std::vector<std::string> Grille() const {
    std::vector<std::string> lignes;
    for (int y = 0; y < 8; ++y) {
      std::string ligne;
      for (int x = 0; x < 8; ++x) {
        // The read goes through the canvas, so it takes logical coordinates. With a shifted origin
        // the grid would be shifted as well, which is why the clipping test restores its state
        // before calling Grille.
        const TColor c = Canvas.GetPixel(x, y);
        ligne += c == clBlack ? '#' : c == clRed ? 'r' : c == clWhite ? '.' : '?';
      }
      lignes.push_back(ligne);
    }
    return lignes;
  }
};

// One table case: Dessiner draws on a new 8x8 sheet and Attendu is the text picture it must leave.
struct TRegleGdi {
  const char* Nom;
  std::function<void(TCanvas&)> Dessiner;
  std::vector<std::string> Attendu;
};

// The untouched sheet, eight rows of eight white pixels. Grille copies it, and a case that must
// draw nothing expects it as it stands.
const std::vector<std::string> kVide(8, "........");

// Builds an expected picture from the rows that differ from a blank sheet. The row index goes
// unchecked into the vector, so it must lie in 0 to 7, and a row needs exactly eight characters to
// compare equal.
std::vector<std::string> Grille(std::initializer_list<std::pair<int, const char*>> ALignes) {
  std::vector<std::string> grille = kVide;
  for (const auto& [y, ligne] : ALignes) grille[y] = ligne;
  return grille;
}

// The basic box (2, 2, 6, 5) recurs so that the rules can be compared: Rectangle covers columns 2
// to 5 and rows 2 to 4, the black outline taking the border and leaving red at columns 3 and 4 of
// row 3.
TEST(Canevas, GdiPixelRules) {
  const std::vector<TRegleGdi> regles = {
      {"Rectangle outlines [L, R-1] x [T, B-1]", [](TCanvas& c) { c.Rectangle(2, 2, 6, 5); },
       Grille({{2, "..####.."}, {3, "..#rr#.."}, {4, "..####.."}})},
      {"Rectangle without pen fills one pixel less",
       [](TCanvas& c) {
         // With no outline the right and bottom border pixels are not filled in its place: columns
         // 2 to 4 and rows 2 to 3 turn red, against columns 2 to 5 and rows 2 to 4 for FillRect on
         // the same box.
         c.GetPen()->SetStyle(psClear);
         c.Rectangle(2, 2, 6, 5);
       },
       Grille({{2, "..rrr..."}, {3, "..rrr..."}})},
      {"FillRect fills [L, R) x [T, B)",
       [](TCanvas& c) {
         c.FillRect({2, 2, 6, 5});
       },
       Grille({{2, "..rrrr.."}, {3, "..rrrr.."}, {4, "..rrrr.."}})},
      {"FillRect of an empty rectangle",
       [](TCanvas& c) {
         // Left equals right, so the half-open range [5, 5) holds no column although the rows run
         // from 2 to 6.
         c.FillRect({5, 2, 5, 6});
       },
       kVide},
      {"FrameRect draws inside in the brush colour",
       [](TCanvas& c) {
         // The black pen plays no part here: the frame is one pixel thick, in the red brush, on
         // columns and rows 2 to 5, and its inside stays white.
         c.FrameRect({2, 2, 6, 6});
       },
       Grille({{2, "..rrrr.."}, {3, "..r..r.."}, {4, "..r..r.."}, {5, "..rrrr.."}})},
      {"LineTo leaves its end pixel",
       [](TCanvas& c) {
         c.MoveTo(1, 1);
         // Columns 1 to 4 are drawn and column 5 is left. The diagonal obeys the same rule: (1,
         // 3), (2, 4) and (3, 5) are set, (4, 6) is not.
         c.LineTo(5, 1);
         c.MoveTo(1, 3);
         c.LineTo(4, 6);
       },
       Grille({{1, ".####..."}, {3, ".#......"}, {4, "..#....."}, {5, "...#...."}})},
      {"A wide pen is centred on the outline",
       [](TCanvas& c) {
         // The outline runs along columns and rows 1 and 6. Three pixels centred on it reach 0 to
         // 2 and 5 to 7, one pixel outside the box on each side, so red remains only at 3 and 4.
         c.GetPen()->SetWidth(3);
         c.Rectangle(1, 1, 7, 7);
       },
       Grille({{0, "########"},
               {1, "########"},
               {2, "########"},
               {3, "###rr###"},
               {4, "###rr###"},
               {5, "########"},
               {6, "########"},
               {7, "########"}})},
      {"psInsideFrame keeps the pen inside the box",
       [](TCanvas& c) {
         c.GetPen()->SetWidth(2);
         // The box covers 1 to 6. Instead of straddling its edge, the two-pixel pen takes 1 and 2
         // on one side and 5 and 6 on the other, leaving the outer row and column white.
         c.GetPen()->SetStyle(psInsideFrame);
         c.Rectangle(1, 1, 7, 7);
       },
       Grille({{1, ".######."},
               {2, ".######."},
               {3, ".##rr##."},
               {4, ".##rr##."},
               {5, ".######."},
               {6, ".######."}})},
      {"psDot alternates, its gaps in the opaque background",
       [](TCanvas& c) {
         // Pen pixels fall on even columns. The first line is drawn while the brush is solid, so
         // its gaps are red; after the switch to bsClear, the gaps of the second line leave the
         // white sheet showing.
         c.GetPen()->SetStyle(psDot);
         c.MoveTo(0, 1);
         c.LineTo(8, 1);
         c.GetBrush()->SetStyle(bsClear);
         c.MoveTo(0, 3);
         c.LineTo(8, 3);
       },
       Grille({{1, "#r#r#r#r"}, {3, "#.#.#.#."}})},
      {"A transparent hatch leaves its background",
       [](TCanvas& c) {
         // The hatch line passes where x equals y, one red pixel a row. The style alone leaves the
         // remaining pixels as they were, unlike the next case, which sets an opaque background.
         c.GetBrush()->SetStyle(bsFDiagonal);
         c.FillRect({0, 0, 8, 8});
       },
       {"r.......", ".r......", "..r.....", "...r....", "....r...", ".....r..", "......r.",
        ".......r"}},
      {"An opaque hatch paints its background",
       [](TCanvas& c) {
         c.GetBrush()->SetStyle(bsHorizontal);
         // Mode and colour are set on the handle after the brush style. Pixels between the hatch
         // lines then take the background colour: rows 4 to 6 turn black, and the hatch line falls
         // on row 7.
         SetBkMode(c.GetHandle(), OPAQUE);
         SetBkColor(c.GetHandle(), clBlack);
         c.FillRect({0, 4, 8, 8});
       },
       Grille({{4, "########"}, {5, "########"}, {6, "########"}, {7, "rrrrrrrr"}})},
      {"Polygon fills with the alternate rule",
       [](TCanvas& c) {
         // A five-pointed star whose edges cross. Its middle is enclosed twice, so the alternate
         // rule counts it as outside and rows 3 and 4 show a gap between two red pixels. The pen
         // is cleared so that only the fill is judged.
         const TPoint etoile[] = {{4, 0}, {7, 7}, {0, 2}, {8, 2}, {1, 7}};
         c.GetPen()->SetStyle(psClear);
         c.Polygon(etoile);
       },
       {"........", "...rr...", ".rr..rr.", "..r..r..", "..r..r..", "..r..r..", ".r....r.",
        "........"}},
      {"Polygon fills with the winding rule when set",
       [](TCanvas& c) {
         const TPoint etoile[] = {{4, 0}, {7, 7}, {0, 2}, {8, 2}, {1, 7}};
         c.GetPen()->SetStyle(psClear);
         // Same points as the case before: the middle now has a non-zero winding count and is
         // filled, so rows 3 and 4 become four red pixels in a run.
         SetPolyFillMode(c.GetHandle(), WINDING);
         c.Polygon(etoile);
       },
       {"........", "...rr...", ".rrrrrr.", "..rrrr..", "..rrrr..", "..r..r..", ".r....r.",
        "........"}},
      {"Pixels reads and writes one pixel", [](TCanvas& c) { c.SetPixel(3, 4, clBlack); },
       Grille({{4, "...#...."}})},
  };
  for (const TRegleGdi& regle : regles) {
    // A new sheet for each case, so a pen style, background mode or fill mode set by one case
    // can't reach the next.
    TFeuilleGrille feuille;
    regle.Dessiner(feuille.Canvas);
    EXPECT_EQ(feuille.Grille(), regle.Attendu) << regle.Nom;
  }
}

// Fills one sheet in a single go and the other in two separate pieces, one of them under a moved
// origin. Equal pixels show that the pattern starts from the device's corner and not from the
// filled rectangle or the logical origin.
TEST(Canevas, HatchesAlignOnTheDeviceOrigin) {
  TFeuilleGrille entiere, decalee;
  for (TFeuilleGrille* feuille : {&entiere, &decalee}) {
    feuille->Canvas.GetBrush()->SetStyle(bsDiagCross);
    feuille->Canvas.GetPen()->SetStyle(psClear);
  }
  entiere.Canvas.FillRect({0, 0, 8, 8});
  decalee.Canvas.FillRect({3, 3, 8, 8});
  // Logical (-2, -1) now maps to device (0, 0), so the next fill covers device columns and rows 0
  // to 2.
  SetWindowOrgEx(decalee.Canvas.GetHandle(), -2, -1, nullptr);
  decalee.Canvas.FillRect({-2, -1, 1, 2});
  // Compares just the two filled blocks, as the rest of the second sheet stayed white. Its reads
  // subtract 2 and 1 because GetPixel follows the moved origin; the whole sheet is read at plain
  // coordinates.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x >= 3 && y >= 3) || (x < 3 && y < 3))
        EXPECT_EQ(decalee.Bitmap.GetCanvas()->GetPixel(x - 2, y - 1), entiere.Canvas.GetPixel(x, y))
            << x << "," << y;
}

// Sectors of a 41x41 circle between the radials right (0 degrees) and up (90), drawn each way:
// each row probes a point at an angle and a share of the radius, as trigonometry places it.
TEST(Canevas, ArcDirectionTurnsSectorsEitherWay) {
  enum class Forme { Camembert, Corde, Arc };
  // Angle is in degrees, counter-clockwise from the right, and Rayon is a share of the 20-pixel
  // radius. Touche says whether something other than white must be found there.
  struct Cas {
    Forme Trace;
    int Sens;
    bool DepuisLaDroite;  // else from up to right
    double Angle;
    double Rayon;
    bool Touche;
  };
  // From right to up, counter-clockwise covers 0 to 90 degrees, so 45 is inside and 135 outside;
  // clockwise covers the other 270 degrees and swaps the answers. For the chord, the line between
  // the two ends passes about 0.71 of the radius from the centre at 45 degrees: 0.85 lies in the
  // small segment and 0.5 beyond it.
  const Cas cas[] = {
      {Forme::Camembert, AD_COUNTERCLOCKWISE, true, 45, 0.5, true},
      {Forme::Camembert, AD_COUNTERCLOCKWISE, true, 135, 0.5, false},
      {Forme::Camembert, AD_COUNTERCLOCKWISE, true, 270, 0.5, false},
      {Forme::Camembert, AD_CLOCKWISE, true, 45, 0.5, false},
      {Forme::Camembert, AD_CLOCKWISE, true, 135, 0.5, true},
      {Forme::Camembert, AD_CLOCKWISE, true, 270, 0.5, true},
      {Forme::Camembert, AD_COUNTERCLOCKWISE, false, 45, 0.5, false},
      {Forme::Camembert, AD_COUNTERCLOCKWISE, false, 200, 0.5, true},
      {Forme::Camembert, AD_CLOCKWISE, false, 45, 0.5, true},
      {Forme::Camembert, AD_CLOCKWISE, false, 200, 0.5, false},
      {Forme::Corde, AD_COUNTERCLOCKWISE, true, 45, 0.85, true},
      {Forme::Corde, AD_COUNTERCLOCKWISE, true, 45, 0.5, false},
      {Forme::Corde, AD_CLOCKWISE, true, 45, 0.85, false},
      {Forme::Corde, AD_CLOCKWISE, true, 45, 0.5, true},
      {Forme::Corde, AD_CLOCKWISE, true, 225, 0.5, true},
      {Forme::Arc, AD_COUNTERCLOCKWISE, true, 45, 1, true},
      {Forme::Arc, AD_COUNTERCLOCKWISE, true, 225, 1, false},
      {Forme::Arc, AD_CLOCKWISE, true, 45, 1, false},
      {Forme::Arc, AD_CLOCKWISE, true, 225, 1, true},
  };
  for (const Cas& c : cas) {
    TBitmap feuille;
    feuille.SetSize(41, 41);
    TCanvas& canvas = *feuille.GetCanvas();
    canvas.GetBrush()->SetColor(clRed);
    // The call returns the previous direction, which also checks that a new canvas starts
    // counter-clockwise.
    EXPECT_EQ(SetArcDirection(canvas.GetHandle(), c.Sens), AD_COUNTERCLOCKWISE);
    // With the centre at (20, 20), these points fix the two radials where the sector starts and
    // ends.
    const TPoint droite{40, 20}, haut{20, 0};
    const TPoint debut = c.DepuisLaDroite ? droite : haut;
    const TPoint fin = c.DepuisLaDroite ? haut : droite;
    switch (c.Trace) {
      case Forme::Camembert:
        canvas.Pie(0, 0, 41, 41, debut.X, debut.Y, fin.X, fin.Y);
        break;
      case Forme::Corde:
        canvas.Chord(0, 0, 41, 41, debut.X, debut.Y, fin.X, fin.Y);
        break;
      case Forme::Arc:
        canvas.Arc(0, 0, 41, 41, debut.X, debut.Y, fin.X, fin.Y);
        break;
    }
    const double radians = c.Angle * std::numbers::pi / 180;
    const double rayon = 20 * c.Rayon;
    // The sine is subtracted from y because rows grow downwards. At 45 degrees and half the
    // radius, 10 * 0.707 rounds to the pixel (27, 13).
    const int x = static_cast<int>(std::lround(20 + rayon * std::cos(radians)));
    const int y = static_cast<int>(std::lround(20 - rayon * std::sin(radians)));
    // An arc's outline is looked for around its point, a fill at the point.
    bool touche = false;
    // A thin outline may miss the rounded point by a pixel, so a 5x5 square around it is searched
    // for an arc.
    const int marge = c.Trace == Forme::Arc ? 2 : 0;
    for (int dy = -marge; dy <= marge; ++dy)
      for (int dx = -marge; dx <= marge; ++dx)
        touche = touche || canvas.GetPixel(x + dx, y + dy) != clWhite;
    EXPECT_EQ(touche, c.Touche) << static_cast<int>(c.Trace) << " sens " << c.Sens << " angle "
                                << c.Angle << " rayon " << c.Rayon;
  }
}

TEST(Canevas, ArcDirectionIsPartOfTheSavedState) {
  TFeuilleGrille feuille;
  const HDC dc = feuille.Canvas.GetHandle();
  EXPECT_EQ(GetArcDirection(dc), AD_COUNTERCLOCKWISE);
  // An unknown direction and a null handle both return 0. The next call still reports
  // counter-clockwise as the previous value, so the refused calls changed nothing.
  EXPECT_EQ(SetArcDirection(dc, 3), 0);
  EXPECT_EQ(SetArcDirection(nullptr, AD_CLOCKWISE), 0);
  EXPECT_EQ(SetArcDirection(dc, AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
  // Clockwise is in force when the state is saved; the direction is then reversed so that the
  // restore has something to undo.
  const int niveau = SaveDC(dc);
  SetArcDirection(dc, AD_COUNTERCLOCKWISE);
  EXPECT_TRUE(RestoreDC(dc, niveau));
  EXPECT_EQ(GetArcDirection(dc), AD_CLOCKWISE);
}

// Saves the state twice and changes clip, brush and origin in between, then restores straight to
// the first level, so one call must undo the lot.
TEST(Canevas, ClippingOriginsAndSavedStates) {
  TFeuilleGrille feuille;
  const HDC dc = feuille.Canvas.GetHandle();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(SaveDC(dc), 1);
  EXPECT_EQ(IntersectClipRect(dc, 1, 1, 7, 7), SIMPLEREGION);
  // Cutting a 2x2 hole makes the region complex, but the clip rectangle reported next is its
  // bounding box and stays (1, 1, 7, 7).
  EXPECT_EQ(ExcludeClipRect(dc, 3, 3, 5, 5), COMPLEXREGION);
  EXPECT_EQ(feuille.Canvas.GetClipRect(), (TRect{1, 1, 7, 7}));
  feuille.Canvas.GetBrush()->SetColor(clBlack);
  EXPECT_EQ(SaveDC(dc), 2);
  // Moving the viewport by one shifts the logical view of the clip: device columns 1 to 7 read as
  // 0 to 6. The clip itself stays where it is on the device.
  SetViewportOrgEx(dc, 1, 0, nullptr);
  feuille.Canvas.FillRect({-5, -5, 20, 20});
  EXPECT_EQ(feuille.Canvas.GetClipRect(), (TRect{0, 1, 6, 7}));
  // Restoring level 1 also drops level 2 above it, so the same call fails the second time.
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_FALSE(RestoreDC(dc, 1)) << "level 1 went with its restore";
  EXPECT_EQ(feuille.Canvas.GetBrush()->GetColor(), clRed);
  EXPECT_EQ(feuille.Grille(),
            (std::vector<std::string>{"........", ".######.", ".######.", ".##..##.", ".##..##.",
                                      ".######.", ".######.", "........"}));
  // Rectangle regions combined, then selected in device coordinates.
  const HRGN a = CreateRectRgn(0, 0, 4, 8), b = CreateRectRgn(2, 0, 8, 2),
             c = CreateRectRgn(0, 0, 0, 0);
  // The shared part is columns 2 and 3 of rows 0 and 1, one rectangle. The difference is an L
  // shape: columns 0 and 1 in the top two rows, then columns 0 to 3 below, which is why rows 0 and
  // 7 show two and four red pixels.
  EXPECT_EQ(CombineRgn(c, a, b, RGN_AND), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(c, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(SelectClipRgn(dc, c), COMPLEXREGION);
  feuille.Canvas.FillRect({0, 0, 8, 8});
  EXPECT_EQ(feuille.Grille()[0], "rr......");
  EXPECT_EQ(feuille.Grille()[7], "rrrr....");
  for (const HRGN region : {a, b, c}) DeleteObject(region);
}

// The left half is red and the right half white, so the inversion is seen on both. On row 1,
// columns 1, 3 and 5 are inverted: red turns into a colour outside the grid's letters ('?') and
// white into black. Inverting the same pixels again brings the sheet back.
TEST(Canevas, FocusRectanglesDrawnTwiceVanish) {
  TFeuilleGrille feuille;
  feuille.Canvas.FillRect({0, 0, 4, 8});
  const std::vector<std::string> avant = feuille.Grille();
  feuille.Canvas.DrawFocusRect({1, 1, 7, 7});
  EXPECT_EQ(feuille.Grille()[1], "r?r?.#..") << "every other pixel inverted";
  feuille.Canvas.DrawFocusRect({1, 1, 7, 7});
  EXPECT_EQ(feuille.Grille(), avant);
}

// Frames, rectangles, ellipses, round rectangles, pies, polygons in both fill modes, line ends,
// wide pens, the six hatches opaque and transparent and focus rectangles drawn twice.
TEST(Canevas, GdiSheetMatchesItsGoldenImage) {
  TBitmap feuille;
  feuille.SetSize(200, 140);
  TCanvas& c = *feuille.GetCanvas();
  c.GetBrush()->SetColor(clYellow);
  c.FrameRect({4, 4, 30, 30});
  c.Rectangle(34, 4, 60, 30);
  // Clears the pen for one rectangle, then makes it solid again, or the following shapes would
  // have no outline.
  c.GetPen()->SetStyle(psClear);
  c.Rectangle(64, 4, 90, 30);
  c.GetPen()->SetStyle(psSolid);
  c.Ellipse(94, 4, 120, 30);
  c.RoundRect(124, 4, 150, 30, 10, 10);
  // The start and end points lie to the right of and above the centre (167, 17), giving a quarter
  // sector. The arc and the chord below use the same layout.
  c.Pie(154, 4, 180, 30, 180, 17, 167, 4);
  c.Arc(154, 34, 180, 60, 180, 47, 167, 34);
  c.Chord(124, 34, 150, 60, 150, 47, 137, 34);
  const TPoint etoile[] = {{17, 34}, {30, 60}, {4, 42}, {30, 42}, {4, 60}};
  c.Polygon(etoile);
  // Stays set for the rest of the sheet; the first star had to be drawn before it to show the
  // alternate rule.
  SetPolyFillMode(c.GetHandle(), WINDING);
  const TPoint etoile2[] = {{47, 34}, {60, 60}, {34, 42}, {60, 42}, {34, 60}};
  c.Polygon(etoile2);
  // Five lines of growing slant: the first is vertical, and the last goes from x 84 to 96 over the
  // same height.
  for (int i = 0; i < 5; ++i) {
    c.MoveTo(64 + i * 5, 34);
    c.LineTo(64 + i * 5 + i * 3, 60);
  }
  c.GetPen()->SetWidth(4);
  c.Rectangle(94, 34, 120, 60);
  c.GetPen()->SetStyle(psInsideFrame);
  c.Ellipse(4, 64, 30, 90);
  // Back to one pixel before the dashes, as GDI's dashed pens are one pixel wide.
  c.GetPen()->SetWidth(1);
  c.GetPen()->SetStyle(psDash);
  c.Rectangle(34, 64, 60, 90);
  c.GetPen()->SetStyle(psSolid);
  for (int h = 0; h < 6; ++h)
    for (int opaque = 0; opaque < 2; ++opaque) {
      c.GetBrush()->SetColor(clNavy);
      // Counts on the six hatch styles following bsHorizontal without a gap. Cells are 20 pixels
      // wide in steps of 22, so the last one ends at x 194 on a sheet of 200.
      c.GetBrush()->SetStyle(static_cast<TBrushStyle>(bsHorizontal + h));
      if (opaque) {
        SetBkMode(c.GetHandle(), OPAQUE);
        SetBkColor(c.GetHandle(), clAqua);
      }
      c.Rectangle(64 + h * 22, 64 + opaque * 22, 84 + h * 22, 84 + opaque * 22);
    }
  // This one is drawn once and remains. The next overlaps it and is drawn twice, so it must vanish
  // without damaging the first.
  c.DrawFocusRect({4, 94, 30, 120});
  c.DrawFocusRect({10, 100, 40, 130});
  c.DrawFocusRect({10, 100, 40, 130});
  const std::filesystem::path capture = DossierCaptures() / "feuille-gdi.png";
  TPngImage png;
  png.Assign(feuille);
  png.SaveToFile(String(capture.u16string()));
  EXPECT_EQ(ComparerImageReference(capture, "feuille-gdi.png", 0), "");
}

TEST(Canevas, AlphaBlendAndTranslucentFillGiveTheSamePixels) {
  TBitmap fond, rouge;
  for (TBitmap* b : {&fond, &rouge}) b->SetPixelFormat(pf32bit);
  fond.SetSize(4, 4);
  rouge.SetSize(4, 4);
  fond.GetCanvas()->GetBrush()->SetColor(clBlue);
  fond.GetCanvas()->FillRect({0, 0, 4, 4});
  rouge.GetCanvas()->GetBrush()->SetColor(clRed);
  rouge.GetCanvas()->FillRect({0, 0, 4, 4});
  BLENDFUNCTION fonction;
  fonction.SourceConstantAlpha = 128;
  ASSERT_TRUE(AlphaBlend(fond.GetCanvas()->GetHandle(), 0, 0, 2, 4, rouge.GetCanvas()->GetHandle(),
                         0, 0, 2, 4, fonction));
  // The left half was blended from a red bitmap and the right half is filled directly, at the same
  // alpha of 128.
  fond.GetCanvas()->FillRectAlpha({2, 0, 4, 4}, clRed, 128);
  const TColor melange = fond.GetCanvas()->GetPixel(0, 0);
  // Red is in the low byte and blue in the third. Red gives 255 * 128 / 255 = 128, and the blue
  // beneath keeps 255 * 127 / 255 = 127; one unit of rounding is allowed.
  EXPECT_NEAR(melange & 0xFF, 128, 1);
  EXPECT_EQ((melange >> 8) & 0xFF, 0);
  EXPECT_NEAR((melange >> 16) & 0xFF, 127, 1);
  EXPECT_EQ(fond.GetCanvas()->GetPixel(3, 3), melange);
}

}  // namespace

namespace {

// Two threads draw in turn on one canvas, each holding its lock: neither sees the other's brush.
TEST(Canevas, ThreadsDrawInTurnUnderTheCanvasLock) {
  TBitmap bitmap;
  bitmap.SetSize(16, 16);
  TCanvas& canvas = *bitmap.GetCanvas();
  std::atomic<int> melanges{0};
  const auto dessiner = [&](TColor ACouleur) {
    for (int i = 0; i < 300; ++i) {
      // The lock spans the colour change, both drawings and the reads. Released any earlier, it
      // would let the other thread set its colour in between.
      canvas.Lock();
      canvas.GetBrush()->SetColor(ACouleur);
      canvas.FillRect({0, 0, 16, 16});
      canvas.Rectangle(2, 2, 14, 14);
      // One point is inside the rectangle and the other outside it, so both the fill and the
      // rectangle must have used this thread's colour. Mismatches go into an atomic counter that
      // is checked after the joins.
      if (canvas.GetPixel(8, 8) != ACouleur || canvas.GetPixel(0, 15) != ACouleur) ++melanges;
      canvas.Unlock();
    }
  };
  std::thread rouge(dessiner, clRed), bleu(dessiner, clBlue);
  rouge.join();
  bleu.join();
  EXPECT_EQ(melanges, 0);
}

}  // namespace

namespace {

// Fonts of the same attributes share their measures within a thread: a measure follows the font's
// size and style, and a canvas passed to another thread measures there alike.
TEST(Canevas, MeasuresFollowTheFontAndItsThread) {
  // Leaves the font it sets on the canvas, so the last call decides what a later TextExtent on
  // that canvas uses.
  const auto mesurer = [](TCanvas& ACanvas, int32_t ATaille, TFontStyles AStyle) {
    ACanvas.GetFont()->SetName(u"Arial");
    ACanvas.GetFont()->SetSize(ATaille);
    ACanvas.GetFont()->SetStyle(AStyle);
    return ACanvas.TextExtent(u"Cellule");
  };
  TBitmap premier, second;
  TCanvas& canvas = *premier.GetCanvas();
  const TSize petite = mesurer(canvas, 8, 0);
  EXPECT_EQ(mesurer(*second.GetCanvas(), 8, 0), petite);
  const TSize grande = mesurer(canvas, 16, 0);
  EXPECT_GT(grande.cx, petite.cx);
  EXPECT_GT(grande.cy, petite.cy);
  EXPECT_GT(mesurer(canvas, 8, fsBold).cx, petite.cx);
  // Measuring 8 points again after 16 and bold must give the first result. It also leaves the
  // canvas at the font the other thread expects when it compares with petite.
  EXPECT_EQ(mesurer(canvas, 8, 0), petite);

  TSize ailleurs, autreCanvas;
  std::thread fil([&] {
    // This canvas was set up by the main thread, which no longer touches it until the join and
    // works on the second bitmap meanwhile.
    canvas.Lock();
    ailleurs = canvas.TextExtent(u"Cellule");
    canvas.Unlock();
    TBitmap propre;
    autreCanvas = mesurer(*propre.GetCanvas(), 16, 0);
  });
  // Meanwhile this thread measures the same face and size.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(mesurer(*second.GetCanvas(), 16, 0), grande);
  // The two sizes written by the thread may be read only after the join.
  fil.join();
  EXPECT_EQ(ailleurs, petite);
  EXPECT_EQ(autreCanvas, grande);
}

TEST(Canevas, CopiesAndStretchesFollowTheirModes) {
  TFeuilleGrille source, cible;
  // Makes a two-pixel source, red then black, which reads "r#" in the grid.
  source.Canvas.FillRect({0, 0, 2, 1});
  source.Canvas.SetPixel(1, 0, clBlack);
  TBitmap petite;
  petite.SetSize(2, 1);
  petite.GetCanvas()->CopyRect({0, 0, 2, 1}, &source.Canvas, {0, 0, 2, 1});
  // Nearest pixel: each source pixel becomes a 2x2 block.
  cible.Canvas.StretchDraw({0, 0, 4, 2}, &petite);
  EXPECT_EQ(cible.Grille()[0].substr(0, 4), "rr##");
  cible.Canvas.CopyRect({0, 4, 2, 5}, &source.Canvas, {0, 0, 2, 1});
  EXPECT_EQ(cible.Grille()[4].substr(0, 3), "r#.");
  // Source and target hold the same two pixels here, so the exclusive or gives zero, black, for
  // both. The white third pixel shows that the copy stops at its rectangle.
  cible.Canvas.SetCopyMode(cmSrcInvert);
  cible.Canvas.CopyRect({0, 4, 2, 5}, &source.Canvas, {0, 0, 2, 1});
  EXPECT_EQ(cible.Grille()[4].substr(0, 3), "##.") << "a copy xored with itself";
  TBitmap demi;
  demi.SetSize(1, 1);
  demi.GetCanvas()->SetPixel(0, 0, clBlack);
  // Black at opacity 128 over white leaves 255 * 127 / 255 = 127.
  cible.Canvas.Draw(7, 7, &demi, 128);
  EXPECT_NEAR(cible.Canvas.GetPixel(7, 7) & 0xFF, 127, 1);
}

}  // namespace
