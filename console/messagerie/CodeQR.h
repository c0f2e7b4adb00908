#pragma once

#include "CommunProduits/Base/String.h"

class TBitmap;

// ATexte as a QR code with a quiet zone of two modules, one pixel per module, black on white
// (0xFFFFFF), into ABitmap. False, the bitmap then empty, when the text does not fit in a QR code.
// Main thread (the bitmap's).
bool DessinerCodeQR(StringView ATexte, TBitmap& ABitmap);
