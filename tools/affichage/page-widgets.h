#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The demo's page of the skinned widgets, in a 640x600 client area: a skinned panel taking files
// dropped from other programs (top left), a column of HTML check boxes and radio buttons (below
// it), a month calendar (bottom left), an HTML viewer with links, inputs and a long text (right)
// and under it the main screens' band (dragging it moves the window), a tab bar over a display
// collection and a date edit, weekends forbidden in both, each section under a title panel;
// across the foot a rich edit checked on Hunspell's French dictionary. The widgets' links are not
// opened: ALigne receives "lien <address>" for those that would be; "depot <path>" for each file
// dropped on the panel, whose context menu of 16 rooms is searched through its first entry
// ("menu <caption>" for the entry clicked); "recherche <text>" when a row of the smart search box
// in the viewer's title is chosen; "presse-papiers <text>" when the button "Presse-papiers" is
// clicked; "date <text>" when the date edit's date changes; "onglet <label>" when a tab is
// activated; "message <result>" when the viewer's title button opens the publisher message;
// "orthographe : ..." when the French dictionary is missing (the rich edit then works unchecked);
// "soulignes <start>:<length> ..." for the rich edit's underlined ranges at F2 in it.
// The page registers a named-image cache when none is, and for its life the spelling service when
// none is and the widgets' component-services makers. Its objects belong to AParent.
void CreerPageWidgets(TWinControl& AParent, std::function<void(const std::string&)> ALigne);
