#pragma once

#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

class TKzGraphique;

// The demo's charts page, filling AParent with six interactive charts on a grid of three columns
// and two rows: bars with gradients, dark frames and mean and median lines; stacked bars with
// their totals; dots joined by lines with an area; bands with their value texts behind bars; a
// cloud of dots; and 500 columns, which scroll. Its objects belong to AParent; the charts are
// returned in that order.
std::vector<TKzGraphique*> CreerPageGraphiques(TWinControl& AParent);
