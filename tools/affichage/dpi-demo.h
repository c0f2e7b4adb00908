#pragma once

#include "CommunProduits/Affichage/Noyau/Messages.h"

// Sent by the demo's form, which is not scaled, to each control of its tree once its dpi changed:
// what a page measures at the form's dpi is measured again.
inline constexpr UINT WM_DEMO_DPI = WM_USER + 2;
