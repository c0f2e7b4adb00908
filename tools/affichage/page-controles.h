#pragma once

#include <functional>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The demo's page of controls painted by the layer: a toggle button "Cliquer" at client (20, 20,
// 120 x 32) that stays down once clicked, an edit-like control with a zone button in its
// non-client area, a label with a hint, and a control whose hover band is drawn outside painting,
// at client (20, 140, 200 x 40), with a context menu ("Premier", "Second"), and a drop-down list
// combo box at client (260, 20, 160 x 24) holding "Lundi" (shown), "Mardi" and "Mercredi". ASurClic
// runs after each click of the button with the count of clicks, ASurMenu after a menu item's click
// with its caption, ASurCombo when the combo's list drops down ("ouvert"), closes ("ferme") or an
// item is chosen (its text).
void CreerPageControles(TWinControl& AParent, std::function<void(int ANombre)> ASurClic,
                        std::function<void(const String& ALibelle)> ASurMenu,
                        std::function<void(const String& AEvenement)> ASurCombo);
