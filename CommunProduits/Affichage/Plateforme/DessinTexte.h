#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

inline constexpr uint32_t DT_TOP = 0x0;
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_END_ELLIPSIS = 0x8000;
inline constexpr uint32_t DT_WORD_ELLIPSIS = 0x40000;

// Text in a rectangle with the canvas's font, text colour and background mode, measured as
// TextExtent measures: lines break at CR LF, LF or CR (not with DT_SINGLELINE) and, with
// DT_WORDBREAK, at blanks, a word wider than the line staying whole; the ellipsis ("...") acts
// only across the width; "&x" underlines x unless DT_NOPREFIX. DT_CALCRECT draws nothing and
// sets ARect to the text's bounds. The text's height, or with DT_VCENTER or DT_BOTTOM the offset
// of its bottom from ARect's top; 0 without a canvas.
int DrawTextW(HDC ADc, StringView ATexte, TRect& ARect, uint32_t AFormat);
