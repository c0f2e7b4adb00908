/*
 * Checks the pie chart through what a user sees and does: colours of drawn pixels, labels, hints,
 * clicks, keys, the wheel and the mode icons. Most tests fill the serie, draw, then take points
 * from the geometry that drawing stored in each value and hand them to GetValueAt or to a mouse
 * message. Small shares are grouped into "Autres", which is drawn like a slice but belongs to no
 * value. The last two tests compare hit testing with an independent calculation and look for
 * overlapping labels.
 */
#include "CommunProduits/Affichage/Graphiques/KzPieGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Messages.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Graphiques/CamembertEssai.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

using TOrientation = TKzPieGraph::TOrientation;

class KzPieGraph : public TCamembertEssai {
 protected:
  // The slice's colour half-way along its median, where no outline or label reaches.
  TPoint PointMedian(const TGraphValue& AValue) {
    // ValM1 is filled by drawing, so the point is valid only after Dessiner and for the layout
    // drawn last.
    const TPoint c = FPie->GetCenter();
    return {(c.X + AValue.ValPieInfo.ValM1.X) / 2, (c.Y + AValue.ValPieInfo.ValM1.Y) / 2};
  }
  TColor Pixel(TPoint APoint) {
    // Reads the chart's buffer, not the window, so nothing painted on the window alone can alter
    // the result.
    return FPie->GetBuffer().GetCanvas()->GetPixel(APoint.X, APoint.Y);
  }
  String Indication(TPoint APoint) {
    THintInfo info;
    info.CursorPos = APoint;
    FPie->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    // The width and the time are set even when a handler refuses the hint and the text comes back
    // empty.
    EXPECT_EQ(info.HintMaxWidth, 600);
    EXPECT_EQ(info.HideTimeout, 1000);
    return info.HintStr;
  }
  void Cliquer(TPoint APoint) {
    FPie->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(APoint.X, APoint.Y));
    FPie->Perform(WM_LBUTTONUP, 0, MAKELPARAM(APoint.X, APoint.Y));
  }
};

TEST_F(KzPieGraph, SmallSharesGoIntoAutresWhichNoClickReturns) {
  // The values add up to 100, so each is its own share. With a threshold of 5, c and d are grouped
  // and "Autres" holds 1.5 + 0.5 = 2 %.
  Remplir({{u"a", 60}, {u"b", 38}, {u"c", 1.5}, {u"d", 0.5}});
  FPie->SetRegroupAngleLessThan(5);
  Dessiner();
  EXPECT_FALSE(Valeur(0).ValPieInfo.ValGrouped);
  EXPECT_FALSE(Valeur(1).ValPieInfo.ValGrouped);
  EXPECT_TRUE(Valeur(2).ValPieInfo.ValGrouped);
  EXPECT_TRUE(Valeur(3).ValPieInfo.ValGrouped);
  TGraphValue& autres = FPie->GetOthersValue();
  EXPECT_EQ(autres.ValName, u"Autres");
  EXPECT_DOUBLE_EQ(autres.ValPerCent, 2);
  EXPECT_EQ(autres.ValColor, FPie->OthersColor);
  const TPoint dansAutres = PointMedian(autres);
  EXPECT_EQ(Pixel(dansAutres), FPie->OthersColor);
  // The pixel has the colour of "Autres", yet the point gives null.
  EXPECT_EQ(FPie->GetValueAt(dansAutres.X, dansAutres.Y), nullptr);
  EXPECT_EQ(FPie->GetValueAt(PointMedian(Valeur(1)).X, PointMedian(Valeur(1)).Y), &Valeur(1));
  // A click there reaches no handler; one on a slice does.
  std::vector<TGraphValue*> clics;
  FPie->OnValueClick = [&](TKzPieGraph*, TGraphValue* AValue, int32_t, int32_t) {
    clics.push_back(AValue);
  };
  Cliquer(dansAutres);
  Cliquer(PointMedian(Valeur(0)));
  EXPECT_EQ(clics, std::vector<TGraphValue*>{&Valeur(0)});
}

TEST_F(KzPieGraph, EachSliceIsFilledInItsColourBothWaysPlainOrSmooth) {
  Remplir({{u"a", 50}, {u"b", 25}, {u"c", 15}, {u"d", 10}});
  for (const bool simple : {false, true})
    for (const TOrientation orientation :
         {TOrientation::ClockWise, TOrientation::CounterClockWise}) {
      FPie->SetSansAntiAlias(simple);
      FPie->SetOrientation(orientation);
      FPie->SetStartAtAngle(30);
      Dessiner();
      // Smoothing may blend colours along the edges only; at the middle of a slice the exact
      // colour is expected in all four combinations.
      for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Pixel(PointMedian(Valeur(i))), Valeur(i).ValColor)
            << "value " << i << (simple ? ", plain" : ", smooth")
            << (orientation == TOrientation::ClockWise ? ", clockwise" : ", counter-clockwise");
    }
}

TEST_F(KzPieGraph, ASelectedLabelKeepsTheSelectionBrushWithContrastedText) {
  Remplir({{u"a", 50}, {u"b", 50}});
  FPie->SetContrastedText(true);
  FPie->SelectValue(&Valeur(0), false);
  Dessiner();
  const TRect etiquette = Valeur(0).ValRect;
  ASSERT_FALSE(IsRectEmpty(etiquette));
  // One pixel in from the corner lies the label's background rather than its text. The label that
  // is not selected has the chart's own colour there.
  EXPECT_EQ(Pixel({etiquette.Left + 1, etiquette.Top + 1}), FPie->SelectedColor);
  EXPECT_EQ(Pixel({Valeur(1).ValRect.Left + 1, Valeur(1).ValRect.Top + 1}), FPie->GetColor());
}

TEST_F(KzPieGraph, OneValueFillsTheCircleAndIsNotWidenedWhenHovered) {
  Remplir({{u"seule", 12}});
  Dessiner();
  const TPoint c = FPie->GetCenter();
  const int32_t r = FPie->GetRadius();
  // A full circle starts and ends at the same angle, which could be taken for an empty slice.
  // Points on all four sides show that the whole disc is filled.
  for (const TPoint p : {TPoint{c.X + r / 2, c.Y}, TPoint{c.X - r / 2, c.Y},
                         TPoint{c.X, c.Y - r / 2}, TPoint{c.X, c.Y + r / 2}})
    EXPECT_EQ(Pixel(p), Valeur(0).ValColor) << p.X << "," << p.Y;
  FPie->SetHoverValue(&Valeur(0));
  // Hovering normally widens a slice by 10 degrees; a full circle must stay at 360.
  EXPECT_FLOAT_EQ(std::abs(Valeur(0).ValPieInfo.ValSweepAngle), 360);
  EXPECT_EQ(FPie->GetValueAt(c.X + 1, c.Y), &Valeur(0));
}

TEST_F(KzPieGraph, AZeroTotalDrawsTheOutlineAndHitsNothing) {
  // NaN counts as 0, so the total is 0 and no share can be worked out.
  Remplir({{u"a", 0}, {u"b", std::nan("")}});
  Dessiner();
  EXPECT_EQ(FPie->GetTotal(), 0);
  const TPoint c = FPie->GetCenter();
  EXPECT_EQ(FPie->GetValueAt(c.X + 5, c.Y + 5), nullptr);
  EXPECT_EQ(Pixel({c.X + 5, c.Y + 5}), FPie->GetColor());
  // An infinite value has no share either.
  Remplir({{u"c", 3}, {u"d", HUGE_VAL}});
  Dessiner();
  // The infinite value brings the total to 0, so the finite c gets no slice either.
  EXPECT_EQ(FPie->GetTotal(), 0);
  EXPECT_EQ(FPie->GetValueAt(c.X + 5, c.Y + 5), nullptr);
}

TEST_F(KzPieGraph, SettingsReadBackAsTheyAreStored) {
  struct Cas {
    double Ecrit;
    double Lu;
  };
  // Adding 360 once to a negative angle, then holding the result between 0 and 360, explains each
  // row: -90 becomes 270, -400 becomes -40 and then 0, while 400 is cut to 360.
  for (const Cas& cas : {Cas{-90, 270}, Cas{400, 360}, Cas{-400, 0}, Cas{45, 45}}) {
    FPie->SetStartAtAngle(cas.Ecrit);
    EXPECT_EQ(FPie->GetStartAtAngle(), cas.Lu) << cas.Ecrit;
  }
  FPie->SetDrawLabels(false);
  FPie->SetDrawLines(false);
  EXPECT_FALSE(FPie->GetDonutMode());
  FPie->SetDrawValues(false);
  EXPECT_TRUE(FPie->GetDonutMode()) << "neither names nor shares: a donut";
  FPie->SetDonutMode(false);
  // Leaving the donut mode turns names, lines and shares back on together, even though they were
  // switched off one by one.
  EXPECT_TRUE(FPie->GetDrawLabels());
  EXPECT_TRUE(FPie->GetDrawLines());
  EXPECT_TRUE(FPie->GetDrawValues());
  EXPECT_FALSE(FPie->GetDonutMode());
}

TEST_F(KzPieGraph, ArrowsWalkTheValuesLeftForwardRightBackward) {
  Remplir({{u"a", 1}, {u"b", 2}, {u"c", 3}});
  std::vector<TGraphValue*> notifies;
  FPie->OnValueClick = [&](TKzPieGraph*, TGraphValue* AValue, int32_t AX, int32_t AY) {
    notifies.push_back(AValue);
    // A key has no mouse position, so the handler receives the centre of the pie.
    EXPECT_EQ((TPoint{AX, AY}), FPie->GetCenter());
  };
  // With nothing selected, Left takes the first value. Right then steps back past the start to the
  // last value, and Left steps past the end to the first again.
  FPie->Perform(WM_KEYDOWN, VK_LEFT);
  EXPECT_EQ(FPie->GetSelectedValue(), &Valeur(0));
  FPie->Perform(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(FPie->GetSelectedValue(), &Valeur(2));
  FPie->Perform(WM_KEYDOWN, VK_LEFT);
  EXPECT_EQ(FPie->GetSelectedValue(), &Valeur(0));
  EXPECT_TRUE(Valeur(0).ValSelected);
  EXPECT_FALSE(Valeur(2).ValSelected) << "each step clears the previous selection";
  EXPECT_EQ(notifies, (std::vector<TGraphValue*>{&Valeur(0), &Valeur(2), &Valeur(0)}));
  // A value of another serie clears the selection without selecting.
  TGraphValue etrangere;
  FPie->SelectValue(&etrangere, true);
  EXPECT_EQ(FPie->GetSelectedValue(), nullptr);
  EXPECT_FALSE(etrangere.ValSelected);
}

TEST_F(KzPieGraph, TheWheelTurnsSixDegreesAndWraps) {
  Remplir({{u"a", 1}, {u"b", 1}});
  Dessiner();
  // The wheel message carries screen coordinates, unlike the button messages.
  const TPoint ecran = FPie->ClientToScreen(FPie->GetCenter());
  const auto tourner = [&](int16_t ADelta) {
    // The wheel delta belongs in the high word. Going through uint16_t keeps the sign of a
    // negative delta from spreading into the higher bits.
    FPie->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(ADelta)) << 16,
                  MAKELPARAM(ecran.X, ecran.Y));
    return FPie->GetStartAtAngle();
  };
  EXPECT_EQ(tourner(-120), 354);
  // 354 + 6 makes 360, which becomes 6 and not 0. On the way back, 12 goes to 6, and 6 - 6 = 0
  // becomes 354.
  EXPECT_EQ(tourner(120), 6) << "360 or more starts again at 6";
  EXPECT_EQ(tourner(120), 12);
  EXPECT_EQ(tourner(-120), 6);
  EXPECT_EQ(tourner(-120), 354) << "0 or less starts again at 354";
}

TEST_F(KzPieGraph, HintsGiveValueOverTotalWithTheLocaleMarkAndNameTheModeIcons) {
  const TParametresRegionauxInjectes francais{ParametresFrancais()};
  Remplir({{u"Nom", 15}, {u"Reste", 45}});
  Dessiner();
  EXPECT_EQ(FPie->GetHintText(&Valeur(0)), u"Nom\r\n15/60 (25,0%)");
  Valeur(0).ValDouble = 15.25;
  // Writing ValDouble directly does not change the total, so it is computed again before the next
  // hint.
  FPie->ComputeTotal();
  // The total is now 60.25. Both numbers are rounded to one decimal, 15,3 and 60,3, but the share
  // comes from the unrounded ones: 15.25 / 60.25 = 25.3 %.
  EXPECT_EQ(FPie->GetHintText(&Valeur(0)), u"Nom\r\n15,3/60,3 (25,3%)");
  EXPECT_EQ(Indication(PointMedian(Valeur(1))), u"Reste\r\n45/60,3 (74,7%)");
  const TRect camembert = FPie->GetPieIconRect();
  const TRect beignet = FPie->GetDonutIconRect();
  EXPECT_EQ(Indication({camembert.Left + 2, camembert.Top + 2}), u"Mode camembert");
  EXPECT_EQ(Indication({beignet.Left + 2, beignet.Top + 2}), u"Mode beignet");
  FPie->OnValueHint = [](TKzPieGraph*, TGraphValue*, bool& AShow, String&) { AShow = false; };
  EXPECT_EQ(Indication(PointMedian(Valeur(1))), u"");
}

TEST_F(KzPieGraph, LabelTextsFollowWhatIsDrawn) {
  const TParametresRegionauxInjectes francais{ParametresFrancais()};
  Remplir({{u"<veskohtml!><b>x</b>", 1}, {u"b", 2}});
  // The label text needs only the shares, so the total is enough and nothing has to be drawn.
  FPie->ComputeTotal();
  // Markup in a name is passed on as it stands, and 1 of 3 is written with two decimals.
  EXPECT_EQ(FPie->GetValueText(&Valeur(0)), u"<veskohtml!><b>x</b> - (33,33%)");
  FPie->SetDrawLabels(false);
  EXPECT_EQ(FPie->GetValueText(&Valeur(0)), u"(33,33%)");
  FPie->SetDrawValues(false);
  // With names and shares both off the text falls back to the name, not to an empty string.
  EXPECT_EQ(FPie->GetValueText(&Valeur(0)), u"<veskohtml!><b>x</b>");
  // The handler receives the finished text by reference and may change it.
  FPie->OnValueDrawTxtEvent = [](TKzPieGraph*, TGraphValue*, String& AText) { AText += u"!"; };
  EXPECT_EQ(FPie->GetValueText(&Valeur(1)), u"b!");
}

TEST_F(KzPieGraph, ADoubleClickNeedsTheSystemTimeAndPlace) {
  Remplir({{u"a", 1}, {u"b", 1}});
  Dessiner();
  std::string journal;
  FPie->OnValueClick = [&](TKzPieGraph*, TGraphValue*, int32_t, int32_t) { journal += "c"; };
  FPie->OnValueDblClick = [&](TKzPieGraph*, TGraphValue*, int32_t, int32_t) { journal += "D"; };
  const TPoint p = PointMedian(Valeur(0));
  Cliquer(p);
  Attendre(100);
  Cliquer(p);
  // The second click is told as a double click only, with no second "c".
  EXPECT_EQ(journal, "cD");
  // The click after a double click starts a new pair, so it counts as a single one however soon it
  // comes.
  Cliquer(p);
  Attendre(GetDoubleClickTime() + 1);
  Cliquer(p);
  EXPECT_EQ(journal, "cDcc") << "too slow: two clicks";
  // Time is short enough here and only the distance differs. The point must still lie on a slice,
  // or no click would be told at all.
  Cliquer({p.X + 20, p.Y});
  EXPECT_EQ(journal, "cDccc") << "too far: a click";
}

TEST_F(KzPieGraph, ModeIconsSwitchTheModeAndAValueThatGoesIsForgotten) {
  Remplir({{u"a", 1}, {u"b", 2}, {u"c", 3}});
  Dessiner();
  const TRect beignet = FPie->GetDonutIconRect();
  // Pressing the button on an icon is enough to switch; no release is sent.
  FPie->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(beignet.Left + 3, beignet.Top + 3));
  EXPECT_TRUE(FPie->GetDonutMode());
  EXPECT_FALSE(IsRectEmpty(FPie->GetHoleRect()));
  const TPoint c = FPie->GetCenter();
  EXPECT_EQ(FPie->GetValueAt(c.X + 2, c.Y), nullptr) << "the hole holds no value";
  const TRect camembert = FPie->GetPieIconRect();
  FPie->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(camembert.Left + 3, camembert.Top + 3));
  EXPECT_FALSE(FPie->GetDonutMode());
  FPie->SetHoverValue(&Valeur(1));
  FPie->SelectValue(&Valeur(1), false);
  // Deleting frees the value while it is both hovered and selected, so the chart has to drop both
  // pointers or they would dangle.
  FPie->GetSerie().Delete(1);
  EXPECT_EQ(FPie->GetHoverValue(), nullptr);
  EXPECT_EQ(FPie->GetSelectedValue(), nullptr);
  Dessiner();
  // 1 + 3 are left after b is gone.
  EXPECT_EQ(FPie->GetTotal(), 4);
}

// The slice that owns a screen angle, from plain trigonometry: how far the angle lies along the
// serie from its start, in the serie's direction, as an amount of the values; null in "Autres".
TGraphValue* ValeurOracle(TSerie& ASerie, double ATotal, double AAngle, double ADebut,
                          bool AHoraire, bool& AAmbigu) {
  // Screen angles grow clockwise because y points down, so the other direction negates the angle.
  // fmod keeps the sign of its first argument, hence the added turn below: clockwise, an angle of
  // -30 with a start at 90 gives -120, then 240.
  double parcours = std::fmod((AHoraire ? AAngle : -AAngle) - ADebut, 360.0);
  if (parcours < 0) parcours += 360;
  // Turns the distance into an amount of the values: 240 degrees of a total of 100 is 66.7.
  const double montant = parcours * ATotal / 360;
  double fin = 0;
  AAmbigu = false;
  for (TGraphValue* valeur : ASerie) {
    // Grouped values are passed over, which leaves their amount at the end of the turn. A point
    // beyond the last slice therefore runs out of the loop and gives null.
    if (valeur->ValPieInfo.ValGrouped) continue;
    fin += valeur->ValDoubleNoNan();
    // Within a millionth of a degree of a boundary, rounding may pick either neighbour, so the
    // caller skips such a point.
    if (std::abs(fin - montant) * 360 / ATotal < 1e-6) AAmbigu = true;
    if (montant < fin) return valeur;
  }
  return nullptr;
}

TEST_F(KzPieGraph, EachRingPointBelongsToTheSliceTrigonometryGives) {
  // The total is 100; b and d lie below the threshold of 3 and together make an "Autres" of 3 %.
  Remplir({{u"a", 30}, {u"b", 2}, {u"c", 25}, {u"d", 1}, {u"e", 20}, {u"f", 15}, {u"g", 7}});
  FPie->SetRegroupAngleLessThan(3);
  for (const TOrientation orientation : {TOrientation::ClockWise, TOrientation::CounterClockWise})
    for (const double debut : {0.0, 37.5, 90.0, 200.0, 359.0}) {
      FPie->SetOrientation(orientation);
      FPie->SetStartAtAngle(debut);
      Dessiner();
      const bool horaire = orientation == TOrientation::ClockWise;
      const TPoint c = FPie->GetCenter();
      // At 0.7 of the radius the points stay clear of the centre, where many angles share a pixel,
      // and of the outer edge.
      const double rayon = FPie->GetRadius() * 0.7;
      int32_t autres = 0;
      for (int32_t k = 0; k < 3600; ++k) {
        // One point per tenth of a degree, shifted by half a step to keep it off the round angles
        // where slices may begin.
        const double phi = (k + 0.5) / 10 * std::numbers::pi / 180;
        const TPoint p{c.X + static_cast<int32_t>(std::lround(rayon * std::cos(phi))),
                       c.Y + static_cast<int32_t>(std::lround(rayon * std::sin(phi)))};
        // Taken again from the rounded pixel, because rounding moved the point away from phi and
        // GetValueAt sees only the pixel.
        const double angle = std::atan2(p.Y - c.Y, p.X - c.X) * 180 / std::numbers::pi;
        bool ambigu = false;
        TGraphValue* attendu =
            ValeurOracle(FPie->GetSerie(), FPie->GetTotal(), angle, debut, horaire, ambigu);
        if (ambigu) continue;
        if (!attendu) ++autres;
        ASSERT_EQ(FPie->GetValueAt(p.X, p.Y), attendu)
            << (horaire ? "clockwise" : "counter-clockwise") << ", start " << debut << ", point "
            << k;
      }
      // 3 % of 3600 points is 108; the margin of 8 allows for the rounding to pixels.
      EXPECT_NEAR(autres, 108, 8) << "Autres holds 3 % of the ring";
    }
}

// Two labels meet when their rectangles share a pixel.
bool SeChevauchent(const TRect& A, const TRect& B) {
  return !IsRectEmpty(A) && !IsRectEmpty(B) && !IsRectEmpty(IntersectRect(A, B));
}

TEST_F(KzPieGraph, CrowdedLabelsMeetNoEarlierLabelAndStayOutsideThePie) {
  struct Cas {
    int32_t Cote;
    double Debut;
    TOrientation Orientation;
  };
  for (const Cas& cas :
       {Cas{400, 0, TOrientation::CounterClockWise}, Cas{300, 90, TOrientation::ClockWise},
        Cas{250, 200, TOrientation::CounterClockWise}}) {
    FPie->GetSerie().Clear();
    // Every sixth value is 30 and the others 1 to 3, for a total of 246. The small slices are
    // about 1.5 to 4.4 degrees wide and come five in a row, so their labels cannot all stand
    // beside their slices.
    for (int32_t i = 0; i < 36; ++i)
      FPie->GetSerie().AddValue(Format(u"v%d", {i}), i % 6 == 0 ? 30 : 1 + i % 3, 0x808080);
    FPie->SetBounds(0, 0, cas.Cote, cas.Cote);
    FPie->SetOrientation(cas.Orientation);
    FPie->SetStartAtAngle(cas.Debut);
    Dessiner();
    const TPoint c = FPie->GetCenter();
    const int32_t r = FPie->GetRadius();
    TSerie& serie = FPie->GetSerie();
    for (int32_t i = 0; i < serie.Count(); ++i) {
      const TGraphValue& valeur = *serie[i];
      // Without this, a label that was dropped would pass the overlap check, since an empty
      // rectangle meets nothing.
      ASSERT_FALSE(IsRectEmpty(valeur.ValRect)) << i;
      const TPoint m2 = valeur.ValPieInfo.ValM2;
      // ValM2 belongs to the label's placing and must lie on the circle or beyond it.
      EXPECT_GE(std::hypot(m2.X - c.X, m2.Y - c.Y), r) << "label " << i << " inside the pie";
      // Comparing with earlier labels only still covers each pair once.
      for (int32_t j = 0; j < i; ++j)
        EXPECT_FALSE(SeChevauchent(valeur.ValRect, serie[j]->ValRect))
            << "labels " << j << " and " << i << ", side " << cas.Cote;
    }
  }
}

}  // namespace
