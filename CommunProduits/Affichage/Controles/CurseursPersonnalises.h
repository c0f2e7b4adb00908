#pragma once

#include <array>

#include "CommunProduits/Affichage/Plateforme/Curseurs.h"

// The console's own cursors, numbers 1 to 42 of the screen's table, each from the CURSEUR
// resource of its name (Affichage/Ressources/Curseurs/). A name without a picture leaves its
// number on the default cursor. Main thread.

inline constexpr TCursor crCurseurClic = 25;

struct TCurseurPersonnalise {
  TCursor Numero;
  const char16_t* Nom;
};
extern const std::array<TCurseurPersonnalise, 42> kCurseursPersonnalises;

// Chains the loading of the cursors onto the application's deferred initialisation: when it
// runs, the procedure installed before runs first, once, then each cursor of the table is loaded
// into Screen()'s table.
void InstallerChargementCurseurs();
