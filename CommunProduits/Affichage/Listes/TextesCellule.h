#pragma once

#include "CommunProduits/Affichage/Listes/InfosCellule.h"

// The text forms of a cell, uncached (TypeInfosCell::ToString caches them): its fragments (picture
// elements, then the kind's own text, then the centre and right elements), each trimmed, the empty
// ones skipped, joined by one blank. Numbers group thousands with U+0020 whatever the locale and
// take the locale's decimal mark. Never raises on a value it cannot write: it writes nothing.
String CalculerTexteCellule(TypeInfosCell& ACellule, TypeInfoCellExport AType);

// What an in-cell control shows as text (statistics and CSV): "[caption]" for each pressed button
// of a group, the check box's and radio button's marks, the combo box's text, the switch's label.
String TexteControleDessine(const TDrawControl* AControle);

// A plain text that would read as list HTML (it starts with the marker) shown literally: escaped
// and marked; any other text as it is. A cell is HTML only when built so.
String ProtegerTexteBrut(String ATexte);
