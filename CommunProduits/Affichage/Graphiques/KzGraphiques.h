#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Graphiques/KzDrawGraphiques.h"

class TKzScrollBar;
struct THintInfo;

// The chart that forms place: the painter with a scroll bar over the columns, the series under the
// mouse framed, a dashed cross-hair with its coordinates while dragging, a column selected by click
// or arrow keys, value clicks and hints, Ctrl and the wheel zooming the bar width, Ctrl+R switching
// side-by-side and stacked bars. Every hover and selection effect is drawn on the window over a copy
// of the buffer, never by a new pass. Main thread.
class TKzGraphique : public TKzDrawGraphique {
 public:
  KZ_CLASSE(TKzGraphique, TKzDrawGraphique)
  using TValueClickEvent = std::function<void(TKzGraphique* ASender, TSerie* ASerie,
                                              TGraphValue* AValue, int32_t AX, int32_t AY)>;
  using TAbsSelectionEvent = std::function<void(TKzGraphique* ASender, int32_t AAbs)>;
  // AShow false cancels the hint.
  using TValueHintEvent = std::function<void(TKzGraphique* ASender, TSerie* ASerie,
                                             TGraphValue* AValue, bool& AShow, String& AHint)>;
  using TTargetTextEvent = std::function<void(TKzGraphique* ASender, int32_t AX, int32_t AY,
                                              double AAbs, double AOrd, String& ATargetStr)>;
  // Posted to the chart itself after a selection; its arrival calls OnAbsSelectionEvent.
  static constexpr UINT kMessageSelection = 0x3400;

  TKzGraphique(TCleComposant ACle, TComponent* AOwner);

  // Within 0..ColumnCount - VisibleCount + 1: the buffer redrawn from that column.
  void SetFirstVisible(int32_t AFirst);
  // True without anything else while the bar is dragged; else whether AFirst was in range.
  bool ScrollTo(int32_t AFirst);
  // AAbs counted from 1; outside the visible columns the selection is cleared.
  bool SelectAbscissa(int32_t AAbs);
  void ClearAbsSelection();
  void HighlightSerie(TSerie* ASerie);
  void DrawTarget(TPoint APoint);
  // The value under the point and AEvent told of it; false when there is none.
  bool FireValueEvent(int32_t AX, int32_t AY, const TValueClickEvent& AEvent);
  // 0 while the bar is hidden.
  int32_t ScrollBarHeight() const;
  void LayoutVertical() override;

  TKzScrollBar* GetScrollBar() const { return FScrollBar; }
  int32_t GetSelectedAbs() const { return FSelectedAbs; }
  TSerie* GetHighlightedSerie() const { return FHighlightedSerie; }
  uint8_t GetTargetState() const { return FTargetState; }

  // Off for clouds of points.
  bool HighlightEnabled = true;
  TTargetTextEvent OnTargetTextEvent;
  TAbsSelectionEvent OnAbsSelectionEvent;
  TValueHintEvent OnValueHint;
  TValueClickEvent OnValueLClick;
  TValueClickEvent OnValueRClick;
  TValueClickEvent OnValueDblClick;

 protected:
  void Dessiner(int32_t AWidth, int32_t AHeight) override;
  void CopierBuffer() override;
  void ShowScrollBar(bool AShow) override;
  void UpdateScrollBar() override;
  void WndProc(TMessage& AMessage) override;

 private:
  void ScrollBarChanged(TObject* ASender);
  void DebutDefilement(TObject* ASender);
  void FinDefilement(TObject* ASender);
  void DrawAbsSelection();
  void PaintScrollBarFrame();
  void EffacerSurbrillance();
  void SurDeplacement(WPARAM AEtat, TPoint APoint);
  void SurRelachement(TPoint APoint);
  void SurMolette(WPARAM AEtat);
  void SurTouche(WPARAM ATouche);
  void SurIndication(THintInfo& AInfo);

  TKzScrollBar* FScrollBar = nullptr;
  bool FDefilement = false;
  uint8_t FTargetState = 0;
  TPoint FPressPoint;
  int64_t FLastClickTick = 0;
  int32_t FSelectedAbs = 0;
  TSerie* FHighlightedSerie = nullptr;
  int32_t FSavedMinSize = 0;
  int32_t FSavedMaxSize = 0;
  bool FZoomResetPending = true;
};
