#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The platform's device-mode record of a printer, in its original layout (220 bytes,
// little-endian). Offsets and sizes are part of the format.
//
// offset size meaning
//      0   64 dmDeviceName: the printer's name, 32 UTF-16 units, zero-padded
//     68    2 dmSize: 220
//     72    4 dmFields: which of the fields below are set
//     76    2 dmOrientation: 1 portrait, 2 landscape
//     78    2 dmPaperSize: the platform's paper number (256: dmPaperLength x dmPaperWidth)
//     80    2 dmPaperLength, 0.1 mm
//     82    2 dmPaperWidth, 0.1 mm
//     86    2 dmCopies
//     90    2 dmPrintQuality: dots per inch, or a negative quality number
//     92    2 dmColor: 1 monochrome, 2 colour
//    100    2 dmCollate: 0 no, 1 yes
// The other bytes keep what was written there.
inline constexpr size_t kTailleDevMode = 220;
inline constexpr size_t kDevModeNom = 0;
inline constexpr size_t kDevModeTaille = 68;
inline constexpr size_t kDevModeChamps = 72;
inline constexpr size_t kDevModeOrientation = 76;
inline constexpr size_t kDevModePapier = 78;
inline constexpr size_t kDevModeLongueurPapier = 80;
inline constexpr size_t kDevModeLargeurPapier = 82;
inline constexpr size_t kDevModeCopies = 86;
inline constexpr size_t kDevModeQualite = 90;
inline constexpr size_t kDevModeCouleur = 92;
inline constexpr size_t kDevModeAssemblage = 100;

inline constexpr uint32_t DM_ORIENTATION = 0x1;
inline constexpr uint32_t DM_PAPERSIZE = 0x2;
inline constexpr uint32_t DM_PAPERLENGTH = 0x4;
inline constexpr uint32_t DM_PAPERWIDTH = 0x8;
inline constexpr uint32_t DM_COPIES = 0x100;
inline constexpr uint32_t DM_PRINTQUALITY = 0x400;
inline constexpr uint32_t DM_COLOR = 0x800;
inline constexpr uint32_t DM_COLLATE = 0x8000;

inline constexpr int16_t DMORIENT_PORTRAIT = 1;
inline constexpr int16_t DMORIENT_LANDSCAPE = 2;
inline constexpr int16_t DMCOLOR_MONOCHROME = 1;
inline constexpr int16_t DMCOLOR_COLOR = 2;
inline constexpr int16_t DMPAPER_USER = 256;

using TOctetsDevMode = std::array<uint8_t, kTailleDevMode>;

// A 16-bit field of a record, little-endian.
inline int16_t LireChampDevMode(const uint8_t* ARecord, size_t AOffset) {
  return static_cast<int16_t>(ARecord[AOffset] | (ARecord[AOffset + 1] << 8));
}
inline void EcrireChampDevMode(uint8_t* ARecord, size_t AOffset, int16_t AValeur) {
  ARecord[AOffset] = static_cast<uint8_t>(AValeur & 0xFF);
  ARecord[AOffset + 1] = static_cast<uint8_t>((AValeur >> 8) & 0xFF);
}

// A printer's device mode in global memory: locked, its bytes are the record above; unlocked,
// what was written there goes back to the printer.
struct TDevMode;
using HGLOBAL = TDevMode*;

// The record's address, null when it cannot be locked (GetLastError of Noyau/Fenetres.h tells
// why).
void* GlobalLock(HGLOBAL AMemoire);
bool GlobalUnlock(HGLOBAL AMemoire);
// A test seam: makes every lock fail with ACode (0: locks succeed again).
void DefinirEchecVerrouillageDevMode(uint32_t ACode);
