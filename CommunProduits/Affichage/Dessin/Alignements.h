#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"

// The vertical placements the drawing routines take (TAlignment is the horizontal one).
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
