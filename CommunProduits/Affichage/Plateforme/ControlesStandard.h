#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"

// Standard controls painted by the layer in the theme's colours: labels, images, panels, group
// boxes, bevels, check boxes and radio buttons. Keyboard and mouse as on the platform: a check box or
// radio button toggles on a click or Space and takes its accelerator (CM_DIALOGCHAR), a label's
// accelerator focuses its FocusControl. Thread: main thread.

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum TEllipsisPosition : uint8_t { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

// The dpi of the control's form (its CurrentPPI), 96 without one: what its painting scales by.
int32_t PpiFiche(TControl& AControle);

// ARect filled solid in AColor.
void Remplir(TCanvas& ACanvas, const TRect& ARect, TColor AColor);

// Raised or sunken frame lines, one pixel each, ARect shrinking by one on each side.
void Frame3D(TCanvas& ACanvas, TRect& ARect, TColor AHautGauche, TColor ABasDroite);

// Text drawn with DrawTextW; AutoSize fits the bounds to it (the width kept with WordWrap).
class TLabel : public TGraphicControl {
 public:
  KZ_CLASSE(TLabel, TGraphicControl)
  TLabel(TCleComposant ACle, TComponent* AOwner);

  bool GetAutoSize() const { return FAutoSize; }
  void SetAutoSize(bool AValeur);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValeur);
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  // False: the parent's background shows through.
  bool Transparent = false;
  bool ShowAccelChar = true;
  TEllipsisPosition EllipsisPosition = epNone;
  // Not owned: focused by the label's accelerator.
  TWinControl* FocusControl = nullptr;

  void SetCaption(StringView ACaption) override;
  // Fits the bounds to the text when AutoSize.
  void AdjustBounds();

 protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  uint32_t FormatTexte() const;

  bool FAutoSize = true;
  bool FWordWrap = false;
};

// A picture at the top left, centred, stretched or fitted keeping its proportions; Transparent
// draws a bitmap's transparent colour as the background. Invalidate after changing the picture.
class TImage : public TGraphicControl {
 public:
  KZ_CLASSE(TImage, TGraphicControl)
  TImage(TCleComposant ACle, TComponent* AOwner);

  TPicture* GetPicture() { return &FPicture; }
  bool Stretch = false;
  // Scaled down (up too with Stretch) to fit, keeping its proportions.
  bool Proportional = false;
  bool Center = false;
  bool Transparent = false;
  // Where the picture is drawn, in client coordinates.
  TRect DestRect();

 protected:
  void Paint() override;

 private:
  TPicture FPicture;
};

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

// Outer bevel, BorderWidth, inner bevel, then the caption.
class TPanel : public TCustomControl {
 public:
  KZ_CLASSE(TPanel, TCustomControl)
  TPanel(TCleComposant ACle, TComponent* AOwner);

  TBevelCut BevelOuter = bvRaised;
  TBevelCut BevelInner = bvNone;
  int32_t BevelWidth = 1;
  // bsSingle adds a one-pixel frame outside the bevels.
  TFormBorderStyle BorderStyle = bsNone;
  TAlignment Alignment = taCenter;
  TVerticalAlignment VerticalAlignment = taVerticalCenter;
  bool ShowCaption = true;

 protected:
  void AdjustClientRect(TRect& ARect) override;
  void Paint() override;

 private:
  int32_t LargeurBords() const;
};

// A frame line at mid-height of its caption, which interrupts it at the top left.
class TGroupBox : public TCustomControl {
 public:
  KZ_CLASSE(TGroupBox, TCustomControl)
  TGroupBox(TCleComposant ACle, TComponent* AOwner);

 protected:
  void AdjustClientRect(TRect& ARect) override;
  void Paint() override;
};

enum TBevelShape : uint8_t {
  bsBox,
  bsFrame,
  bsTopLine,
  bsBottomLine,
  bsLeftLine,
  bsRightLine,
  bsSpacer
};
enum TBevelStyle : uint8_t { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
 public:
  KZ_CLASSE(TBevel, TGraphicControl)
  TBevel(TCleComposant ACle, TComponent* AOwner);

  TBevelShape Shape = bsBox;
  TBevelStyle Style = bsLowered;

 protected:
  void Paint() override;
};

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The box and the caption at its right; a click or Space goes to the next state (grayed only
// with AllowGrayed), then OnClick.
class TCheckBox : public TCustomControl {
 public:
  KZ_CLASSE(TCheckBox, TCustomControl)
  TCheckBox(TCleComposant ACle, TComponent* AOwner);

  TCheckBoxState GetState() const { return FState; }
  void SetState(TCheckBoxState AState);
  bool GetChecked() const { return FState == cbChecked; }
  void SetChecked(bool AChecked) { SetState(AChecked ? cbChecked : cbUnchecked); }
  bool AllowGrayed = false;

 protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  // The next state, then Click.
  virtual void Toggle();
  virtual void EtatModifie() {}
  // The box's side at the form's dpi.
  int32_t CoteCase();

 private:
  TCheckBoxState FState = cbUnchecked;
};

// Checking one unchecks the other radio buttons of its parent; a click checks it.
class TRadioButton : public TCheckBox {
 public:
  KZ_CLASSE(TRadioButton, TCheckBox)
  using TCheckBox::TCheckBox;

 protected:
  void Paint() override;
  void Toggle() override;
  void EtatModifie() override;
};
