/*
 * Puts mouse, keyboard and scrolling behaviour on top of a painter that fills an off-screen
 * buffer. WndProc hands each message to a handler, and the handlers either change what the next
 * pass draws or draw an effect straight on the window. CopierBuffer wipes such effects by copying
 * the buffer back, then restores the selected column, so handlers call it before they draw.
 * FTargetState is 1 while the cross-hair is on the window and goes back to 0 when a copy removes
 * it. FFirstVisible and FLastVisible count columns from 0, while FSelectedAbs counts from 1 and
 * uses 0 or -1 for no selection.
 */
#include "CommunProduits/Affichage/Graphiques/KzGraphiques.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

constexpr TColor kCouleurSelectionColonne = 0xE47501;
constexpr uint8_t kOpaciteSelectionColonne = 32;
constexpr int32_t kLargeurIndicationGraphique = 400;
constexpr int32_t kReaffichageIndicationGraphique = 100;
// The largest int32_t, used as a hide timeout so that a value's hint does not vanish while it is
// being read.
constexpr int32_t kSansFinIndication = 2147483647;

}  // namespace

TKzGraphique::TKzGraphique(TCleComposant ACle, TComponent* AOwner)
    : TKzDrawGraphique(ACle, AOwner) {
  SetShowHint(true);
  FScrollBar = CreerComposant<TKzScrollBar>(this);
  FScrollBar->SetVisible(false);
  FScrollBar->SetParent(this);
  FScrollBar->SetAlign(alBottom);
  FScrollBar->SetAlignWithMargins(true);
  // The vertical margins never change: the plot's height counts them from the first pass.
  FScrollBar->SetMargins({0, 0, 0, 1});
  FScrollBar->OnBeginScroll = TNotifyEvent(this, &TKzGraphique::DebutDefilement);
  FScrollBar->OnEndScroll = TNotifyEvent(this, &TKzGraphique::FinDefilement);
}

// While this flag is set, ScrollTo, ShowScrollBar and UpdateScrollBar leave the bar alone, so a
// redraw caused by the drag cannot move or hide the thumb being held.
void TKzGraphique::DebutDefilement(TObject*) { FDefilement = true; }

void TKzGraphique::FinDefilement(TObject*) { FDefilement = false; }

void TKzGraphique::SetFirstVisible(int32_t AFirst) {
  // The limit lies one column beyond the one ScrollTo accepts: with 20 columns and 8 visible, 13
  // passes here and 12 is the last there. An unchanged or out-of-range value costs no repaint.
  if (AFirst == FFirstVisible || AFirst < 0 || AFirst > FColumnCount - FVisibleCount + 1) return;
  FFirstVisible = AFirst;
  Repaint();
}

// Called by Dessiner once a pass has set FLastVisible, to decide whether the bar is needed. The
// bar goes away when the pass started at column 0 and reached the last column, and it appears
// otherwise.
bool TKzGraphique::ScrollTo(int32_t AFirst) {
  if (FDefilement) return true;
  if (AFirst < 0 || AFirst > FColumnCount - FVisibleCount) return false;
  FFirstVisible = AFirst;
  if (FLastVisible == FColumnCount - 1 && AFirst == 0) {
    ShowScrollBar(false);
  } else if (!FScrollBar->GetVisible()) {
    ShowScrollBar(true);
    // ShowScrollBar has just put the position at 0, so the real first column is set after it.
    FScrollBar->SetPositionSansEvenement(AFirst);
  }
  return true;
}

void TKzGraphique::ShowScrollBar(bool AShow) {
  if (FDefilement) return;
  if (AShow) {
    FScrollBar->SetPositionSansEvenement(0);
    FScrollBar->SetVisible(true);
  } else if (FScrollBar->GetVisible()) {
    FScrollBar->SetPositionSansEvenement(0);
    // The handler is detached here and attached again by UpdateScrollBar, which does nothing while
    // the bar is hidden.
    FScrollBar->OnChange = {};
    FScrollBar->SetVisible(false);
  }
}

void TKzGraphique::UpdateScrollBar() {
  if (FDefilement || !FScrollBar->GetVisible()) return;
  const int32_t fleche = GetSystemMetricsForDpi(SM_CXHSCROLL, PPIControle(this));
  // The arrows are pushed outside the plot so that the track between them matches its width. With
  // the plot starting at 60 and an arrow 17 wide, the left margin is 43 and the track begins at
  // 60.
  FScrollBar->SetMargins(
      {FPlotRect.Left - fleche, 0, GetClientWidth() - FPlotRect.Right - fleche, 1});
  // SetParametres may move the position. Without a handler during the call, that cannot come back
  // through ScrollBarChanged and start another repaint.
  FScrollBar->OnChange = {};
  FScrollBar->SetParametres(0, FColumnCount - 1, FFirstVisible, FVisibleCount);
  FScrollBar->OnChange = TNotifyEvent(this, &TKzGraphique::ScrollBarChanged);
}

void TKzGraphique::ScrollBarChanged(TObject*) {
  const int32_t position = FScrollBar->GetPosition();
  // The inner max keeps the upper bound at 0 or more when the columns all fit, since std::clamp
  // needs its low bound not to exceed its high one. With 20 columns and 8 visible, a position of
  // 15 is put back to 12 without an event.
  const int32_t bornee = std::clamp(position, 0, std::max(0, FColumnCount - FVisibleCount));
  if (bornee == position)
    SetFirstVisible(position);
  else
    FScrollBar->SetPositionSansEvenement(bornee);
}

int32_t TKzGraphique::ScrollBarHeight() const {
  if (!FScrollBar->GetVisible()) return 0;
  const TMargins& marges = FScrollBar->GetMargins();
  // The extra pixel is the separator line that PaintScrollBarFrame draws just above the bar.
  // LayoutVertical and CopierBuffer both rely on this total.
  return FScrollBar->GetHeight() + marges.Top + marges.Bottom + 1;
}

void TKzGraphique::LayoutVertical() {
  TKzDrawGraphique::LayoutVertical();
  FPlotRect.Bottom -= ScrollBarHeight();
}

void TKzGraphique::Dessiner(int32_t AWidth, int32_t AHeight) {
  // A new pass leaves no frame in the buffer, so the series must count as not highlighted, or
  // HighlightSerie would refuse to frame it again.
  FHighlightedSerie = nullptr;
  TKzDrawGraphique::Dessiner(AWidth, AHeight);
  if (EnImpression()) return;
  const bool visible = FScrollBar->GetVisible();
  // This has to follow the first pass, because it tests the FLastVisible which that pass computed.
  // If it shows or hides the bar, the plot height is out of date and a second pass is made. There
  // is no third one.
  ScrollTo(FFirstVisible);
  if (FScrollBar->GetVisible() == visible) return;
  // The plot's height depends on the bar: the whole pass again.
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetFont()->Assign(*GetFont());
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(GetColor());
  canvas.FillRect(GetClientRect());
  TKzDrawGraphique::Dessiner(AWidth, AHeight);
  if (!FDefilement) FScrollBar->SetPositionSansEvenement(FFirstVisible);
}

void TKzGraphique::CopierBuffer() {
  if (!GetParent()) return;
  // The bar's strip is left out of the copy, as the bar and PaintScrollBarFrame cover it.
  const TRect rect{0, 0, GetWidth(), GetHeight() - ScrollBarHeight()};
  GetCanvas()->CopyRect(rect, GetBuffer().GetCanvas(), rect);
  DrawAbsSelection();
}

bool TKzGraphique::SelectAbscissa(int32_t AAbs) {
  if (!GetGraphDrawOptions().GetSelectionAbscisse()) return false;
  // AAbs counts from 1 and the visible range from 0, hence the subtraction. With columns 4 to 9
  // visible, 5 to 10 are accepted.
  if (AAbs - 1 < FFirstVisible || AAbs - 1 > FLastVisible) {
    ClearAbsSelection();
    return false;
  }
  FSelectedAbs = AAbs;
  CopierBuffer();
  return true;
}

void TKzGraphique::ClearAbsSelection() {
  if (FSelectedAbs < 0) return;
  FTargetState = 0;
  // Reset before the copy: CopierBuffer ends with DrawAbsSelection, which would otherwise draw the
  // old column again. With -1 the range test there fails, because FFirstVisible is never negative.
  FSelectedAbs = -1;
  CopierBuffer();
}

void TKzGraphique::DrawAbsSelection() {
  if (!GetGraphDrawOptions().GetSelectionAbscisse() || FSelectedAbs - 1 < FFirstVisible ||
      FSelectedAbs - 1 > FLastVisible)
    return;
  TCanvas& canvas = *GetCanvas();
  canvas.GetFont()->Assign(*GetFont());
  const int32_t h = canvas.TextHeight(u"0");
  // The box spans one column and reaches almost a text line above and below the plot. Its right
  // side stops at the plot's edge when the last column is cut off.
  const TRect boite{ColumnX(FSelectedAbs - 1, true), FPlotRect.Top - h + 1,
                    std::min(FPlotRect.Right, ColumnX(FSelectedAbs, true)),
                    FPlotRect.Bottom + h - 1};
  RemplirTranslucide(canvas, kOpaciteSelectionColonne, boite, clNone, kCouleurSelectionColonne);
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.GetPen()->SetStyle(psSolid);
  canvas.GetPen()->SetWidth(2);
  canvas.GetPen()->SetColor(GetGraphColors().GetSelectedColor());
  canvas.Rectangle(boite);
  canvas.GetPen()->SetWidth(1);
  canvas.GetBrush()->SetStyle(bsSolid);
}

void TKzGraphique::HighlightSerie(TSerie* ASerie) {
  // The mouse sends many moves over the same series. Returning here avoids a copy and a redraw for
  // each one.
  if (!ASerie || ASerie == FHighlightedSerie || !HighlightEnabled) return;
  FHighlightedSerie = ASerie;
  FTargetState = 0;
  // Removes the previous series' frame, and the cross-hair if it was showing, which is why
  // FTargetState was cleared just above.
  CopierBuffer();
  TCanvas& canvas = *GetCanvas();
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.GetPen()->SetStyle(psSolid);
  canvas.GetPen()->SetWidth(2);
  canvas.GetPen()->SetColor(clBlack);
  const int32_t dpi = PPIControle(this);
  // Values with an empty rectangle have nothing on screen to frame.
  for (const TGraphValue* valeur : *ASerie)
    if (!IsRectEmpty(valeur->ValRect)) canvas.Rectangle(valeur->ValRectMin(dpi));
  canvas.GetPen()->SetWidth(1);
  canvas.GetBrush()->SetStyle(bsSolid);
}

void TKzGraphique::EffacerSurbrillance() {
  if (!FHighlightedSerie) return;
  FHighlightedSerie = nullptr;
  FTargetState = 0;
  CopierBuffer();
}

void TKzGraphique::DrawTarget(TPoint APoint) {
  if (!GetGraphDrawOptions().GetShowTarget()) return;
  // Both branches copy the buffer and so remove the previous cross-hair. ClearAbsSelection also
  // drops the selected column, so the two effects are not shown together.
  if (FSelectedAbs <= 0)
    CopierBuffer();
  else
    ClearAbsSelection();
  TCanvas& canvas = *GetCanvas();
  TPen& stylo = *canvas.GetPen();
  stylo.SetStyle(psDash);
  // GDI draws a dashed pen as dashes only at width 1.
  stylo.SetWidth(1);
  stylo.SetColor(clSilver);
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.MoveTo(FPlotLeft, APoint.Y);
  canvas.LineTo(FPlotRect.Right, APoint.Y);
  canvas.MoveTo(APoint.X, FPlotRect.Top);
  canvas.LineTo(APoint.X, FPlotRect.Bottom);
  stylo.SetStyle(psSolid);
  const double abscisse = AbscissaAtX(APoint.X);
  const double ordonnee = ValueAtY(APoint.Y);
  String texte = Format(ParametresRegionaux(), u"%.1f / %.1f", {abscisse, ordonnee});
  // The handler receives the text by reference and may replace it before it is drawn.
  if (OnTargetTextEvent) OnTargetTextEvent(this, APoint.X, APoint.Y, abscisse, ordonnee, texte);
  canvas.GetFont()->Assign(*GetFont());
  canvas.GetFont()->SetColor(GetGraphColors().GetGraphTxtColor());
  canvas.TextOut(APoint.X + 2,
                 APoint.Y - GetSystemMetricsForDpi(SM_CYCURSOR, PPIControle(this)) / 2, texte);
  canvas.GetBrush()->SetStyle(bsSolid);
  // Set last, because ClearAbsSelection above puts it back to 0. From here on a release ends the
  // drag instead of counting as a click, and SurIndication gives no hint.
  FTargetState = 1;
}

// The result says whether a value was hit, not whether a handler ran. A hit also clears the column
// selection, while a miss leaves it as it was.
bool TKzGraphique::FireValueEvent(int32_t AX, int32_t AY, const TValueClickEvent& AEvent) {
  TGraphValue* valeur = ValueAt(AX, AY);
  if (!valeur) return false;
  if (AEvent) AEvent(this, valeur->ValSerie, valeur, AX, AY);
  ClearAbsSelection();
  return true;
}

void TKzGraphique::PaintScrollBarFrame() {
  if (!FScrollBar->GetVisible()) return;
  TCanvas& canvas = *GetCanvas();
  const TRect barre = FScrollBar->GetBoundsRect();
  // One pixel above the bar, the row that ScrollBarHeight reserves.
  const int32_t haut = barre.Top - 1;
  const int32_t bas = GetClientHeight();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(clBtnFace);
  canvas.FillRect({0, haut, barre.Left, bas});
  canvas.FillRect({barre.Right, haut, GetClientWidth(), bas});
  TPen& stylo = *canvas.GetPen();
  stylo.SetStyle(psSolid);
  stylo.SetWidth(1);
  stylo.SetColor(clGrayText);
  canvas.MoveTo(0, haut);
  canvas.LineTo(GetClientWidth(), haut);
  canvas.MoveTo(barre.Left - 1, haut);
  canvas.LineTo(barre.Left - 1, bas);
  canvas.MoveTo(barre.Right, haut);
  canvas.LineTo(barre.Right, bas);
}

void TKzGraphique::SurDeplacement(WPARAM AEtat, TPoint APoint) {
  if (AEtat & MK_LBUTTON) {
    EffacerSurbrillance();
    const int32_t dpi = PPIControle(this);
    // The cross-hair starts once the pointer is far enough from the press point, so the small
    // shake of a click does not show it. With a threshold of 4, a move of 3 pixels does nothing.
    // Coming back near the press point or leaving the plot removes it.
    if (PtInRect(FPlotRect, APoint) &&
        (std::abs(APoint.X - FPressPoint.X) >= GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) ||
         std::abs(APoint.Y - FPressPoint.Y) >= GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi))) {
      DrawTarget(APoint);
    } else if (FTargetState == 1) {
      CopierBuffer();
      FTargetState = 0;
    }
    return;
  }
  if (TGraphValue* valeur = ValueAt(APoint.X, APoint.Y)) {
    HighlightSerie(valeur->ValSerie);
    return;
  }
  // The legend is searched after the plot, so a value under the pointer wins over a legend entry
  // at the same place.
  if (GetGraphDrawOptions().GetShowLegend())
    for (TSerie* serie : GetSeries())
      if (PtInRect(serie->LegendRect, APoint)) {
        HighlightSerie(serie);
        return;
      }
  EffacerSurbrillance();
}

void TKzGraphique::SurRelachement(TPoint APoint) {
  if (FTargetState == 1) {
    CopierBuffer();
    FTargetState = 0;
  } else {
    const int32_t dpi = PPIControle(this);
    const bool immobile =
        std::abs(APoint.X - FPressPoint.X) <= GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
        std::abs(APoint.Y - FPressPoint.Y) <= GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
    const int64_t maintenant = Horloge().Tick();
    // FLastClickTick is the previous release, with 0 meaning that none is waiting. With a delay of
    // 500, releases at 1000 and 1400 make a double click. The reset to 0 then makes a release at
    // 1800 the start of a new pair.
    if (immobile && FLastClickTick != 0 && maintenant - FLastClickTick <= GetDoubleClickTime()) {
      FireValueEvent(APoint.X, APoint.Y, OnValueDblClick);
      FLastClickTick = 0;
    } else {
      FLastClickTick = maintenant;
    }
  }
  // Key messages go to the focused window, so the arrow keys and Ctrl shortcuts need this.
  if (CanFocus()) SetFocus();
}

void TKzGraphique::SurMolette(WPARAM AEtat) {
  const int16_t delta = GET_WHEEL_DELTA_WPARAM(AEtat);
  if (AEtat & MK_CONTROL) {
    TBarSizes& tailles = GetGraphBarSizes();
    // The sizes are saved at the first zoom step only, before they are overwritten. Starting from
    // 10 and 40, one step up gives 11 and 11, and Ctrl+0 brings back 10 and 40 and allows a new
    // save.
    if (FZoomResetPending) {
      FSavedMinSize = tailles.GetMinSize();
      FSavedMaxSize = tailles.GetMaxSize();
      FZoomResetPending = false;
    }
    const int32_t largeur =
        delta <= 0 ? std::max(1, tailles.GetMinSize() - 1) : tailles.GetMinSize() + 1;
    tailles.SetMinMaxSize(largeur, largeur);
  } else if (FScrollBar->GetVisible()) {
    // Goes through SetPosition rather than the variant without event, so that ScrollBarChanged
    // checks the range and moves the columns.
    FScrollBar->SetPosition(FScrollBar->GetPosition() + (delta <= 0 ? -1 : 1));
  }
}

void TKzGraphique::SurTouche(WPARAM ATouche) {
  if (GetGraphDrawOptions().GetSelectionAbscisse()) {
    if (ATouche == VK_LEFT && FSelectedAbs > 1) {
      --FSelectedAbs;
      // The new column has index FSelectedAbs - 1, so it is still visible when FFirstVisible is
      // below FSelectedAbs. With FFirstVisible at 4, going from 6 to 5 just redraws the selection,
      // and going from 5 to 4 scrolls to column 3.
      if (FFirstVisible < FSelectedAbs)
        SelectAbscissa(FSelectedAbs);
      else
        SetFirstVisible(FFirstVisible - 1);
      // Posted rather than called, so the handler runs after this key has been dealt with.
      PostMessage(GetHandle(), kMessageSelection, 0, 0);
    } else if (ATouche == VK_RIGHT && FSelectedAbs < FColumnCount) {
      ++FSelectedAbs;
      if (FLastVisible < FSelectedAbs - 1)
        SetFirstVisible(FFirstVisible + 1);
      else
        SelectAbscissa(FSelectedAbs);
      PostMessage(GetHandle(), kMessageSelection, 0, 0);
    }
  }
  // GetKeyState returns a negative number while the key is down.
  if (GetKeyState(VK_CONTROL) >= 0) return;
  if (ATouche == '0' || ATouche == VK_NUMPAD0) {
    GetGraphBarSizes().SetMinMaxSize(FSavedMinSize, FSavedMaxSize);
    FZoomResetPending = true;
  } else if (ATouche == 'R' && GetGraphAxisOptions().GetAutoOrds()) {
    TGraphDrawOptions& options = GetGraphDrawOptions();
    options.SetDrawBarStyle(options.GetDrawBarStyle() == TGraphDrawOptions::bsHistogram
                                ? TGraphDrawOptions::bsRepartition
                                : TGraphDrawOptions::bsHistogram);
  }
}

void TKzGraphique::SurIndication(THintInfo& AInfo) {
  // Cleared first so that each early return below leaves an empty hint.
  AInfo.HintStr.clear();
  if (FTargetState != 0) return;
  TGraphValue* valeur = ValueAt(AInfo.CursorPos.X, AInfo.CursorPos.Y);
  if (!valeur || !valeur->ValSerie) return;
  TSerie* serie = valeur->ValSerie;
  const String titre = serie->HintTitle.empty() ? serie->Name : serie->HintTitle;
  const String corps = valeur->ValHint.empty() ? valeur->ValName : valeur->ValHint;
  // When the series title and the value's text are the same, the line is written once.
  String texte = titre != corps
                     ? Format(u"%s\r\n%s\r\n%s", {titre, corps, valeur->ValDoubleToString()})
                     : Format(u"%s\r\n%s", {titre, valeur->ValDoubleToString()});
  bool afficher = true;
  if (OnValueHint) OnValueHint(this, serie, valeur, afficher, texte);
  if (!afficher) return;
  AInfo.HintStr = texte;
  AInfo.HintMaxWidth = kLargeurIndicationGraphique;
  AInfo.ReshowTimeout = kReaffichageIndicationGraphique;
  AInfo.HideTimeout = kSansFinIndication;
}

void TKzGraphique::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_KEYDOWN:
      SurTouche(AMessage.WParam);
      AMessage.Result = 0;
      return;
    // Claims the left and right arrows, which a form would otherwise use to move between controls.
    case CM_WANTSPECIALKEY:
      if (AMessage.WParam == VK_LEFT || AMessage.WParam == VK_RIGHT) {
        AMessage.Result = 1;
        return;
      }
      break;
    case kMessageSelection:
      if (OnAbsSelectionEvent) OnAbsSelectionEvent(this, FSelectedAbs);
      return;
    default:
      break;
  }
  // The base class acts first, so on WM_PAINT the bar's frame is drawn after its painting. Key
  // messages and the posted selection have already returned above and do not reach it.
  TKzDrawGraphique::WndProc(AMessage);
  const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  switch (AMessage.Msg) {
    case WM_PAINT:
      PaintScrollBarFrame();
      break;
    case WM_MOUSEMOVE:
      SurDeplacement(AMessage.WParam, point);
      AMessage.Result = 0;
      break;
    case WM_LBUTTONDOWN:
      FPressPoint = point;
      AMessage.Result = 0;
      // A left-click or double-click handler on values takes the place of column selection, even
      // when the click hits no value.
      if (OnValueLClick || OnValueDblClick) {
        FireValueEvent(point.X, point.Y, OnValueLClick);
      } else if (GetGraphDrawOptions().GetSelectionAbscisse()) {
        if (point.X < FPlotLeft) {
          ClearAbsSelection();
        } else {
          // A point at abscissa 4.7 lies in column 4, which SelectAbscissa knows as 5.
          const auto colonne = static_cast<int32_t>(std::trunc(AbscissaAtX(point.X)));
          if (SelectAbscissa(colonne + 1)) PostMessage(GetHandle(), kMessageSelection, 0, 0);
        }
      }
      break;
    case WM_LBUTTONUP:
      SurRelachement(point);
      AMessage.Result = 0;
      break;
    case WM_RBUTTONDOWN:
      FireValueEvent(point.X, point.Y, OnValueRClick);
      AMessage.Result = 0;
      break;
    case WM_MOUSEWHEEL:
      SurMolette(AMessage.WParam);
      AMessage.Result = 1;
      break;
    case CM_HINTSHOW:
      SurIndication(*reinterpret_cast<THintInfo*>(AMessage.LParam));
      AMessage.Result = 0;
      break;
    default:
      break;
  }
}
