#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

class TKzSkinListe;

// The demo's page of two lists side by side, filling AParent: pupils and teachers with a mail
// column (a click opens the address) and a room chosen in the grid's drop-down list ("salle
// <name> <room>"), zoom buttons on, and rows dragged from either list onto the other, where they
// are added under the target row ("depose <count> <rank after which> <gauche|droite>"). ALigne
// writes each event as one line. Its objects belong to AParent.
struct TPageListes {
  TKzSkinListe* Gauche = nullptr;
  TKzSkinListe* Droite = nullptr;
};
TPageListes CreerPageListes(TWinControl& AParent, std::function<void(const std::string&)> ALigne);
