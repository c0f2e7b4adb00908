#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Base/String.h"

// Outlines and labels zones of a page when the report's debug options ask for it.
class TTraceDebug {
 public:
  // The text fitted into the rectangle, in AColor, centred, the canvas's font kept.
  static void TraceTexte(TCanvas* ACanvas, const TRect& ARect, TColor AColor, StringView ATexte);
  // The rectangle's outline dash-dotted in AColor, then its text; the pen kept.
  static void TraceZone(TCanvas* ACanvas, const TRect& ARect, TColor AColor, StringView ATexte);
};

void TracerRectangleDebug(TCanvas* ACanvas, int32_t ALeft, int32_t ATop, int32_t ARight,
                          int32_t ABottom, TColor AColor);
