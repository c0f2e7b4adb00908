#pragma once

#include <cstdint>

#include "CommunProduits/Base/Geometrie.h"

// The monitors, in the layer's screen order: the one at the desktop's origin (the primary) first.
// A monitor's work area is Qt's available geometry of its screen, which is its whole rectangle
// when the window manager tells nothing better. Thread: main thread.

enum TMonitorDefaultTo : uint8_t { mdNearest, mdNull, mdPrimary };

class TMonitor {
 public:
  explicit TMonitor(int32_t ANumero) : FNumero(ANumero) {}

  int32_t MonitorNum() const { return FNumero; }
  TRect BoundsRect() const;
  TRect WorkareaRect() const;
  bool Primary() const { return FNumero == 0; }
  // The screen's logical dpi.
  int32_t PixelsPerInch() const;

 private:
  int32_t FNumero;
};

// A test seam: the work area of monitor ANumero (the offscreen screens have no panel); null gives
// back Qt's.
void DefinirZoneTravailMoniteur(int32_t ANumero, const TRect* AZone);
