#pragma once

#include "CommunProduits/Affichage/Plateforme/Menus.h"

// A pop-up menu that keeps where it was asked to pop up instead of showing, and how often.
class TMenuPositionEssai final : public TPopupMenu {
 public:
  KZ_CLASSE(TMenuPositionEssai, TPopupMenu)
  using TPopupMenu::TPopupMenu;
  void Popup(int32_t AX, int32_t AY) override {
    Point = {AX, AY};
    ++Affichages;
  }
  TPoint Point{0, 0};
  int32_t Affichages = 0;
};
