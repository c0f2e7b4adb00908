#pragma once

#include "CommunProduits/Affichage/Controles/ControleDessine.h"

// An invisible rectangle that only takes clicks, hints and cursors.
class TTransparentZoneClick : public TDrawControl {
 public:
  KZ_CLASSE(TTransparentZoneClick, TDrawControl)
  using TDrawControl::TDrawControl;

  // Shown at that place.
  void SetZone(int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur) {
    SetVisible(true);
    SetWidth(ALargeur);
    SetHeight(AHauteur);
    SetPosition({AX, AY});
  }
  void SetZoneRect(const TRect& ARect) {
    SetZone(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  }
  int32_t GetPreferredWidth() override { return 0; }

 protected:
  void Paint() override {}
  void Erase() override {}
};
