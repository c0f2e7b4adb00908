#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

class TKzSkinListe;

// The demo's list page, filling AParent: a skinned list of 10,000 pupils over an Xi table, in
// twenty class groups (cumul lines), with shaded rows, pupils away shown deactivated with an
// absence picture, an HTML assessment, a total and a count row fixed at the bottom, the year's
// column fixed at the right and a free zone under the rows; names edited in place and entered in
// the creation row, zoom buttons, a title click sorting. When ALigne is given it receives
// "premiere <row> <name>" for the first visible row after a scroll or a sort (the name of the
// first pupil from there), "courante <row> <name>" when the current row changes, and
// "presse-papiers <first line>" after Ctrl+Shift+C copied the list. Its objects belong to
// AParent.
TKzSkinListe* CreerPageListe(TWinControl& AParent,
                             std::function<void(const std::string&)> ALigne = {});
