#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"

// The icon font "Plim-Font", registered from the program's resource for the life of the process,
// and descriptors rendered into pictures. Main thread.

// Registers the RCDATA resource "PlimFont"; the registration's handle, 0 when the resource is
// missing or is no font (glyphs then come out in whatever face stands in). The program's start-up
// calls it once, before the first window, and keeps the handle: the font is never unregistered.
intptr_t ChargerPoliceIcones();

// The descriptor fitted into ATaille (the requested width kept when it does not fit) on white, in
// ACouleurPolice; white made transparent with ATransparent. Null when the descriptor is not
// initialized.
std::unique_ptr<TKzPngImage> PictoVersPng(TSize ATaille, const TypeInfoChar& AInfo,
                                          bool ATransparent, TColor ACouleurPolice);
