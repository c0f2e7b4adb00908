#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

// What GetDeviceCaps answers, with the platform's index numbers.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;

// A device's capability: its resolution, and for a page its printable area, paper and offsets
// in device pixels. 0 for a null context or an index it does not know.
int GetDeviceCaps(HDC ADc, int AIndex);
