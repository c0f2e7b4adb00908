#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"

// The program's top-level windows beside its forms: the layer's pop-ups (hints, drop-down and
// suggestion lists) and, while they are open, its pop-up menus (class "#32768") and file dialogs
// (class "#32770"), each known by a handle. Windows of other programs are never listed: the
// program sees only its own. Thread: main thread.

inline constexpr intptr_t IDCANCEL = 2;
inline constexpr intptr_t IDABORT = 3;
inline constexpr intptr_t IDNO = 7;
inline constexpr intptr_t IDCLOSE = 8;

// Visible or not, in no particular order.
std::vector<HWND> FenetresAuxiliaires();
// False for an invalid handle.
bool IsWindowVisible(HWND AFenetre);
// The caption; empty for an invalid handle.
String GetWindowText(HWND AFenetre);
// Ends one of the layer's dialogs with AResultat (a file dialog: IDCANCEL rejects it, any other
// result too, since only its own buttons choose files); false, error 1420, for a window that is no
// dialog.
bool EndDialog(HWND AFenetre, intptr_t AResultat);
