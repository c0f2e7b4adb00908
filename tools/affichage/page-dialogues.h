#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The column the demo adds right of its widgets page, from x ALeft down: the phone editor (the
// landline, the mobile with its SMS box and the office) and three buttons. "Message" opens a
// confirmation with a check box that closes itself after its countdown of ten seconds ("message
// <modal result> <coche|decoche>"), "Couleur" the colour picker ("couleur <RRGGBB>" when chosen,
// "couleur annulee" else), "Fichier" the save dialog of a PDF in the temporary folder ("fichier
// <name>" or "fichier annule"). Typing a number writes "telephone <kind> <text>". Its objects
// belong to AParent.
void CreerColonneDialogues(TWinControl& AParent, int32_t ALeft,
                           std::function<void(const std::string&)> ALigne);
