#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The demo's page of the console's controls: a group of three flat toggle buttons "Jour",
// "Semaine", "Mois" at client (20, 20), a repeating button "Ajouter" at client (20, 60) whose
// caption counts its clicks, a drop-down button "Actions" at client (20, 100) opening a popup
// menu of 16 glyph items, and an integer edit (-50..100) at client (20, 150, 80 x 20) whose
// suggestion list drops under it while it has the focus. ALigne receives "groupe <caption>",
// "repetition <n>", "menu <caption>" and "suggestion <value>".
void CreerPageBoutons(TWinControl& AParent, std::function<void(const std::string&)> ALigne);
