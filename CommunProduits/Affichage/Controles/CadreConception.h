#pragma once

#include <cstdint>

class TCanvas;
class TWinControl;

// The dotted outline a panel without content of its own shows at design time, with a label of its
// name, class and bounds. The program never sets csDesigning: the panels call it when it is set.

inline constexpr uint8_t kConceptionNomEtClasse = 1;
inline constexpr uint8_t kConceptionLimites = 2;
// A container with child controls gets the outline only.
inline constexpr uint8_t kConceptionSansTexteSiEnfants = 4;

// AAlignementH: 0 left, 1 right, 2 centre; AAlignementV: 0 top, 1 bottom, 2 centre.
void DessinerCadreConception(TCanvas& ACanvas, TWinControl& AControle, uint8_t AContenu,
                             uint8_t AAlignementH, uint8_t AAlignementV);
