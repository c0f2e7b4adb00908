#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The demo's drawing page: the colour sets, the texts and the marks of the drawing library at the
// form's dpi, and a button "Thème sombre" at client (20, 20, 120 x 28) that switches between the
// light and the dark theme.
void CreerPageDessin(TWinControl& AParent);
