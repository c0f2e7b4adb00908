#pragma once

#include "CommunProduits/Affichage/Listes/InfosCellule.h"

// Recognises what a typed or pasted text holds, in the user's locale: a number, a fraction, a
// date, a time, a number with a unit or another decimal mark, or hours "h" minutes; else a plain
// left-aligned text. An empty text leaves the cell empty. Never raises.
void RemplirDepuisTexte(TypeInfosCell& ACellule, StringView ATexte);
