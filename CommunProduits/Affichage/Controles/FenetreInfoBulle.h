#pragma once

#include "CommunProduits/Affichage/Plateforme/Indications.h"

// The small white window an edit shows its input messages in, below the caret's line; owned by
// the edit it serves. Main thread.
class TInfoTipWindow : public THintWindow {
 public:
  KZ_CLASSE(TInfoTipWindow, THintWindow)
  TInfoTipWindow(TCleComposant ACle, TComponent* AOwner);

  // AHint at APos (screen), at most 250 pixels wide at the current dpi; when it would overflow
  // ABounds on the right it goes above the point if there is room there, else below it.
  void DisplayHint(StringView AHint, const TRect& ABounds, TPoint APos);
  TControl* Control() const { return FControl; }

 protected:
  // Dark text on the white tip whatever the theme (the hints' text colour is light in the dark
  // one).
  void Paint() override;

 private:
  TControl* FControl;  // not owned
};
