#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphiques.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

LPARAM Point(TPoint APoint) {
  return static_cast<LPARAM>(static_cast<uint16_t>(APoint.X) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(APoint.Y)) << 16));
}

// An interactive chart of 600 x 300 on a shown form, its events recorded.
class KzGraphique : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  KzGraphique() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(20, 20, 700, 420);
    FGraphe = CreerComposant<TKzGraphique>(FFiche);
    FGraphe->SetParent(FFiche);
    FGraphe->SetBounds(0, 0, 600, 300);
    FGraphe->AssurerPret();
    FGraphe->OnAbsSelectionEvent = [this](TKzGraphique*, int32_t AAbs) {
      FSelections.push_back(AAbs);
    };
    FFiche->Show();
    Application()->ProcessMessages();
  }
  ~KzGraphique() override { DefinirEtatTouche(VK_CONTROL, false); }

  TSerie* Barres(int32_t AColonnes, double AValeur = 5) {
    TSerie* serie = FGraphe->NewSerie(u"Série", 0x3C14DC, skBars);
    for (int32_t i = 0; i < AColonnes; ++i)
      serie->AddValue(Format(u"V%d", {i + 1}), AValeur + i % 3);
    return serie;
  }
  void Touche(WPARAM ATouche, bool ACtrl = false) {
    DefinirEtatTouche(VK_CONTROL, ACtrl);
    FGraphe->Perform(WM_KEYDOWN, ATouche, 0);
    DefinirEtatTouche(VK_CONTROL, false);
    Application()->ProcessMessages();
  }
  void Molette(int16_t ADelta, bool ACtrl) {
    FGraphe->Perform(
        WM_MOUSEWHEEL,
        (ACtrl ? MK_CONTROL : 0) | (static_cast<WPARAM>(static_cast<uint16_t>(ADelta)) << 16), 0);
  }
  String Indication(TPoint APoint) {
    THintInfo info;
    info.CursorPos = APoint;
    FGraphe->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.HintStr;
  }
  static TPoint Milieu(const TRect& ARect) {
    return {(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
  }

  TForm* FFiche = nullptr;
  TKzGraphique* FGraphe = nullptr;
  std::vector<int32_t> FSelections;
};

// When the columns overflow the bar appears and the plot shrinks; when they stop, it goes and the
// chart is drawn again in the same pass with the taller plot.
TEST_F(KzGraphique, ScrollBarFollowsTheOverflow) {
  Barres(30);
  FGraphe->Repaint();
  const int32_t basSans = FGraphe->GetPlotRect().Bottom;
  FGraphe->GetGraphBarSizes().SetMinMaxSize(24, 24);
  EXPECT_TRUE(FGraphe->GetScrollBar()->GetVisible());
  EXPECT_LT(FGraphe->GetVisibleCount(), 30);
  EXPECT_EQ(FGraphe->GetPlotRect().Bottom, basSans - FGraphe->ScrollBarHeight());
  EXPECT_EQ(FGraphe->GetScrollBar()->GetMax(), 29);
  EXPECT_EQ(FGraphe->GetScrollBar()->GetPageSize(), FGraphe->GetVisibleCount());

  // Scrolling by the bar.
  FGraphe->GetScrollBar()->SetPosition(4);
  EXPECT_EQ(FGraphe->GetFirstVisible(), 4);

  const int64_t passes = FGraphe->GetNbPasses();
  FGraphe->GetGraphBarSizes().SetMinMaxSize(1, 1);
  EXPECT_FALSE(FGraphe->GetScrollBar()->GetVisible());
  EXPECT_EQ(FGraphe->GetNbPasses(), passes + 2);
  EXPECT_EQ(FGraphe->GetPlotRect().Bottom, basSans);
  EXPECT_EQ(FGraphe->GetFirstVisible(), 0);
  EXPECT_EQ(FGraphe->GetVisibleCount(), 30);
}

// Arrow keys move the selection, scroll at the window's edges and tell the selection through the
// message the chart posts itself.
TEST_F(KzGraphique, ArrowKeysSelectColumns) {
  Barres(30);
  FGraphe->GetGraphBarSizes().SetMinMaxSize(24, 24);
  Touche(VK_RIGHT);
  EXPECT_EQ(FGraphe->GetSelectedAbs(), 1);
  EXPECT_EQ(FSelections, (std::vector<int32_t>{1}));
  Touche(VK_RIGHT);
  EXPECT_EQ(FGraphe->GetSelectedAbs(), 2);

  // Left at the first visible column scrolls by one.
  FGraphe->SetFirstVisible(5);
  ASSERT_TRUE(FGraphe->SelectAbscissa(6));
  Touche(VK_LEFT);
  EXPECT_EQ(FGraphe->GetSelectedAbs(), 5);
  EXPECT_EQ(FGraphe->GetFirstVisible(), 4);
  // Right past the last visible column scrolls the other way.
  const int32_t derniere = FGraphe->GetLastVisible();
  ASSERT_TRUE(FGraphe->SelectAbscissa(derniere + 1));
  Touche(VK_RIGHT);
  EXPECT_EQ(FGraphe->GetFirstVisible(), 5);
  EXPECT_EQ(FGraphe->GetSelectedAbs(), derniere + 2);

  // After a clearing, Right selects nothing and tells -1.
  FGraphe->ClearAbsSelection();
  FSelections.clear();
  Touche(VK_RIGHT);
  EXPECT_EQ(FGraphe->GetSelectedAbs(), -1);
  EXPECT_EQ(FSelections, (std::vector<int32_t>{-1}));

  // A click in a column selects it, left of the plot clears.
  FSelections.clear();
  const TGraphValue& valeur = *(*FGraphe->GetSeries()[0])[7];
  FGraphe->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Point({valeur.ValDomain.X1 + 2, 20}));
  FGraphe->Perform(WM_LBUTTONUP, 0, Point({valeur.ValDomain.X1 + 2, 20}));
  Application()->ProcessMessages();
  EXPECT_EQ(FGraphe->GetSelectedAbs(), 8);
  EXPECT_EQ(FSelections, (std::vector<int32_t>{8}));
  FGraphe->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Point({FGraphe->GetPlotLeft() - 3, 20}));
  EXPECT_EQ(FGraphe->GetSelectedAbs(), -1);
}

// Ctrl and the wheel zoom the bars down to width 1, Ctrl+0 restores the widths before the first
// step, Ctrl+R switches side-by-side and stacked bars.
TEST_F(KzGraphique, ZoomAndBarStyleKeys) {
  Barres(10);
  TBarSizes& tailles = FGraphe->GetGraphBarSizes();
  tailles.SetMinMaxSize(3, 10);
  Molette(-120, true);
  EXPECT_EQ(tailles.GetMinSize(), 2);
  EXPECT_EQ(tailles.GetMaxSize(), 2);
  Molette(-120, true);
  Molette(-120, true);
  EXPECT_EQ(tailles.GetMinSize(), 1);
  EXPECT_EQ(tailles.GetMaxSize(), 1);
  Molette(120, true);
  EXPECT_EQ(tailles.GetMinSize(), 2);
  Touche('0', true);
  EXPECT_EQ(tailles.GetMinSize(), 3);
  EXPECT_EQ(tailles.GetMaxSize(), 10);
  // Without Ctrl the keys do nothing to the widths.
  Molette(120, true);
  Touche('0');
  EXPECT_EQ(tailles.GetMinSize(), 4);

  Touche('R', true);
  EXPECT_EQ(FGraphe->GetGraphDrawOptions().GetDrawBarStyle(), TGraphDrawOptions::bsRepartition);
  Touche('R', true);
  EXPECT_EQ(FGraphe->GetGraphDrawOptions().GetDrawBarStyle(), TGraphDrawOptions::bsHistogram);
  FGraphe->GetGraphAxisOptions().SetAutoOrds(false);
  Touche('R', true);
  EXPECT_EQ(FGraphe->GetGraphDrawOptions().GetDrawBarStyle(), TGraphDrawOptions::bsHistogram);
}

// Hovering frames a series without a drawing pass; a flat bar still gives its hint and its click;
// no hint while the cross-hair is shown.
TEST_F(KzGraphique, HoverHintsAndCrossHair) {
  TSerie* serie = FGraphe->NewSerie(u"Ventes", 0x3C14DC, skBars);
  serie->AddValue(u"Lundi", 5);
  serie->AddValue(u"Mardi", 0);
  serie->AddValue(u"Mercredi", 3);
  FGraphe->Repaint();
  const int64_t passes = FGraphe->GetNbPasses();
  const TRect plat = (*serie)[1]->ValRect;
  const TPoint dessus{(plat.Left + plat.Right) / 2, plat.Top - 3};
  // The frame goes on the window only, and goes away with a copy of the buffer.
  const TRect cadre = (*serie)[0]->ValRectMin(PPIControle(FGraphe));
  const auto fenetre = [&] { return FGraphe->GetCanvas()->GetPixel(cadre.Left, cadre.Top + 3); };
  const TColor tampon = FGraphe->GetBuffer().GetCanvas()->GetPixel(cadre.Left, cadre.Top + 3);
  ASSERT_NE(tampon, clBlack);
  EXPECT_EQ(fenetre(), tampon);
  FGraphe->Perform(WM_MOUSEMOVE, 0, Point(dessus));
  EXPECT_EQ(FGraphe->GetHighlightedSerie(), serie);
  EXPECT_EQ(fenetre(), clBlack);
  FGraphe->Perform(WM_MOUSEMOVE, 0, Point({FGraphe->GetPlotLeft() - 5, 5}));
  EXPECT_EQ(FGraphe->GetHighlightedSerie(), nullptr);
  EXPECT_EQ(fenetre(), tampon);
  EXPECT_EQ(FGraphe->GetNbPasses(), passes);

  EXPECT_EQ(Indication(dessus), u"Ventes\r\nMardi\r\n0");
  FGraphe->OnValueHint = [](TKzGraphique*, TSerie*, TGraphValue* AValue, bool& AShow, String&) {
    AShow = AValue->ValName != u"Mardi";
  };
  EXPECT_EQ(Indication(dessus), u"");
  EXPECT_EQ(Indication(Milieu((*serie)[0]->ValRect)), u"Ventes\r\nLundi\r\n5");

  std::vector<TGraphValue*> clics;
  FGraphe->OnValueLClick = [&](TKzGraphique*, TSerie* ASerie, TGraphValue* AValue, int32_t,
                               int32_t) {
    EXPECT_EQ(ASerie, serie);
    clics.push_back(AValue);
  };
  FGraphe->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Point(dessus));
  FGraphe->Perform(WM_LBUTTONUP, 0, Point(dessus));
  EXPECT_EQ(clics, (std::vector<TGraphValue*>{(*serie)[1]}));

  // A drag in the plot shows the cross-hair; no hint meanwhile; the release takes it away.
  const TPoint depart = Milieu((*serie)[0]->ValRect);
  FGraphe->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Point(depart));
  FGraphe->Perform(WM_MOUSEMOVE, MK_LBUTTON, Point({depart.X + 30, depart.Y + 10}));
  EXPECT_EQ(FGraphe->GetTargetState(), 1);
  EXPECT_EQ(Indication(depart), u"");
  FGraphe->Perform(WM_LBUTTONUP, 0, Point({depart.X + 30, depart.Y + 10}));
  EXPECT_EQ(FGraphe->GetTargetState(), 0);
  EXPECT_EQ(FGraphe->GetNbPasses(), passes);
}

// Two releases at the same place within the double-click time are a double click; a later one
// starts again. A right click tells its value; the wheel without Ctrl scrolls by one column.
TEST_F(KzGraphique, DoubleClickRightClickAndWheel) {
  TSerie* serie = Barres(30);
  FGraphe->GetGraphBarSizes().SetMinMaxSize(24, 24);
  std::vector<TGraphValue*> doubles, droits;
  FGraphe->OnValueDblClick = [&](TKzGraphique*, TSerie*, TGraphValue* AValue, int32_t, int32_t) {
    doubles.push_back(AValue);
  };
  FGraphe->OnValueRClick = [&](TKzGraphique*, TSerie*, TGraphValue* AValue, int32_t, int32_t) {
    droits.push_back(AValue);
  };
  const TPoint p = Milieu((*serie)[2]->ValRect);
  const auto clic = [&] {
    FGraphe->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Point(p));
    FGraphe->Perform(WM_LBUTTONUP, 0, Point(p));
  };
  clic();
  Attendre(GetDoubleClickTime() - 1);
  clic();
  EXPECT_EQ(doubles, (std::vector<TGraphValue*>{(*serie)[2]}));
  clic();
  Attendre(GetDoubleClickTime() + 1);
  clic();
  EXPECT_EQ(doubles.size(), 1u);
  clic();
  EXPECT_EQ(doubles.size(), 2u);

  FGraphe->Perform(WM_RBUTTONDOWN, MK_RBUTTON, Point(p));
  EXPECT_EQ(droits, (std::vector<TGraphValue*>{(*serie)[2]}));

  ASSERT_TRUE(FGraphe->GetScrollBar()->GetVisible());
  Molette(120, false);
  EXPECT_EQ(FGraphe->GetFirstVisible(), 1);
  Molette(-120, false);
  Molette(-120, false);
  EXPECT_EQ(FGraphe->GetFirstVisible(), 0);
}

}  // namespace
