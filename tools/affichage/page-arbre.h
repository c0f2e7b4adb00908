#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

class TKzTreeviewListe;

// The example tree of the demo and of the tree view's grabs, four levels deep: radio buttons in
// one group, check boxes, switches twice as wide, a node that only aligns its caption with its
// checked siblings, two glyphs before and one after captions, a bold coloured caption on its own
// background, and the ancestor "Documentation" whose path a narrow tree shortens. Its first
// number is "Documentation".
void RemplirArbreExemple(TKzTreeviewListe& AArbre);

// The demo's tree page, filling AParent: the example tree with its path row, lines, counts of
// checked nodes, creation, editing and drag and drop, and a button "Remplir 2 000 nœuds" that
// replaces it by 2,000 nodes (a hundred branches of nineteen checkable leaves). ALigne receives
// "noeuds <count>" after each filling, "coche <caption> <0|1>" for each check changed by a user
// and "selection <caption>" when the selected node changes. Its objects belong to AParent.
TKzTreeviewListe* CreerPageArbre(TWinControl& AParent,
                                 std::function<void(const std::string&)> ALigne = {});
