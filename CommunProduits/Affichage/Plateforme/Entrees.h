#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Geometrie.h"

// Mouse and keyboard input. The host widgets turn Qt's events into messages, which go through the
// application's input filters, then its message hook, then the window procedure. Mouse messages
// carry MK_ flags in WParam and client coordinates in LParam (screen ones for WM_MOUSEWHEEL and the
// non-client messages, whose WParam is the hit-test code). The layer keeps the state of every key
// and mouse button from the input events it took: X11 gives no other source.
//
// Thread: main thread.

inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTBORDER = 18;

inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;

inline constexpr uint16_t VK_LBUTTON = 0x01;
inline constexpr uint16_t VK_RBUTTON = 0x02;
inline constexpr uint16_t VK_MBUTTON = 0x04;
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_APPS = 0x5D;
inline constexpr uint16_t VK_NUMPAD0 = 0x60;
inline constexpr uint16_t VK_MULTIPLY = 0x6A;
inline constexpr uint16_t VK_ADD = 0x6B;
inline constexpr uint16_t VK_SUBTRACT = 0x6D;
inline constexpr uint16_t VK_DECIMAL = 0x6E;
inline constexpr uint16_t VK_DIVIDE = 0x6F;
inline constexpr uint16_t VK_F1 = 0x70;
inline constexpr uint16_t VK_F2 = 0x71;
inline constexpr uint16_t VK_F10 = 0x79;

inline LPARAM MAKELPARAM(int32_t ABas, int32_t AHaut) {
  return static_cast<LPARAM>(static_cast<uint32_t>((ABas & 0xFFFF) | ((AHaut & 0xFFFF) << 16)));
}
inline int16_t GET_X_LPARAM(LPARAM ALParam) { return static_cast<int16_t>(ALParam & 0xFFFF); }
inline int16_t GET_Y_LPARAM(LPARAM ALParam) {
  return static_cast<int16_t>((ALParam >> 16) & 0xFFFF);
}
inline int16_t GET_WHEEL_DELTA_WPARAM(WPARAM AWParam) {
  return static_cast<int16_t>((AWParam >> 16) & 0xFFFF);
}

// The double click's delay in ms, against the program's clock.
UINT GetDoubleClickTime();

// The window that takes every mouse message until released; WM_CAPTURECHANGED tells the one that
// loses it. SetCapture returns the previous one.
HWND SetCapture(HWND AFenetre);
bool ReleaseCapture();
HWND GetCapture();

// The window that takes the keys: WM_KILLFOCUS to the previous one, then WM_SETFOCUS; the Qt focus
// follows. SetFocus returns the previous one.
HWND SetFocus(HWND AFenetre);
HWND GetFocus();

// Bit 15: down; bit 0: toggled. GetAsyncKeyState reads the same state.
int16_t GetKeyState(int AToucheVirtuelle);
int16_t GetAsyncKeyState(int AToucheVirtuelle);
// A test seam: a key or button set down or up without an event.
void DefinirEtatTouche(int AToucheVirtuelle, bool AEnfoncee);

bool GetCursorPos(TPoint* APoint);
bool SetCursorPos(int32_t AX, int32_t AY);

// Told of each mouse press that a disabled window refused: while a wait or a modal form runs, the
// other forms are disabled and take no input. The hook of a program's test output; empty: none.
void DefinirSuiviPressionsRefusees(std::function<void()> ASuivi);

// Sees each mouse and key message with its target before it is dispatched; true swallows it.
using TFiltreEntrees = std::function<bool(TMsg& AMessage)>;
