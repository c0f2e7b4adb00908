#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };

// NewSize: the size the resized control would take, which the handler may change; Accept false
// refuses the move.
using TCanResizeEvent = TDelegue<void(TObject*, int32_t&, bool&)>;

// A bar between an aligned control and the rest of its parent: dragging it resizes the control
// aligned on its side just before it, keeping the control and the parent's rest at least MinSize
// (AutoSnap: below MinSize the control snaps to 0). rsUpdate resizes while dragging; rsLine and
// rsPattern show an inverted line and resize on release; rsNone resizes on release. OnMoved once
// per drag that changed the size. Thread: main thread.
class TSplitter : public TGraphicControl {
 public:
  KZ_CLASSE(TSplitter, TGraphicControl)
  TSplitter(TCleComposant ACle, TComponent* AOwner);

  int32_t MinSize = 30;
  TResizeStyle ResizeStyle = rsPattern;
  bool AutoSnap = true;
  bool Beveled = false;
  TCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;
  // The control the bar resizes now; null when none.
  TControl* ControleRedimensionne() const;

 protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  // MinSize too.
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  bool Horizontal() const { return GetAlign() == alLeft || GetAlign() == alRight; }
  // The size the control takes for the pointer's move of ADelta from the press.
  int32_t TailleVoulue(int32_t ADelta) const;
  void Appliquer(int32_t ATaille);
  void InverserLigne(int32_t ADelta);

  TControl* FControle = nullptr;  // while dragging
  int32_t FTaillePression = 0;    // the control's size at the press
  int32_t FTailleDepart = 0;      // the size the pointer's moves count from
  int32_t FMaximum = 0;
  TPoint FDepart;           // the press, in the parent's client coordinates
  int32_t FDeltaLigne = 0;  // where the inverted line is drawn
  bool FLigneVisible = false;
  int32_t FTailleAppliquee = 0;
};
