#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Nombres/Octets.h"

// The size a picture file announces in its header, read without decoding it, so that a text
// from outside cannot make the engine allocate a huge picture. Stateless: any thread.

// A picture of an HTML text wider or higher than this is not decoded.
inline constexpr int32_t kCoteMaxImageHtml = 16384;

// PNG, GIF, BMP, JPEG and TIFF; false for another or a truncated header.
bool DimensionsAnnoncees(const TBytes& AOctets, int32_t& ALargeur, int32_t& AHauteur);
