/*
 * Checks the legend of a pie: where its rows stand, which value a point in it belongs to, how it
 * sizes itself, and how hovering a row acts on the pie. Drawing stores each row's rectangle in the
 * value itself, so the tests fill the pie, draw, then compare those rectangles with positions
 * worked out from the text height. Mouse and hint messages go straight to the legend, and their
 * effect is read on the pie.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CommunProduits/Affichage/Graphiques/KzPieGraph.h"
#include "CommunProduits/Affichage/Noyau/Messages.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "tests/CommunProduits/Affichage/Graphiques/CamembertEssai.h"

namespace {

class KzPieLegend : public TCamembertEssai {
 protected:
  KzPieLegend() { FPie->SetLegend(FLegende); }

  // Measured on the legend's own canvas, so the expected positions follow its font.
  int32_t HauteurTexte() { return FLegende->GetCanvasDessin()->TextHeight(u"0"); }
  // The top of a value's row as the last drawing left it; call Dessiner or Repaint first.
  int32_t Haut(int32_t ARang) { return Valeur(ARang).ValPieInfo.ValLgdRect.Top; }
  void Survoler(TPoint APoint) {
    FLegende->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(APoint.X, APoint.Y));
  }
};

TEST_F(KzPieLegend, RowsStartBelowTheCaptionAndTheChartNamesTheNullSection) {
  EXPECT_EQ(FLegende->GetGraph(), FPie);
  EXPECT_EQ(FLegende->GetNullValuesLegend(), u"Valeurs nulles");
  Remplir({{u"a", 10}, {u"b", 5}});
  Dessiner();
  const int32_t g = 2;
  EXPECT_EQ(Haut(0), g);
  EXPECT_EQ(Haut(1), g + HauteurTexte() + g);
  FLegende->SetCaption(u"7 séries");
  FLegende->Repaint();
  EXPECT_EQ(Haut(0), 2 * HauteurTexte());
  // A legend handed to another chart loses the first.
  FPie->SetLegend(nullptr);
  EXPECT_EQ(FLegende->GetGraph(), nullptr);
  // This point was inside the first row, but without a chart the legend has no value to give.
  EXPECT_EQ(FLegende->GetValueAt(5, Haut(0) + 2), nullptr);
}

TEST_F(KzPieLegend, SectionsPlaceNullAndGroupedValues) {
  const int32_t g = 2;
  const int32_t demi = 7;
  struct Cas {
    bool GarderPlace;
    bool Nulles;
    double Seuil;
    // The rows of a, b (null), c and d (grouped), in lines of text and half gaps; -1: no row.
    int32_t Lignes[4];
    // How many half gaps lie above each row; one comes before "Autres" and another before the null
    // section.
    int32_t Demis[4];
  };
  // Below 2 %, b and d are grouped into "Autres"; a null value is listed in its own section.
  for (const Cas& cas : {Cas{false, true, 2, {0, 5, 1, 3}, {0, 2, 0, 1}},
                         Cas{true, true, 0, {0, 1, 2, 3}, {0, 0, 0, 0}},
                         Cas{false, false, 2, {0, -1, 1, 3}, {0, 0, 0, 1}}}) {
    FPie->GetSerie().Clear();
    Remplir({{u"a", 60}, {u"b", 0}, {u"c", 39}, {u"d", 1}});
    FPie->SetRegroupAngleLessThan(cas.Seuil);
    FLegende->KeepNullValuesPosition = cas.GarderPlace;
    FLegende->DrawNullValues = cas.Nulles;
    Dessiner();
    const int32_t ligne = HauteurTexte() + g;
    for (int32_t i = 0; i < 4; ++i) {
      const TRect rect = Valeur(i).ValPieInfo.ValLgdRect;
      if (cas.Lignes[i] < 0) {
        // A value without a row must have an empty rectangle, not one left over from the case
        // before.
        EXPECT_TRUE(IsRectEmpty(rect)) << i;
        continue;
      }
      EXPECT_EQ(rect.Top, g + cas.Lignes[i] * ligne + cas.Demis[i] * demi)
          << "value " << i << (cas.GarderPlace ? ", kept in place" : "");
      EXPECT_EQ(FLegende->GetValueAt(rect.Left + 1, rect.Top + 1), &Valeur(i));
    }
  }
  // The "Autres" row (line 2 after a half gap) and the header belong to no value.
  FLegende->KeepNullValuesPosition = false;
  FLegende->DrawNullValues = true;
  FPie->SetRegroupAngleLessThan(2);
  const int32_t ligne = HauteurTexte() + g;
  EXPECT_EQ(FLegende->GetValueAt(5, g + 2 * ligne + demi + 2), nullptr);
  EXPECT_EQ(FLegende->GetValueAt(5, g + 4 * ligne + 2 * demi + 2), nullptr);
}

TEST_F(KzPieLegend, ItSizesItselfToItsColumns) {
  Remplir({{u"un nom assez long", 1234.5}, {u"b", 2}});
  Dessiner();
  const TSize deux = FLegende->GetSizes();
  // The control adds one text height to its content in each direction.
  EXPECT_EQ(FLegende->GetWidth(), deux.cx + HauteurTexte());
  EXPECT_EQ(FLegende->GetHeight(), deux.cy + HauteurTexte());
  // Rows, a half gap and the total row.
  EXPECT_EQ(deux.cy, 2 + 3 * (HauteurTexte() + 2) + 7);
  FLegende->SetColumns(TKzPieLegend::colVal);
  const TSize valeurs = FLegende->GetSizes();
  EXPECT_LT(valeurs.cx, deux.cx);
  // The total row stays as long as the value column is shown, so only the width shrinks.
  EXPECT_EQ(valeurs.cy, deux.cy);
  // Without the value column there is no total row: the content ends with its last row.
  FLegende->SetColumns(TKzPieLegend::colPercent);
  EXPECT_EQ(FLegende->GetSizes().cx, deux.cx) << "the value column still counts";
  // Two rows remain, without the half gap and the total row.
  EXPECT_EQ(FLegende->GetSizes().cy, 2 + 2 * (HauteurTexte() + 2));
  EXPECT_GT(FLegende->GetHeight(), 0);
  FLegende->SetCaption(String(80, u'W'));
  FLegende->Repaint();
  EXPECT_GT(FLegende->GetSizes().cx, deux.cx) << "a wide caption widens it";
}

TEST_F(KzPieLegend, HoveringARowExplodesItsSlice) {
  Remplir({{u"a", 60}, {u"b", 39}, {u"c", 1}});
  FPie->SetRegroupAngleLessThan(2);
  Dessiner();
  const TRect b = Valeur(1).ValPieInfo.ValLgdRect;
  Survoler({b.Left + 3, b.Top + 2});
  EXPECT_EQ(FPie->GetHoverValue(), &Valeur(1));
  // A share of 39 % is 140.4 degrees, and hovering widens the slice by 10. The sign of the sweep
  // depends on the direction, hence the absolute value.
  EXPECT_FLOAT_EQ(std::abs(Valeur(1).ValPieInfo.ValSweepAngle), 39 * 3.6f + 10);
  // From the bottom of b, a line gap of 2 and the half gap of 7 lead to the "Autres" row, and 2
  // more go inside it.
  Survoler({b.Left + 3, b.Bottom + 2 + 7 + 2});
  EXPECT_EQ(FPie->GetHoverValue(), nullptr) << "the Autres row";
  // Hovered again first, so that leaving the legend has something to clear.
  Survoler({b.Left + 3, b.Top + 2});
  FLegende->Perform(CM_MOUSELEAVE);
  EXPECT_EQ(FPie->GetHoverValue(), nullptr);
}

TEST_F(KzPieLegend, ARowShowsTheSliceHintAndALegendThatGoesIsForgotten) {
  Remplir({{u"a", 15}, {u"b", 45}});
  Dessiner();
  const TRect a = Valeur(0).ValPieInfo.ValLgdRect;
  THintInfo info;
  info.CursorPos = {a.Left + 3, a.Top + 2};
  EXPECT_EQ(FLegende->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.HintStr, FPie->GetHintText(&Valeur(0)));
  EXPECT_EQ(info.HintMaxWidth, 400);
  EXPECT_EQ(info.ReshowTimeout, 1500);
  Detruire(FLegende);
  EXPECT_EQ(FPie->GetLegend(), nullptr);
  // The pie must still draw once its legend is gone.
  Dessiner();
}

TEST_F(KzPieLegend, HugeAndInfiniteValuesAreWrittenNotCast) {
  // 1e20 is beyond the range of a 64-bit integer and infinity has no integer value, so neither can
  // go through a cast.
  Remplir({{u"grand", 1e20}, {u"infini", HUGE_VAL}});
  String textes;
  // The handler only collects the texts of the value column and leaves them unchanged.
  FPie->OnFormatColValEvent = [&](TKzPieGraph*, TGraphValue*, String& AText) {
    textes += AText + u";";
  };
  Dessiner();
  // The platform's fixed format turns to an exponent past 18 digits.
  EXPECT_NE(textes.find(u"1E20;INF;"), String::npos) << EnUtf8(textes);
  EXPECT_GT(FLegende->GetSizes().cy, 0);
}

}  // namespace
