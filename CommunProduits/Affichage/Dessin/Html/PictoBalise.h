#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"

// The descriptor in a transparent square of side ACote as an HTML img element; empty when it is
// not initialized.
String PictoVersBaliseImg(int32_t ACote, const TypeInfoChar& AInfo, TColor ACouleurPolice);
