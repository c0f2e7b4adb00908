#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Plateforme/BoitesCombinees.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"

// The console's drop-down list: the theme's bold font, one row high, the drop-down as wide as its
// longest row (at most two thirds of the monitor), a grey italic default text while nothing is
// chosen, the whole text as the hint when it does not fit, and the closed face and the rows
// drawn by the form through their own events. Main thread.

using TKzDrawItem =
    TDelegue<void(TWinControl* AControl, TCanvas* ACanvas, int32_t AIndex, int32_t AWidth,
                  int32_t AHeight, const TRect& ARect, TOwnerDrawState AState)>;
using TKzCalcItemWidth =
    std::function<int32_t(TWinControl* AControl, TCanvas* ACanvas, int32_t AIndex)>;

class TKzCustomComboBox : public TCustomComboBox {
 public:
  KZ_CLASSE(TKzCustomComboBox, TCustomComboBox)
  TKzCustomComboBox(TCleComposant ACle, TComponent* AOwner);

  // One row high at the control's dpi, whatever is asked.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  const String& GetDefaultText() const { return FDefaultText; }
  void SetDefaultText(StringView AText);
  // The first row equal to AText chosen; its number, or -1.
  int32_t SelectionnerTexte(StringView AText);
  // The width the drop-down needs: the widest row (at most two thirds of the monitor of the
  // combo's form), the vertical scroll bar and 10 pixels.
  int32_t CalculerLargeurListe();
  bool AfficheTexteParDefaut() const;
  void FocaliserCombo();
  const TRect& DernierRectangle() const { return FDernierRectangle; }

  TKzDrawItem OnComboBoxDrawItem;
  TKzDrawItem OnClosedBoxDrawItem;
  TKzCalcItemWidth OnCalcItemWidth;

 protected:
  void CreateWnd() override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void WndProc(TMessage& AMessage) override;
  void DropDown() override;
  void DessinerFace(HDC ADc, const TRect& AFace, TOwnerDrawState AState) override;

 private:
  int32_t Ppi() const;
  void DessinerLigne(TWinControl* AControl, int32_t AIndex, TRect ARect, TOwnerDrawState AState);
  void MontrerIndication(THintInfo& AInfo);

  bool FLargeurARecalculer = true;
  String FDefaultText;
  TRect FDernierRectangle;
};

class TKzComboBox : public TKzCustomComboBox {
 public:
  KZ_CLASSE(TKzComboBox, TKzCustomComboBox)
  using TKzCustomComboBox::TKzCustomComboBox;
};
