#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// Measures that screens and lists take of texts and controls on the screen. Main thread.

class TKzRetaillageObjet {
 public:
  TKzRetaillageObjet() = delete;

  // The width in pixels of ATexte in AFont on the screen (the measuring surface of the drawing
  // library, whose font is left as it was).
  static int32_t LargeurTexteSelonPolice(const TFont& AFont, StringView ATexte);
  // Its extent, the same way.
  static TSize TailleTexteSelonPolice(const TFont& AFont, StringView ATexte);
};

// The control's font, its sizes in points read at 96 dpi: the controls' contents are written for
// 96 dpi and scaled when they move to another monitor, whatever the screen's default.
TFont* PoliceA96(TControl& AControl);

// The control's bounds in screen coordinates, through its parent; unchanged without parent.
TRect RectangleEcranControle(const TControl& AControl);
