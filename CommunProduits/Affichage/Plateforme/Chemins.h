#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

// Paths: between BeginPath and EndPath, lines, polygons, rectangles, ellipses and text go to the
// path instead of the device, curves and glyph outlines as straight segments.
inline constexpr uint8_t PT_CLOSEFIGURE = 1;
inline constexpr uint8_t PT_LINETO = 2;
inline constexpr uint8_t PT_MOVETO = 6;
bool BeginPath(HDC ADc);
bool EndPath(HDC ADc);
bool AbortPath(HDC ADc);
bool CloseFigure(HDC ADc);
bool FlattenPath(HDC ADc);
// The closed path's points and their types: their count, or with ANombre 0 the count needed; -1
// when the path is still open or ANombre is too small.
int GetPath(HDC ADc, TPoint* APoints, uint8_t* ATypes, int ANombre);
// Each draws the closed path, then forgets it.
bool StrokePath(HDC ADc);
bool FillPath(HDC ADc);
bool StrokeAndFillPath(HDC ADc);
