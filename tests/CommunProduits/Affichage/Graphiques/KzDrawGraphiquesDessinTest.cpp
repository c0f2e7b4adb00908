/*
 * Checks how TKzDrawGraphique draws, mostly without looking at pixels. Enregistrer lends the chart
 * a TCanevasEtapes, which notes each operation in order with its colours, and the tests then
 * compare those steps with the geometry the chart reports, such as the plot rectangle, ValueY and
 * ValRect. That geometry belongs to the last drawing, so it is read after Enregistrer or Dessiner.
 * Label wrapping is checked on the pixels of the chart's buffer, and the last test compares two
 * pictures with reference images.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Graphiques/KzDrawGraphiques.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Graphiques/GraphiqueEssai.h"

namespace {

// Marks a missing value: it keeps its column but gets no bar or dot, its ValRect stays empty, and
// mean and median leave it out.
constexpr double kTrou = std::numeric_limits<double>::quiet_NaN();

// A canvas without device that records each drawing operation in order, with the tools it was
// drawn with.
class TCanevasEtapes final : public TCanvas {
 public:
  // The trailing underscore keeps Rectangle_ and Ellipse_ apart from the methods of the same
  // class, whose names they would otherwise take.
  enum TGenre { Remplissage, Rectangle_, Ligne, Polygone, Texte, Ellipse_ };
  // The meaning of Rect depends on Genre. For a line it holds the start in Left, Top and the end
  // in Right, Bottom, so it may run backwards; for a text it is only the position, twice. A
  // polygon leaves it empty and uses Points.
  struct TEtape {
    TGenre Genre;
    TRect Rect;
    std::vector<TPoint> Points;
    String Texte;
    TColor Pinceau;
    TColor Stylo;
    TColor Police;
    int32_t Orientation;
  };

  void MoveTo(int32_t AX, int32_t AY) override { SetPenPos({AX, AY}); }
  // A line starts at the pen position and moves it, so successive calls chain: MoveTo(1, 2),
  // LineTo(5, 2), LineTo(5, 9) notes {1, 2, 5, 2} then {5, 2, 5, 9}. MoveTo itself is not a step.
  void LineTo(int32_t AX, int32_t AY) override {
    Noter(Ligne, {GetPenPos().X, GetPenPos().Y, AX, AY});
    SetPenPos({AX, AY});
  }
  void FillRect(const TRect& ARect) override { Noter(Remplissage, ARect); }
  void Rectangle(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) override {
    Noter(Rectangle_, {ALeft, ATop, ARight, ABottom});
  }
  void Ellipse(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) override {
    Noter(Ellipse_, {ALeft, ATop, ARight, ABottom});
  }
  void Polygon(std::span<const TPoint> APoints) override {
    // The step has to be added first, since the points are then put into the last element.
    Noter(Polygone, {});
    Etapes.back().Points.assign(APoints.begin(), APoints.end());
  }
  void TextOut(int32_t AX, int32_t AY, StringView ATexte) override {
    Noter(Texte, {AX, AY, AX, AY});
    Etapes.back().Texte = String(ATexte);
  }

  // The steps of a kind, optionally drawn with a brush (fills, shapes) or pen (lines) colour.
  // AAvant: only those that start left of that x (the plot, not the legend).
  std::vector<TEtape> De(TGenre AGenre, TColor ACouleur = clNone,
                         int32_t AAvant = std::numeric_limits<int32_t>::max()) const {
    // clNone as the filter accepts any colour, so steps made with a clear brush cannot be asked
    // for separately. Polygons ignore AAvant, as their Rect is empty: one drawn in the legend is
    // returned too.
    std::vector<TEtape> resultat;
    for (const TEtape& e : Etapes)
      if (e.Genre == AGenre &&
          (ACouleur == clNone || (AGenre == Ligne ? e.Stylo : e.Pinceau) == ACouleur) &&
          (AGenre == Polygone || e.Rect.Left < AAvant))
        resultat.push_back(e);
    return resultat;
  }
  // The position of the first step that matches, Etapes.size() when none.
  template <class P>
  size_t Premier(P APredicat) const {
    return static_cast<size_t>(std::find_if(Etapes.begin(), Etapes.end(), APredicat) -
                               Etapes.begin());
  }
  std::vector<String> Textes(StringView ATexte) const {
    std::vector<String> resultat;
    for (const TEtape& e : Etapes)
      if (e.Genre == Texte && e.Texte == ATexte) resultat.push_back(e.Texte);
    return resultat;
  }
  // Texts drawn with a contour come five times: the one in the text's colour counts.
  std::vector<TEtape> TextesEnCouleur(TColor ACouleur) const {
    std::vector<TEtape> resultat;
    for (const TEtape& e : Etapes)
      if (e.Genre == Texte && e.Police == ACouleur) resultat.push_back(e);
    return resultat;
  }

  std::vector<TEtape> Etapes;

 private:
  // A clear brush or pen still has a colour, which would match a search although nothing was
  // painted with it; it is therefore stored as clNone.
  void Noter(TGenre AGenre, const TRect& ARect) {
    Etapes.push_back({AGenre,
                      ARect,
                      {},
                      {},
                      GetBrush()->GetStyle() == bsClear ? clNone : GetBrush()->GetColor(),
                      GetPen()->GetStyle() == psClear ? clNone : GetPen()->GetColor(),
                      GetFont()->GetColor(),
                      GetFont()->GetOrientation()});
  }
};

constexpr TColor kRouge = 0x3C14DC;
constexpr TColor kVert = 0x2E8B57;
constexpr TColor kBleu = 0xD2691E;

class KzDrawGraphiqueDessin : public TGraphiqueEssai {
 protected:
  // Without smoothing and gradients each bar reaches the canvas as one rectangle in the exact
  // colour of its series, which is how the tests find it.
  KzDrawGraphiqueDessin() {
    FGraphe->SetSansAntiAlias(true);
    Options().SetBarGradientColor(false);
  }
  // One pass onto the recording canvas.
  void Enregistrer() {
    // Emptied first, so that the indices given by Premier all belong to a single drawing. The
    // chart gets its own canvas back afterwards, and a later repaint no longer adds steps.
    FCanevas.Etapes.clear();
    FGraphe->SetCanvasDessin(&FCanevas);
    FGraphe->Repaint();
    FGraphe->SetCanvasDessin(nullptr);
  }
  // Shared edges count as inside.
  bool Dans(const TRect& AInterieur, const TRect& AExterieur) {
    return AInterieur.Left >= AExterieur.Left && AInterieur.Right <= AExterieur.Right &&
           AInterieur.Top >= AExterieur.Top && AInterieur.Bottom <= AExterieur.Bottom;
  }

  TCanevasEtapes FCanevas;
};

// The plot, the grid under the bars when grid lines are on, the ticks and labels over them when
// they are off; the axes, legend and title last.
TEST_F(KzDrawGraphiqueDessin, StepsComeInOrder) {
  TSerie* barres = Serie(skBars, {5, kTrou, 3, 8});
  Enregistrer();
  const auto& etapes = FCanevas.Etapes;
  const TRect plot = FGraphe->GetPlotRect();
  const size_t fond = FCanevas.Premier([&](const auto& e) {
    return e.Genre == TCanevasEtapes::Remplissage && e.Pinceau == 0xEDEDEDu;
  });
  const size_t grille = FCanevas.Premier([&](const auto& e) {
    return e.Genre == TCanevasEtapes::Ligne && e.Stylo == 0xFFFFFFu && e.Rect.Top == e.Rect.Bottom;
  });
  const size_t barre = FCanevas.Premier(
      [&](const auto& e) { return e.Genre == TCanevasEtapes::Rectangle_ && e.Pinceau == kRouge; });
  const size_t titre = FCanevas.Premier(
      [&](const auto& e) { return e.Genre == TCanevasEtapes::Texte && e.Texte == u"TITRE"; });
  // Premier answers size() for a step that was not found, which would make a "less than" pass by
  // mistake. With the title known to be present, the chain fond < grille < barre < titre proves
  // that the three others were found as well.
  ASSERT_LT(titre, etapes.size());
  EXPECT_LT(fond, grille);
  EXPECT_LT(grille, barre);
  EXPECT_LT(barre, titre);
  EXPECT_EQ(titre, etapes.size() - 1);
  // The gap leaves its slot empty: three bars for four values.
  EXPECT_EQ(FCanevas.De(TCanevasEtapes::Rectangle_, kRouge, plot.Right).size(), 3u);
  EXPECT_TRUE(IsRectEmpty((*barres)[1]->ValRect));
  for (const int32_t i : {0, 2, 3}) {
    const TGraphValue& v = *(*barres)[i];
    // A bar starts one pixel inside its column. Its bottom is zero + 1 because a rectangle leaves
    // out its bottom edge: the row of the zero line is still covered, and the plot is extended by
    // one pixel below for the same reason.
    EXPECT_EQ(v.ValRect.Left, v.ValDomain.X1 + 1);
    EXPECT_EQ(v.ValRect.Top, FGraphe->ValueY(v.ValDouble));
    EXPECT_EQ(v.ValRect.Bottom, FGraphe->GetZeroY() + 1);
    EXPECT_TRUE(Dans(v.ValRect, {plot.Left, plot.Top, plot.Right, plot.Bottom + 1}));
  }

  // Without grid lines, the graduation labels come over the bars.
  Axes().SetDrawOrdsLines(false);
  Enregistrer();
  // The expected label is built from the chart's own graduation, so the test holds whatever scale
  // the chart chooses.
  const String etiquette = FGraphe->OrdinateText(FGraphe->GetGraduations()[1]);
  const size_t barre2 = FCanevas.Premier(
      [&](const auto& e) { return e.Genre == TCanevasEtapes::Rectangle_ && e.Pinceau == kRouge; });
  const size_t texte = FCanevas.Premier(
      [&](const auto& e) { return e.Genre == TCanevasEtapes::Texte && e.Texte == etiquette; });
  EXPECT_LT(barre2, texte);
  EXPECT_LT(texte, FCanevas.Etapes.size());
}

// Bars past a fixed range are cut at the plot's edge and marked.
TEST_F(KzDrawGraphiqueDessin, BarsPastTheRangeAreCutAndMarked) {
  TSerie* barres = Serie(skBars, {25, 4, -25});
  // With the automatic range off, the axis stays at -10 to 10, and the bars of 25 and -25 pass it
  // on either side while 4 fits.
  Axes().SetAutoOrds(false);
  Axes().SetMaxOrd(10);
  Axes().SetMinOrd(-10);
  Enregistrer();
  const TRect plot = FGraphe->GetPlotRect();
  const auto rects = FCanevas.De(TCanevasEtapes::Rectangle_, kRouge, plot.Right);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].Rect.Top, plot.Top);
  EXPECT_EQ(rects[2].Rect.Bottom, plot.Bottom);
  // Only the drawn rectangle is cut: ValRect keeps the bar's full height and so starts above the
  // plot.
  EXPECT_LT((*barres)[0]->ValRect.Top, plot.Top);
  const auto plus = FCanevas.Textes(u"+");
  const auto moins = FCanevas.Textes(u"-");
  ASSERT_FALSE(plus.empty());
  ASSERT_FALSE(moins.empty());
  const size_t iPlus = FCanevas.Premier(
      [](const auto& e) { return e.Genre == TCanevasEtapes::Texte && e.Texte == u"+"; });
  const size_t iMoins = FCanevas.Premier(
      [](const auto& e) { return e.Genre == TCanevasEtapes::Texte && e.Texte == u"-"; });
  // Both marks lie across the edge that was passed: "+" starts above the top of the plot and "-"
  // ends below its bottom.
  EXPECT_LT(FCanevas.Etapes[iPlus].Rect.Top, plot.Top);
  EXPECT_GT(FCanevas.Etapes[iMoins].Rect.Top + FGraphe->GetTextHeight(), plot.Bottom);
  const int32_t milieu = ((*barres)[0]->ValRect.Left + (*barres)[0]->ValRect.Right) / 2;
  // The recorded x is the left of the text, not its centre, hence a tolerance of one text height
  // around the middle of the bar.
  EXPECT_NEAR(FCanevas.Etapes[iPlus].Rect.Left, milieu, FGraphe->GetTextHeight());
}

// Dots: a gap breaks the line and, with an area, splits it in two.
TEST_F(KzDrawGraphiqueDessin, DotsBreakAtAGap) {
  TSerie* points = Serie(skDots, {4, 6, kTrou, 5, 7}, kBleu);
  Options().SetDrawValueDotStyle(TGraphDrawOptions::dvsNot);
  Options().SetDrawLabels(false);
  Enregistrer();
  // Keeps the strokes with a horizontal extent, which are the links between dots; the search has
  // already left out what lies right of the plot. Five values with a gap at index 2 leave two
  // links, 0 to 1 and 3 to 4, and none from 1 to 3.
  std::vector<TRect> lignes;
  for (const auto& e : FCanevas.De(TCanevasEtapes::Ligne, kBleu, FGraphe->GetPlotRect().Right))
    if (e.Rect.Left != e.Rect.Right) lignes.push_back(e.Rect);
  ASSERT_EQ(lignes.size(), 2u);
  // The links are expected from centre to centre, so the centre is worked out from the dot's
  // rectangle.
  const auto centre = [&](int32_t i) {
    const TRect r = (*points)[i]->ValRect;
    return TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  };
  EXPECT_EQ(lignes[0].Left, centre(0).X);
  EXPECT_EQ(lignes[0].Right, centre(1).X);
  EXPECT_EQ(lignes[1].Left, centre(3).X);
  EXPECT_EQ(lignes[1].Right, centre(4).X);
  EXPECT_TRUE(IsRectEmpty((*points)[2]->ValRect));
  EXPECT_EQ((*points)[0]->ValRect.Width(), Options().GetDotSize());

  points->FillArea = true;
  Enregistrer();
  const auto aires = FCanevas.De(TCanevasEtapes::Polygone, kBleu);
  ASSERT_EQ(aires.size(), 2u);
  // Each area rests on the zero line at both ends and ends where the gap's column starts.
  const int32_t zero = FGraphe->GetZeroY();
  EXPECT_EQ(aires[0].Points.front().Y, zero);
  EXPECT_EQ(aires[0].Points.back(), (TPoint{(*points)[2]->ValDomain.X1, zero}));
  EXPECT_EQ(aires[1].Points.front(), (TPoint{(*points)[3]->ValDomain.X1, zero}));
  EXPECT_EQ(aires[1].Points.back(), (TPoint{(*points)[4]->ValDomain.X2, zero}));
  // Four points: one on the zero line at each end and one for each of the two dots, 5 and 7.
  EXPECT_EQ(aires[1].Points.size(), 4u);
}

// Three bar series share a column side by side, or stack into one bar with its total.
TEST_F(KzDrawGraphiqueDessin, BarSeriesShareOrStack) {
  TSerie* s1 = Serie(skBars, {5, 2}, kRouge);
  TSerie* s2 = Serie(skBars, {3, kTrou}, kVert);
  TSerie* s3 = Serie(skBars, {4, 6}, kBleu);
  FGraphe->GetGraphBarSizes().SetBarSpace(2);
  Enregistrer();
  const TGraphValue::TDomain d = (*s1)[0]->ValDomain;
  // Three bars leave two spaces of 2 pixels, hence the 4. A column of 64 gives (64 - 4) / 3 = 20,
  // with left edges at X1 + 3, X1 + 23 and X1 + 43; the last right edge may not pass X2 - 2.
  const int32_t w = (FGraphe->GetColumnWidth() - 4) / 3;
  EXPECT_EQ((*s1)[0]->ValRect.Left, d.X1 + 3);
  EXPECT_EQ((*s2)[0]->ValRect.Left, d.X1 + 3 + w);
  EXPECT_EQ((*s3)[0]->ValRect.Left, d.X1 + 3 + 2 * w);
  EXPECT_EQ((*s3)[0]->ValRect.Right, std::min(d.X2 - 2, d.X1 + 3 + 3 * w));
  // The gap of the second column keeps its slot.
  EXPECT_EQ((*s3)[1]->ValRect.Left, (*s1)[1]->ValDomain.X1 + 3 + 2 * w);

  Options().SetDrawBarStyle(TGraphDrawOptions::bsRepartition);
  Options().SetDrawValueBarStyle(TGraphDrawOptions::dvsHorizontal);
  // A contrasted text is written several times to form its contour, which would upset the count of
  // one total per column.
  Options().SetContrastedTxt(false);
  Enregistrer();
  EXPECT_EQ(Axes().GetMinOrd(), 0);
  const TRect r1 = (*s1)[0]->ValRect, r2 = (*s2)[0]->ValRect, r3 = (*s3)[0]->ValRect;
  EXPECT_EQ(r1.Left, r2.Left);
  EXPECT_EQ(r1.Right, r3.Right);
  // The first series is at the bottom and the others follow upwards, each 2 pixels above the one
  // before. The spaces are taken from the bars, not added to the stack: its top is exactly the
  // height of 5 + 3 + 4 = 12.
  EXPECT_EQ(r1.Bottom, FGraphe->GetZeroY() - 2);
  EXPECT_EQ(r2.Bottom, r1.Top - 2);
  EXPECT_EQ(r3.Bottom, r2.Top - 2);
  EXPECT_EQ(r3.Top, FGraphe->ValueY(12));
  // Only the totals are written, once per column, above the stacks (kept inside the plot).
  const auto au_dessus = [&](StringView ATexte, const TGraphValue& AHaut) {
    // Counts the texts that start within the column and no lower than the top of the given bar.
    // The column limits keep out axis labels with the same digits. In the second column the gap
    // adds nothing: 2 + 6 = 8.
    int32_t n = 0;
    for (const auto& e : FCanevas.Etapes)
      n += e.Genre == TCanevasEtapes::Texte && e.Texte == ATexte &&
           e.Rect.Left >= AHaut.ValDomain.X1 && e.Rect.Left < AHaut.ValDomain.X2 &&
           e.Rect.Top <= AHaut.ValRect.Top;
    return n;
  };
  EXPECT_EQ(au_dessus(u"12", *(*s3)[0]), 1);
  EXPECT_EQ(au_dessus(u"8", *(*s3)[1]), 1);
  for (const char16_t* partiel : {u"5", u"3", u"4", u"2", u"6"}) {
    EXPECT_EQ(au_dessus(partiel, *(*s3)[0]), 0);
    EXPECT_EQ(au_dessus(partiel, *(*s3)[1]), 0);
  }
}

// The mean and the median over the values that are there.
TEST_F(KzDrawGraphiqueDessin, MeanAndMedianSkipGaps) {
  TSerie* serie = Serie(skBars, {5, kTrou, 3}, kRouge);
  serie->ShowMean = true;
  serie->ShowMedian = true;
  TSerie* paire = Serie(skDots, {1, 9, kTrou, 4, 2}, kBleu);
  paire->ShowMedian = true;
  Enregistrer();
  // The gap is not counted as zero: (5 + 3) / 2 = 4, and the median of two values is the same 4.
  // For paire, 1, 2, 4, 9 has an even count, so the median is (2 + 4) / 2 = 3. Its mean stays 0
  // because ShowMean was not set.
  EXPECT_EQ(serie->Mean, 4);
  EXPECT_EQ(serie->Median, 4);
  EXPECT_EQ(paire->Median, 3);
  EXPECT_EQ(paire->Mean, 0);
  const String quatre = Format(ParametresRegionaux(), u"%.1f", {4.0});
  // Searching by the colour of the series counts each label once, without its contour copies. Two
  // are expected, as the mean and the median both read 4.
  const auto textes = FCanevas.TextesEnCouleur(kRouge);
  EXPECT_EQ(
      std::count_if(textes.begin(), textes.end(), [&](const auto& e) { return e.Texte == quatre; }),
      2);
  // Each line in the series' colour with a black one under it, out to the label.
  const int32_t y = FGraphe->ValueY(4);
  int32_t couleur = 0, noire = 0;
  // The mean and median lines are recognised by their start, one pixel inside the plot. Both fall
  // on the height of 4, so each colour is found twice: the series' colour on row y, black on row y
  // + 1.
  for (const auto& e : FCanevas.De(TCanevasEtapes::Ligne))
    if (e.Rect.Left == FGraphe->GetPlotLeft() + 1) {
      couleur += e.Stylo == kRouge && e.Rect.Top == y;
      noire += e.Stylo == clBlack && e.Rect.Top == y + 1;
    }
  EXPECT_EQ(couleur, 2);
  EXPECT_EQ(noire, 2);
}

// A legend longer than the plot stops with a downward triangle.
TEST_F(KzDrawGraphiqueDessin, LongLegendEndsWithATriangle) {
  // At a height of 150 the twelve series cannot all be listed, which is the case under test.
  FGraphe->SetBounds(0, 0, 600, 150);
  std::vector<TSerie*> series;
  for (int32_t i = 0; i < 12; ++i) {
    series.push_back(Serie(i % 2 ? skDots : skBars, {double(i), double(i + 1)}));
    series.back()->Name = Format(u"Série %d", {i + 1});
  }
  Enregistrer();
  const TRect plot = FGraphe->GetPlotRect();
  int32_t entrees = 0;
  for (TSerie* serie : series)
    if (!IsRectEmpty(serie->LegendRect)) {
      ++entrees;
      EXPECT_LE(serie->LegendRect.Bottom, plot.Bottom);
    }
  // How many entries fit depends on the text height, so only the limits are fixed: more than one,
  // but not all twelve. An entry left out is known by its empty LegendRect.
  EXPECT_GT(entrees, 1);
  EXPECT_LT(entrees, 12);
  EXPECT_LE(FGraphe->GetLegendSize().cy, plot.Height());
  // White tells the triangle apart from polygons filled in a series' colour. Its first point lies
  // one text height above the bottom of the plot, in the space kept for it.
  const auto triangles = FCanevas.De(TCanevasEtapes::Polygone, clWhite);
  ASSERT_EQ(triangles.size(), 1u);
  EXPECT_EQ(triangles[0].Points[0].Y, plot.Bottom - FGraphe->GetTextHeight());
  EXPECT_EQ(triangles[0].Stylo, clBlack);
}

// DrawTextFit: nothing when "..." does not fit, the text when it does, else a shortened text.
TEST_F(KzDrawGraphiqueDessin, TextFit) {
  // DrawTextFit is called outside a repaint, so the canvas is lent by hand and taken back at the
  // end. It gets the chart's font, as the widths measured here must be the ones the method works
  // with.
  FGraphe->SetCanvasDessin(&FCanevas);
  TCanvas& canvas = FCanevas;
  canvas.GetFont()->Assign(*FGraphe->GetFont());
  const int32_t points = canvas.TextWidth(u"...");
  // The widths of the characters one by one.
  int32_t somme = 0;
  // The limit for the whole text is the sum of its characters' widths, not the width of the
  // string: at somme it is drawn in full, at somme - 1 it is already shortened.
  for (const char16_t c : std::u16string_view(u"Abscisses"))
    somme += canvas.TextWidth(std::u16string_view(&c, 1));
  // A null Attendu means that nothing may be drawn. This goes beyond a width too small for "...":
  // the exact width of the dots, or room for just one letter before them, also draws nothing,
  // whereas "Abs..." is accepted at its exact width.
  const struct {
    int32_t Largeur;
    const char16_t* Attendu;
  } cas[] = {{points - 1, nullptr},
             {points, nullptr},
             {somme, u"Abscisses"},
             {somme + 10, u"Abscisses"},
             {somme - 1, u"Absciss..."},
             {canvas.TextWidth(u"Abs..."), u"Abs..."},
             {canvas.TextWidth(u"A...") + 1, nullptr}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Largeur);
    FCanevas.Etapes.clear();
    FGraphe->DrawTextFit(3, 4, c.Largeur, u"Abscisses", clNone);
    if (!c.Attendu) {
      EXPECT_TRUE(FCanevas.Etapes.empty());
      continue;
    }
    ASSERT_FALSE(FCanevas.Etapes.empty());
    EXPECT_EQ(FCanevas.Etapes.back().Texte, c.Attendu);
  }
  FGraphe->SetCanvasDessin(nullptr);
}

// Abscissa labels wrap onto two lines, above the plot or under the zero line.
TEST_F(KzDrawGraphiqueDessin, AbscissaLabelsWrapWhereAligned) {
  FGraphe->SetSansAntiAlias(false);
  Serie(skBars, {5, 3, -4});
  FGraphe->GetAbscisses()[1].AbsText = u"Deux mots";
  // Equal minimum and maximum fix the size at 40, too narrow for "Deux mots" on one line, so the
  // label has to wrap whatever the width of the chart.
  FGraphe->GetGraphBarSizes().SetMinMaxSize(40, 40);
  Options().SetDrawValueBarStyle(TGraphDrawOptions::dvsNot);
  Options().SetDrawLabels(false);
  // Leaves the label in the plain text colour, the one encre looks for.
  Options().SetContrastedTxt(false);
  // Counts the pixel rows between AHaut and ABas that hold text colour within the second column.
  // The search leaves a row at its first hit, so the result is a number of rows, not of pixels.
  const auto encre = [&](int32_t AHaut, int32_t ABas) {
    const TGraphValue::TDomain d = (*FGraphe->GetSeries()[0])[1]->ValDomain;
    const TColor texte = FGraphe->GetGraphColors().GetGraphTxtColor();
    int32_t lignes = 0;
    for (int32_t y = AHaut; y < ABas; ++y)
      for (int32_t x = d.X1 + 1; x < d.X2; ++x)
        if (FGraphe->GetBuffer().GetCanvas()->GetPixel(x, y) == texte) {
          ++lignes;
          break;
        }
    return lignes;
  };
  Axes().SetAbsLabelVAlignment(taAlignTop);
  Dessiner();
  const int32_t h = FGraphe->GetTextHeight();
  int32_t top = FGraphe->GetPlotRect().Top;
  // Text on both sides of the plot's top edge, each within one text height of it, is the sign of
  // two lines; a label on one line would leave one of the bands empty.
  EXPECT_GT(encre(top - h, top), 0);
  EXPECT_GT(encre(top, top + h), 0);
  Axes().SetAbsLabelVAlignment(taVerticalCenter);
  Dessiner();
  const int32_t zero = FGraphe->GetZeroY();
  // Starts two rows below zero to stay clear of the zero line. The next band, one text height
  // lower, holds the second line of the label.
  EXPECT_GT(encre(zero + 2, zero + h), 0);
  EXPECT_GT(encre(zero + h, zero + 2 * h), 0);
  // Read again after the second drawing, since the layout may have moved with the alignment. The
  // band above the plot must then be free of text.
  top = FGraphe->GetPlotRect().Top;
  EXPECT_EQ(encre(top - h, top), 0);
}

// Two pictures against their golden images: bars with gradients and dots with an area.
TEST_F(KzDrawGraphiqueDessin, GoldenImages) {
  // Undoes the fixture's settings: the reference images are made with smoothing and gradients. The
  // size of 420 x 260, the values, names and colours are part of those images, so changing any of
  // them calls for new references.
  FGraphe->SetSansAntiAlias(false);
  Options().SetBarGradientColor(true);
  FGraphe->SetBounds(0, 0, 420, 260);
  FGraphe->GetGraphStrings().SetTitle(u"Ventes");
  TSerie* a = Serie(skBars, {12, 18, -6, 25, 9}, kRouge);
  a->Name = u"Nord";
  TSerie* b = Serie(skBars, {8, 14, 4, -3, 16}, kVert);
  b->Name = u"Sud";
  Dessiner();
  EXPECT_EQ(ComparerImageReference(Capturer(FGraphe->GetBuffer(), "graphique-barres-96.png"),
                                   "graphique-barres-96.png", 2),
            "");
  // Removes the bars so that the second picture holds only the two dot series; a and b must not be
  // used from here on.
  FGraphe->GetSeries().Clear();
  TSerie* c = Serie(skDots, {3, 7, 5, kTrou, 6, 9, 4}, kBleu);
  c->Name = u"Mesures";
  c->FillArea = true;
  c->DotShape = dsCircle;
  TSerie* d = Serie(skDots, {5, 4, 6, 5, 3, 4, 6}, kRouge);
  d->Name = u"Cible";
  d->DotShape = dsTriangle;
  d->ShowMean = true;
  Dessiner();
  EXPECT_EQ(ComparerImageReference(Capturer(FGraphe->GetBuffer(), "graphique-points-96.png"),
                                   "graphique-points-96.png", 2),
            "");
}

}  // namespace
