#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Noyau/EvenementNotify.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Application/MessagesFenetre.h"
#include "CommunProduits/Base/String.h"

// Cursors by the platform's numbers; the standard ones are the toolkit's shapes, the others come
// from the resource table's CURSEUR entries (a PNG and its hot spot). Thread: main thread.

using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

struct TCurseurQt;  // the toolkit's cursor, inside the layer
class TCustomForm;
class TWinControl;
using HCURSOR = TCurseurQt*;

// The CURSEUR resource ANom as a cursor, owned by the caller until given to the screen; null when
// there is none or its image cannot be read.
HCURSOR LoadCursor(HINSTANCE AInstance, StringView ANom);

// The screen's cursors: Cursor, when not crDefault, overrides every control's; Cursors holds the
// program's own by number (it owns them). Its monitors are Moniteurs.cpp's, its forms Fiches.cpp's,
// its fonts Themes.cpp's.
class TScreen {
 public:
  TScreen();
  ~TScreen();
  TScreen(const TScreen&) = delete;
  TScreen& operator=(const TScreen&) = delete;

  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor ACursor);
  // Null for a number without one.
  HCURSOR GetCursors(TCursor ANumero) const;
  void SetCursors(TCursor ANumero, HCURSOR ACurseur);

  int32_t MonitorCount() const;
  // Kept while the program runs; null for an index out of range.
  TMonitor* GetMonitors(int32_t AIndex);
  TMonitor* MonitorFromPoint(TPoint APoint, TMonitorDefaultTo ADefault = mdNearest);
  // The monitor sharing most of ARect.
  TMonitor* MonitorFromRect(const TRect& ARect, TMonitorDefaultTo ADefault = mdNearest);
  // The monitor of the window's rectangle on the screen; for a window not known, the default's
  // answer for nothing (the primary or null).
  TMonitor* MonitorFromWindow(HWND AFenetre, TMonitorDefaultTo ADefault = mdNearest);
  // The primary monitor's.
  int32_t GetPixelsPerInch();
  TRect GetWorkAreaRect();
  // Every monitor's rectangle.
  TRect GetDesktopRect();

  // The forms from the front to the back, the active one first (Fiches.cpp).
  int32_t GetFormCount() const;
  TCustomForm* GetForms(int32_t AIndex) const;
  // Null when no form of the program is active.
  TCustomForm* GetActiveForm() const;
  TCustomForm* GetActiveCustomForm() const { return GetActiveForm(); }
  // The control of the active form that has the focus; null when none (Activation.cpp).
  TWinControl* GetActiveControl() const;
  // Told each time another form, or none, becomes the active one.
  TNotifyEvent OnActiveFormChange;
  // Told each time the focus goes to another window, or to none.
  TNotifyEvent OnActiveControlChange;

  // The theme's fonts for menus and hints: "Arial" at the theme's size (8 points unless it says
  // otherwise) in its menu and hint text colours; set again when the theme changes.
  TFont* GetMenuFont();
  TFont* GetHintFont();
  // Inside the layer: the theme changed.
  void PolicesSelonTheme();

 private:
  std::vector<std::unique_ptr<TMonitor>> FMonitors;
  TCursor FCursor = crDefault;
  std::map<TCursor, HCURSOR> FCursors;  // owned
  std::unique_ptr<TFont> FMenuFont;
  std::unique_ptr<TFont> FHintFont;
};

TScreen* Screen();
