#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Images.h"

// Resizing pictures with the imaging component's scaler (the layer's resampler, modes 0 nearest,
// 1 linear, 2 cubic, 3 Fant, 4 high-quality cubic), the text of its error codes and the elevation
// shield of administrator actions. Main thread.

// "Erreur lors de l'utilisation de windowscodecs.dll (ERR <name of the code>)".
String TexteErreurWic(HRESULT ACode);
// Resized when not empty and the size changes; true when the scaler did it. When the scaler
// refuses, the picture is stretched into a bitmap of the new size (sides from 1 to 32767) and
// false returned; nothing happens for an empty picture or the same size.
bool RedimensionnerWic(TWICImage& AImage, int32_t ALargeur, int32_t AHauteur, int AMode);
// The height (width) keeping the aspect ratio, rounded; false for an empty picture or a side of 0.
bool RedimensionnerWicLargeur(TWICImage& AImage, int32_t ALargeur, int AMode);
bool RedimensionnerWicHauteur(TWICImage& AImage, int32_t AHauteur, int AMode);
// Fits the box keeping the aspect ratio; false for an empty picture or a bound of 0.
bool AjusterWic(TWICImage& AImage, int32_t ALargeurMax, int32_t AHauteurMax, int AMode);
// Any graphic resized in memory with cubic interpolation, keeping its class and format, when both
// sides are above 1 and the size changes.
void RedimensionnerGraphic(TGraphic& AGraphic, int32_t ALargeur, int32_t AHauteur);
// The project's 16x16 shield picture (PNG resource "BouclierElevation") into ABitmap, with its
// transparency; false when the resource is missing.
bool ChargerIconeBouclierUAC(TBitmap& ABitmap);
