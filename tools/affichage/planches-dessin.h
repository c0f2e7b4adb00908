#pragma once

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

class TKzPngImage;

// Sheets of the drawing library for the eye, drawn from (0, 0) at a dpi (sizes written for 96
// dpi): the 17 colour sets with their names in the current theme, texts (halo, ellipses, prefix,
// a font shrunk to a width, ink bounds), and the marks (state frames in both themes, fills, check
// boxes, triangles, arrows, ticks; no text, so that the sheet compares exactly), and the
// anti-aliased shapes (the short-text shapes with each outline, plain and anti-aliased, check
// boxes, radios and switches in each state, chips, tag labels, dots, a circled plus), and the
// icon font's glyphs (plain, each superposition kind in the three states, superposed texts,
// overlays of each ratio, outlines, the white disc, frame fills).

TSize TaillePlancheJeuxCouleurs(int32_t ADpi);
// Where shade ANuance (0 light to 3 darkest) of set AJeu is painted.
TRect CelluleNuance(size_t AJeu, int ANuance, int32_t ADpi);
void DessinerPlancheJeuxCouleurs(TCanvas& ACanvas, int32_t ADpi);

TSize TaillePlancheTextes(int32_t ADpi);
void DessinerPlancheTextes(TCanvas& ACanvas, int32_t ADpi);

TSize TaillePlancheMarques(int32_t ADpi);
void DessinerPlancheMarques(TCanvas& ACanvas, int32_t ADpi);

TSize TaillePlancheFormes(int32_t ADpi);
// AImage, when given, goes into the chips that show a picture.
void DessinerPlancheFormes(TCanvas& ACanvas, int32_t ADpi, TKzPngImage* AImage);

TSize TaillePlancheGlyphes(int32_t ADpi);
// The icon font registered beforehand.
void DessinerPlancheGlyphes(TCanvas& ACanvas, int32_t ADpi);
