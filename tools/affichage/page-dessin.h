#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The demo's drawing page, in a scroll box filling AParent: the colour sets, the texts, the marks,
// the shapes and the glyphs of the drawing library at the form's dpi, a button "Thème sombre" at
// client (20, 20, 120 x 28) that switches between the light and the dark theme, a drawing zone
// whose hint follows the pointer, and glyph images. The sheets keep their size at the form's dpi:
// the box scrolls to what the form does not show.
void CreerPageDessin(TWinControl& AParent);
