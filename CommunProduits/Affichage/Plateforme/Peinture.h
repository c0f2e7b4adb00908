#pragma once

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"

// The painting of windows. Each window keeps its pixels (its whole size, non-client part
// included) and an update region; the loop paints the windows with one after the posted messages
// and the toolkit's events, before the loop timers: WM_NCPAINT when the frame was asked,
// WM_ERASEBKGND when erasing was, then WM_PAINT, each with WParam the canvas (HDC) clipped to the
// region. Qt's own painting only copies the pixels to the screen.
//
// WM_NCPAINT's canvas is a window canvas (the window's corner at (0, 0)) clipped outside the
// client rectangle; WM_ERASEBKGND's and WM_PAINT's have the client area's corner at (0, 0).
//
// Thread: main thread, except GetDC, GetWindowDC and ReleaseDC, which a worker may call: its
// canvas holds the window's pixels locked from GetDC to ReleaseDC (painting waits), and ReleaseDC
// asks the main thread for the copy to the screen.

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;

// ARect in client coordinates; null: the whole client area.
bool InvalidateRect(HWND AFenetre, const TRect* ARect, bool AEffacer);
bool ValidateRect(HWND AFenetre, const TRect* ARect);
// The update region's bounds in client coordinates; false when there is none.
bool GetUpdateRect(HWND AFenetre, TRect* ARect, bool AEffacer);
bool RedrawWindow(HWND AFenetre, const TRect* ARect, UINT AFlags);
// Paints the window's pending region now.
bool UpdateWindow(HWND AFenetre);

// A canvas on the window's pixels: GetDC's on its client area, GetWindowDC's on the whole window.
// Null for an invalid handle. Each is given back by ReleaseDC.
HDC GetDC(HWND AFenetre);
HDC GetWindowDC(HWND AFenetre);
int ReleaseDC(HWND AFenetre, HDC ADc);

// For the loop: paints every window with a pending region; true when one was painted.
bool PeindreFenetresInvalides();
