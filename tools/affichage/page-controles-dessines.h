#pragma once

#include "CommunProduits/Affichage/Controles/DoubleTampon.h"

// The demo's page of window-less draw controls, in a scroll box filling AParent: one
// double-buffered host at client (20, 20), of its contents' size at the form's dpi, that places, in
// rows, draw buttons (glyph, PNG, caption, drop-down menu), zone bars in the four
// styles with a range selection, group buttons in modes 0 to 3, a transparent click zone, drawn
// edits of types 0 to 6, check boxes, radio buttons, a combo box and toggle switches. The first
// button lies at host (10, 10, 28 x 28).
TKzDoubleBufferedCtrl* CreerPageControlesDessines(TWinControl& AParent);
