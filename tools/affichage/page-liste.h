#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"

class TKzSkinListe;

// The demo's list page, filling AParent: a skinned list of 10,000 pupils over an Xi table, in
// twenty class groups (cumul lines), with shaded rows, pupils away shown deactivated, a total
// and a count row fixed at the bottom, the year's column fixed at the right and a free zone
// under the rows. Its objects belong to AParent.
TKzSkinListe* CreerPageListe(TWinControl& AParent);
