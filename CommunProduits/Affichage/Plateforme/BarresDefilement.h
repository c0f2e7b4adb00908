#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// A scroll bar and a track bar, painted by the layer. Thread: main thread.

// The platform's scroll codes, in its order (WM_HSCROLL's SB_ numbers).
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};
// ScrollPos comes with the position the code gives; the handler may change it.
using TScrollEvent = TDelegue<void(TObject*, TScrollCode, int32_t&)>;

// Arrows at both ends (a line each), the track around the thumb (a page each), repeated while
// held (kDelaiRepetitionBarre, then every kIntervalleRepetitionBarre, until the thumb reaches the
// pointer); the thumb dragged (scTrack while it moves, scPosition at the release); arrow keys,
// Page Up/Down, Home and End. Each action ends with scEndScroll, a held one at the release. The thumb's length follows PageSize (the arrows' size
// without one).
class TScrollBar : public TCustomControl {
 public:
  KZ_CLASSE(TScrollBar, TCustomControl)
  TScrollBar(TCleComposant ACle, TComponent* AOwner);

  TScrollBarKind GetKind() const { return FKind; }
  void SetKind(TScrollBarKind AKind);
  int32_t GetMin() const { return FMin; }
  int32_t GetMax() const { return FMax; }
  int32_t GetPosition() const { return FPosition; }
  int32_t GetPageSize() const { return FPageSize; }
  // Clamped to [Min, Max - max(PageSize - 1, 0)]; OnChange when it moves.
  void SetPosition(int32_t APosition);
  void SetParams(int32_t APosition, int32_t AMin, int32_t AMax);
  void SetPageSize(int32_t APageSize);
  int32_t SmallChange = 1;
  int32_t LargeChange = 1;
  TScrollEvent OnScroll;
  TNotifyEvent OnChange;

  // The thumb's rectangle in client coordinates.
  TRect RectangleCurseur();
  // The arrows' length at the control's dpi.
  int32_t LongueurFleche();

 protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override;

 private:
  void Defiler(TScrollCode ACode, int32_t APosition);
  // The part at APoint along the bar: a line or page code, scTrack on the thumb.
  TScrollCode Partie(int32_t APoint);
  // A line or a page in the code's direction.
  void Pas(TScrollCode ACode);
  int32_t PositionMax() const;
  // Along the bar: the coordinate of a client point, and the bar's length.
  int32_t Le(TPoint APoint) const { return FKind == sbHorizontal ? APoint.X : APoint.Y; }
  int32_t Longueur() { return FKind == sbHorizontal ? GetClientWidth() : GetClientHeight(); }

  TScrollBarKind FKind = sbHorizontal;
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
  int32_t FPageSize = 0;
  bool FGlisse = false;         // the thumb is being dragged
  int32_t FDecalageGlisse = 0;  // from the thumb's start to the press
  // The arrow or track held (scEndScroll: none) and the pointer along the bar.
  TScrollCode FCodePresse = scEndScroll;
  int32_t FPointPresse = 0;
};

enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
enum TTickStyle : uint8_t { tsNone, tsAuto, tsManual };
enum TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };

// A thumb on a channel: arrow keys move it by LineSize, Page Up/Down by PageSize, Home and End to
// the ends; a press on the channel pages towards the pointer, a drag moves the thumb. Ticks every
// Frequency (tsAuto), or at Min, Max and the positions given to SetTick (tsManual); the selection
// SelStart..SelEnd shows in the channel.
class TTrackBar : public TCustomControl {
 public:
  KZ_CLASSE(TTrackBar, TCustomControl)
  TTrackBar(TCleComposant ACle, TComponent* AOwner);

  TTrackBarOrientation Orientation = trHorizontal;
  int32_t GetMin() const { return FMin; }
  int32_t GetMax() const { return FMax; }
  void SetMin(int32_t AMin);
  void SetMax(int32_t AMax);
  int32_t GetPosition() const { return FPosition; }
  // Clamped to [Min, Max]; OnChange when it moves.
  void SetPosition(int32_t APosition);
  int32_t Frequency = 1;
  TTickStyle TickStyle = tsAuto;
  TTickMark TickMarks = tmBottomRight;
  int32_t PageSize = 2;
  int32_t LineSize = 1;
  int32_t SelStart = 0;
  int32_t SelEnd = 0;
  int32_t ThumbLength = 20;
  TNotifyEvent OnChange;

  // The thumb's rectangle in client coordinates.
  TRect RectangleCurseur();
  // A manual tick at a position strictly between Min and Max (false and nothing otherwise).
  bool SetTick(int32_t AValue);
  void ClearTicks();
  // The positions ticks are drawn at for TickStyle, ascending.
  std::vector<int32_t> Graduations() const;

 protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  // ThumbLength too.
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  // The channel's usable span along the bar, for the thumb's centre.
  int32_t Debut() const;
  int32_t Fin();
  int32_t CoordonneeDe(int32_t APosition);
  int32_t PositionDe(int32_t ACoordonnee);
  int32_t Le(TPoint APoint) const { return Orientation == trHorizontal ? APoint.X : APoint.Y; }

  int32_t FMin = 0;
  int32_t FMax = 10;
  int32_t FPosition = 0;
  bool FGlisse = false;
  std::vector<int32_t> FGraduations;  // the manual ticks, ascending, each once
};
