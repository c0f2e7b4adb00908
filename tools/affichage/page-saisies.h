#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The demo's input page: a label edited in place by a click, a panel edit edited as a duration,
// a list of names dragged onto a bin or onto a second list (drag images), HTML hints, and a
// work-group tree whose tabs follow the rights checked beside it, one activation vetoed by a check
// box; a click in the tree activates the row. The page installs the HTML hint window. ALigne
// receives "libelle <text>", "duree <h>h<mm>", "supprime <name>", "deplace <name>",
// "active <id>" and "refuse <id>".
void CreerPageSaisies(TWinControl& AParent, std::function<void(const std::string&)> ALigne);
