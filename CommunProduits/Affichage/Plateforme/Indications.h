#pragma once

#include <functional>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

class THintWindow;

// What a control's CM_HINTSHOW (LParam: THintInfo*) and the application's OnShowHint may change
// before the hint shows. Points and CursorRect are in the control's client coordinates, HintPos
// on the screen.
struct THintInfo {
  TControl* HintControl = nullptr;
  std::function<THintWindow*(TComponent* AOwner)> HintWindowClass;
  TPoint HintPos;
  int32_t HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;
  TPoint CursorPos;
  int32_t ReshowTimeout = 0;
  // In ms; 2147483647: the hint stays until the pointer leaves, a click or a key.
  int32_t HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};

inline constexpr int32_t kHintSansFin = 2147483647;

// The window of hints: a top-level pop-up that never takes activation, painted by the layer with
// its text word-broken on Color.
class THintWindow : public TCustomControl {
 public:
  KZ_CLASSE(THintWindow, TCustomControl)
  THintWindow(TCleComposant ACle, TComponent* AOwner);

  // The rectangle from (0, 0) the text needs within AMaxWidth, its margins included.
  virtual TRect CalcHintRect(int32_t AMaxWidth, StringView AHint, void* AData);
  // Shows AHint at ARect, on the screen, without taking the focus.
  virtual void ActivateHint(const TRect& ARect, StringView AHint);
  virtual void ActivateHintData(const TRect& ARect, StringView AHint, void* AData);

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void Paint() override;
};

// The class the hint manager makes its windows with unless CM_HINTSHOW changes it.
std::function<THintWindow*(TComponent* AOwner)> HintWindowClassParDefaut();

// For the input: the pointer rests on AControle (null: none) at AEcran; a click or a key.
void IndicationsSurSouris(TControl* AControle, TPoint AEcran);
void IndicationsSurAction();
// A control or hint window that goes is forgotten.
void OublierIndication(TComponent* AComposant);
