#pragma once

#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"

// A form's main menu is a band the layer paints at the top of its window, above the client area:
// its visible top items side by side, measured and drawn as DessinMenus.h says (owner-draw
// handlers included), in the theme's menu bar colours, the item under the pointer hot
// (odHotLight) while no drop-down is open. A press on an item, Alt tapped alone (the
// first item) or Alt with an item's accelerator opens the item's drop-down, a pop-up menu whose
// Left and Right move to the neighbours; an item without sub-items clicks at once. The chosen
// item's click is posted to the form (WM_COMMAND) and runs after the drop-down has closed.
//
// Thread: main thread.

inline constexpr LRESULT HTMENU = 5;

// For the form's procedure, after its own answer: the band's room (WM_NCCALCSIZE, again at
// WM_DPICHANGED and CM_STYLECHANGED), its painting (WM_NCPAINT), HTMENU over it (WM_NCHITTEST), the
// hot item (WM_NCMOUSEMOVE), the press that opens an item (WM_NCLBUTTONDOWN) and the posted click
// (WM_COMMAND). Nothing without a main menu.
void MessageBandeMenu(TCustomForm& AFiche, TMessage& AMessage);
// For the input: the pointer left AControle's window, whose band item is then no longer hot.
void SortieBandeMenu(TWinControl& AControle);
// The band's visible top items with their rectangles in window coordinates.
std::vector<std::pair<TMenuItem*, TRect>> ElementsBandeMenu(TCustomForm& AFiche);
// Opens the drop-down of AElement, a top item of the form's main menu, and returns once the
// drop-downs it led to have closed. From the keyboard, the first item of each is selected.
void OuvrirBandeMenu(TCustomForm& AFiche, TMenuItem* AElement, bool AParClavier);

// For the input: a key message of AControle before it is routed; true when the band took it (Alt
// released with no other key since it went down).
bool ToucheBandeMenu(TWinControl& AControle, const TMsg& AMessage);
// A character message of AControle before it is dispatched: CM_DIALOGCHAR to its form (the
// accelerators of its controls) for WM_SYSCHAR, and for WM_CHAR when the control does not want
// characters; then, for WM_SYSCHAR, the band's item with that accelerator. True when taken.
bool CaractereDialogue(TWinControl& AControle, const TMsg& AMessage);
