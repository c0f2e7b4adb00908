#pragma once

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

// Sheets of the drawing library for the eye, drawn from (0, 0) at a dpi (sizes written for 96
// dpi): the 17 colour sets with their names in the current theme, texts (halo, ellipses, prefix,
// a font shrunk to a width, ink bounds), and the marks (state frames in both themes, fills, check
// boxes, triangles, arrows, ticks; no text, so that the sheet compares exactly).

TSize TaillePlancheJeuxCouleurs(int32_t ADpi);
// Where shade ANuance (0 light to 3 darkest) of set AJeu is painted.
TRect CelluleNuance(size_t AJeu, int ANuance, int32_t ADpi);
void DessinerPlancheJeuxCouleurs(TCanvas& ACanvas, int32_t ADpi);

TSize TaillePlancheTextes(int32_t ADpi);
void DessinerPlancheTextes(TCanvas& ACanvas, int32_t ADpi);

TSize TaillePlancheMarques(int32_t ADpi);
void DessinerPlancheMarques(TCanvas& ACanvas, int32_t ADpi);
