#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControleDessine.h"
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"

// A row of adjacent draw buttons acting as exclusive toggles, radio buttons, independent toggles
// or push buttons, checked ones filled from a fixed palette. Main thread.

enum TGroupButtonColor : uint8_t {
  clrRed,
  clrLightRed,
  clrOrange,
  clrLightOrange,
  clrGreen,
  clrLightGreen,
  clrBlue,
  clrLightBlue,
  clrGray,
  clrButton,
  clrCustom
};

struct TGroupButton {
  TRect FRect;
  TRect FDrawTextRect;
  TRect FDrawPicRect;
  TGroupButtonColor FActiveClr = clrButton;
  // For clrCustom.
  TColor FColor = clNone;
  String FCaption;
  String FHint;
  TAlignment FTextAlign = taCenter;
  TAlignment FPicHAlign = taCenter;
  bool FEnabled = true;
  bool FChecked = false;
  uint32_t FNumero = 0;
  int32_t FTag = 0;
  // Momentarily pressed (push buttons).
  bool FDown = false;
  TObject* FData = nullptr;
  // Shown as "x" and the count when positive.
  int32_t FCompteurMulti = 0;
  TypeInfoChar FInfoChar = TypeInfoChar::Empty();
  bool FPictoLeftPos = false;
  // A fixed width; 0 shares the row.
  int32_t FWidth = 0;
};

// Modes: at most one checked, exactly one (radio), independent toggles, push buttons.
inline constexpr uint8_t kModeExclusif = 0;
inline constexpr uint8_t kModeRadio = 1;
inline constexpr uint8_t kModeBascules = 2;
inline constexpr uint8_t kModePoussoirs = 3;

// May refuse a click: the checked states then come back.
using TClicBoutonGroupe = std::function<void(TObject* ASender, int32_t ARang, bool& AAccepter)>;

class TDrawGroupButtons : public TDrawControl {
 public:
  KZ_CLASSE(TDrawGroupButtons, TDrawControl)
  using TDrawControl::TDrawControl;

  std::vector<TGroupButton>& GetBoutons() { return FBoutons; }
  int32_t GetCount() const { return static_cast<int32_t>(FBoutons.size()); }
  // Empty, or False, out of range.
  String GetCaption(int32_t AIndex) const;
  bool GetChecked(int32_t AIndex) const;
  // Others unchecked first but in independent mode; radio mode always checks.
  void SetChecked(int32_t AIndex, bool AValeur);
  int32_t BoutonEn(int32_t AX, int32_t AY) const;
  int32_t GetRangSurvol() const { return FRangSurvol; }
  void SetMode(uint8_t AMode) { FMode = AMode; }

  int32_t GetHeight() override;
  int32_t GetPreferredWidth() override;
  TCursor GetCursorAt(int32_t AX, int32_t AY, TCursor ADefaut) override;
  String GetHintAt(int32_t AX, int32_t AY) override;
  void MouseEnter() override { FRangSurvol = -1; }
  void MouseLeave() override;
  void MouseMove(TShiftState AShift, int32_t AX, int32_t AY) override;
  void MouseDown(TShiftState AShift, int32_t AX, int32_t AY) override;
  bool MouseUp(TShiftState AShift, int32_t AX, int32_t AY) override;

  TClicBoutonGroupe OnClicBouton;

 protected:
  void Erase() override;
  void Paint() override;

 private:
  static int32_t EcartBoutons();
  void CalculerDisposition();
  // The caption with its count, as shown.
  static String TexteBouton(const TGroupButton& ABouton);
  bool EstChaud(int32_t AIndex) const;

  std::vector<TGroupButton> FBoutons;
  int32_t FRangSurvol = -1;
  uint8_t FMode = kModeExclusif;
};
