#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

class TImageList;
class TPopupMenu;
class TToolBar;

enum TToolButtonStyle : uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// A button of a tool bar, placed and painted by it. A tbsCheck button toggles Down on a click
// (one of adjacent Grouped buttons down at a time); a tbsDropDown one opens DropdownMenu below
// itself from its arrow part.
class TToolButton : public TGraphicControl {
 public:
  KZ_CLASSE(TToolButton, TGraphicControl)
  TToolButton(TCleComposant ACle, TComponent* AOwner);

  TToolButtonStyle Style = tbsButton;
  bool GetDown() const { return FDown; }
  void SetDown(bool ADown);
  bool Grouped = false;
  int32_t ImageIndex = -1;
  // Not owned.
  TPopupMenu* DropdownMenu = nullptr;
  void Click() override;
  // Under the pointer, or pressed by it.
  bool Hot() const { return FHot; }
  bool Presse() const { return FPresse; }

 protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  TToolBar* Barre() const;

  bool FDown = false;
  bool FHot = false;
  bool FPresse = false;
};

enum TCustomDrawTarget : uint8_t { dtControl, dtItem, dtSubItem };
enum TCustomDrawStage : uint8_t { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
using TCustomDrawState = uint16_t;
inline constexpr TCustomDrawState cdsSelected = 0x1;
inline constexpr TCustomDrawState cdsGrayed = 0x2;
inline constexpr TCustomDrawState cdsDisabled = 0x4;
inline constexpr TCustomDrawState cdsChecked = 0x8;
inline constexpr TCustomDrawState cdsFocused = 0x10;
inline constexpr TCustomDrawState cdsDefault = 0x20;
inline constexpr TCustomDrawState cdsHot = 0x40;
using TTBCustomDrawFlags = uint8_t;
inline constexpr TTBCustomDrawFlags tbNoEdges = 0x1;
inline constexpr TTBCustomDrawFlags tbHiliteHotTrack = 0x2;
inline constexpr TTBCustomDrawFlags tbNoOffset = 0x4;
inline constexpr TTBCustomDrawFlags tbNoMark = 0x8;
inline constexpr TTBCustomDrawFlags tbNoEtchedEffect = 0x10;

// Its buttons left to right in creation order, ButtonWidth x ButtonHeight (separators 8 wide),
// on more rows when Wrapable. Painting goes through three virtual custom-draw operations that
// derived bars override: whether custom drawing applies, the bar's drawing and each button's
// drawing with its state and drawing flags; each answers whether the default drawing follows.
//
// Thread: main thread.
class TToolBar : public TCustomControl {
 public:
  KZ_CLASSE(TToolBar, TCustomControl)
  TToolBar(TCleComposant ACle, TComponent* AOwner);

  int32_t GetButtonWidth() const { return FButtonWidth; }
  int32_t GetButtonHeight() const { return FButtonHeight; }
  void SetButtonSize(int32_t AWidth, int32_t AHeight);
  // Not owned.
  TImageList* Images = nullptr;
  // Edges only on the button under the pointer or down.
  bool Flat = true;
  bool ShowCaptions = false;
  // With captions: the caption right of the image, else below it.
  bool List = false;
  bool GetWrapable() const { return FWrapable; }
  void SetWrapable(bool AValeur);

  // Inside the layer: a button's painting, through the custom-draw operations.
  void DessinerBouton(TToolButton& AButton, TCanvas& ACanvas);

 protected:
  virtual bool IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage);
  virtual bool CustomDraw(const TRect& ARect, TCustomDrawStage AStage);
  virtual bool CustomDrawButton(TToolButton* AButton, TCustomDrawState AState,
                                TCustomDrawStage AStage, TTBCustomDrawFlags& AFlags);
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  bool PlaceSesEnfants() const override { return true; }
  // The buttons' size too.
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  int32_t FButtonWidth = 23;
  int32_t FButtonHeight = 22;
  bool FWrapable = true;
};
