#pragma once

#include <memory>
#include <optional>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Application/TraitementDiffere.h"

class TPopupMenu;
class TZoneNotificationQt;  // the toolkit's tray icon, inside the layer

// Whether the desktop has a notification area (a tray).
bool TrayDisponible();
// A test seam: the answer of TrayDisponible whatever the desktop has (nullopt: the desktop's).
// With a tray simulated, a shown icon keeps Visible but puts nothing on the desktop.
void SimulerTray(std::optional<bool> ADisponible);

enum TBalloonFlags : uint8_t { bfNone, bfInfo, bfWarning, bfError };

// The program's icon in the desktop's notification area, with its hint and balloon. Without a
// tray, Visible stays False: the caller then minimises rather than hides. A click tells OnClick,
// a double click OnDblClick; PopupMenu is the menu a right click asks for: the layer's pop-up menu
// at the pointer, synchronous as the others, never the toolkit's tray menu.
//
// Thread: main thread.
class TTrayIcon : public TComponent {
 public:
  KZ_CLASSE(TTrayIcon, TComponent)
  TTrayIcon(TCleComposant ACle, TComponent* AOwner);
  ~TTrayIcon() override;

  TIcon* GetIcon() { return &FIcon; }
  // The icon shown again after a change of GetIcon().
  void RafraichirIcone();
  const String& GetHint() const { return FHint; }
  void SetHint(StringView AHint);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AVisible);
  TPopupMenu* PopupMenu = nullptr;
  String BalloonTitle;
  String BalloonHint;
  TBalloonFlags BalloonFlags = bfNone;
  int32_t BalloonTimeout = 10000;  // ms
  // Nothing without a tray or while hidden.
  void ShowBalloonHint();
  // What a right click does: PopupMenu, when set, at the screen point, the icon as its
  // PopupComponent; returns once it has closed.
  void OuvrirMenu(TPoint AEcran);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

 private:
  TIcon FIcon;
  String FHint;
  bool FVisible = false;
  std::unique_ptr<TZoneNotificationQt> FZone;  // made when first shown
};
