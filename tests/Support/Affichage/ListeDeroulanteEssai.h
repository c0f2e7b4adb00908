#pragma once

#include <vector>

#include "CommunProduits/Affichage/Controles/ComboDessine.h"

// A drop-down list without window for the combo-box look-alike: it records the drops, and the test
// accepts a choice or closes it as the real list does on a click or a loss of focus.
class TListeDeroulanteEssai final : public TAbstractAutoCloseListBox {
 public:
  KZ_CLASSE(TListeDeroulanteEssai, TAbstractAutoCloseListBox)

  TNotifyEvent GetOnCloseAccept() override { return FOnCloseAccept; }
  void SetOnCloseAccept(const TNotifyEvent& AEvenement) override { FOnCloseAccept = AEvenement; }
  TNotifyEvent GetOnHide() override { return FOnHide; }
  void SetOnHide(const TNotifyEvent& AEvenement) override { FOnHide = AEvenement; }
  TDrawItemEvent GetOnDrawItem() override { return FOnDrawItem; }
  void SetOnDrawItem(const TDrawItemEvent& AEvenement) override { FOnDrawItem = AEvenement; }
  int32_t GetItemIndex() override { return FItemIndex; }
  void SetItemIndex(int32_t AIndex) override { FItemIndex = AIndex; }
  TFont* GetFont() override { return &FFont; }
  TCanvas* GetCanvas() override { return nullptr; }
  void SetDropDownCount(int32_t) override {}
  void SetBoundsRect(const TRect&) override {}
  void SetComboRect(const TRect& ARect) override { ComboRect = ARect; }
  bool DroppedDown() override { return FOuverte; }
  void Hide() override {
    FOuverte = false;
    if (FOnHide) FOnHide(this);
  }
  void DropDown(TPoint APosition, TStrings* AItems, int32_t, int32_t, int32_t ANumeroItem) override {
    FOuverte = true;
    Positions.push_back(APosition);
    NombreItems = AItems->GetCount();
    FItemIndex = ANumeroItem;
  }
  // The user picks an item.
  void Choisir(int32_t AIndex) {
    FItemIndex = AIndex;
    FOuverte = false;
    if (FOnCloseAccept) FOnCloseAccept(this);
  }

  std::vector<TPoint> Positions;
  int32_t NombreItems = 0;
  TRect ComboRect;

 private:
  TNotifyEvent FOnCloseAccept;
  TNotifyEvent FOnHide;
  TDrawItemEvent FOnDrawItem;
  int32_t FItemIndex = -1;
  TFont FFont;
  bool FOuverte = false;
};
