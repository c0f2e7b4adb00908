#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"

// The program's pop-up menus and the window the chosen items' clicks are posted to: WM_COMMAND
// with the item's command in WParam's low word, clicked when a listed menu holds it. The window
// is made on first need and goes with the last menu. Thread: main thread.
class TPopupList {
 public:
  HWND GetWindow();
  int32_t GetCount() const { return static_cast<int32_t>(FMenus.size()); }
  TPopupMenu* GetItems(int32_t AIndex) const { return FMenus.at(AIndex); }
  void Add(TPopupMenu* AMenu);
  void Remove(TPopupMenu* AMenu);

 private:
  void WndProc(TMessage& AMessage);

  std::vector<TPopupMenu*> FMenus;  // not owned
  HWND FWindow = 0;
};
TPopupList& PopupList();

// The pop-up menu whose loop runs: whether there is one, whether the screen point lies on it or on
// one of its open sub-menus, and its close (its loop then ends as if Escape closed it).
bool MenuSurgissantOuvert();
bool PointSurMenuSurgissant(TPoint AEcran);
void FermerMenuSurgissant();

// WM_CONTEXTMENU's answer: the control's PopupMenu, when it is a pop-up menu with AutoPopup, pops
// up at the screen point (the control's client corner for (-1, -1), the keyboard's request) with
// the control as its PopupComponent; false when it has none.
bool OuvrirMenuContextuel(TControl& AControle, TPoint AEcran);

// How a pop-up menu's loop ended: the command of the item chosen (0: none), or, for a drop-down
// of the main menu's band, the neighbour asked with Left or Right (-1, +1; 0: none).
struct TFinMenuSurgissant {
  uint16_t Commande = 0;
  int32_t Voisin = 0;
};

// ARacine's visible sub-items as a menu (its sub-menus opened by the toolkit), shown with its
// corner at the screen point per AAlignement, measured and painted as DessinMenus.h says at the
// dpi of the monitor there; runs the application's loop until the menu and its sub-menus close.
// The linked actions update first. AVoisins: Left and Right close it and ask for a neighbour;
// AParClavier: opened from the keyboard, its first item is selected.
TFinMenuSurgissant ExecuterMenuSurgissant(TMenuItem& ARacine, TPoint APoint,
                                          TPopupAlignment AAlignement, bool AVoisins = false,
                                          bool AParClavier = false);
