#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The demo's page of the console's edits, two columns from client (20, 20), 30 pixels apart: an
// edit with an indicative text, a read-only one, a password edit, a numeric edit in percent
// (0..100), a clock time, a spin edit (1..10), a phone number, a dialling code, a date mask and a combo
// box with a default text. ALigne receives "valeur <text>" at each change of the numeric edit and
// "bouton <up|down>" at each step of the spin edit.
void CreerPageEditions(TWinControl& AParent, std::function<void(const std::string&)> ALigne);
