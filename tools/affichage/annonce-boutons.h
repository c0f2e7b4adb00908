#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"

// Tells a script where to click: one line "bouton <form caption>|<text>|<x>|<y>" for each visible
// button, flat button and radio button of AFiche, its text the caption or else the hint, x and y
// its centre in the form's client area (where xdotool's --window clicks land).
void AnnoncerBoutons(TCustomForm& AFiche, const std::function<void(const std::string&)>& ALigne);
