#pragma once

#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"

class TKzSkinListe;

// The demo's statistics page, filling AParent: a skinned list of ALignes pupils over an Xi table,
// with a name, a mark, a birth date and a town (seven towns) per row and the statistics button of
// its vertical bar, which turns the "Tableur et statistiques" mode on and off when a list-services
// factory is registered. Its objects belong to AParent.
TKzSkinListe* CreerPageStatistiques(TWinControl& AParent, int32_t ALignes = 200);

// The list-services factory of the demo and of the statistics window's tests, until the program
// has its own: it offers the statistics window and nothing else.
IPtr<IInstanciateursServicesListe> CreerServicesListeStatistiques();
