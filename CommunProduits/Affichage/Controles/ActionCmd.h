#pragma once

#include "CommunProduits/Affichage/Noyau/EvenementNotify.h"
#include "CommunProduits/Base/Geometrie.h"

// How command objects drive any clickable control: enable, show, click handler, hint, the running
// state of the command it started, and where it lies on the screen.
class IActionCmd : public IInterface {
 public:
  static constexpr TGUID IID{"{0B0893A5-B718-4E91-983F-B18492B4D209}"};
  using Parent = IInterface;

  virtual void SetEnabled(bool AValeur) = 0;
  virtual void SetVisible(bool AValeur) = 0;
  virtual void SetOnClick(const TNotifyEvent& AEvenement) = 0;
  virtual void SetHint(StringView AHint) = 0;
  virtual void SetShowHint(bool AValeur) = 0;
  // Called with the control as sender just before it is destroyed.
  virtual void SetOnDestruction(const TNotifyEvent& AEvenement) = 0;
  // A command started from the control runs, then ended.
  virtual void DebutCommande() = 0;
  virtual void FinCommande() = 0;
  virtual TRect GetRectEcran() = 0;
  // Where a menu drops: the control's bottom-left corner on the screen.
  virtual TPoint GetPointMenu() = 0;
};
