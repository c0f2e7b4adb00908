#pragma once

#include <functional>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The demo's page of controls painted by the layer: a toggle button "Cliquer" at client (20, 20,
// 120 x 32) that stays down once clicked, an edit-like control with a zone button in its
// non-client area, a label with a hint, and a control whose hover band is drawn outside painting.
// ASurClic runs after each click of the button with the count of clicks.
void CreerPageControles(TWinControl& AParent, std::function<void(int ANombre)> ASurClic);
