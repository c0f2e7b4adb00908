#pragma once

#include "CommunProduits/Affichage/Dessin/Html/VocabulaireHtml.h"

// Colours as the program's HTML and CSS write them: the 148 named colours of CSS (read without
// regard to case, with or without the "cla" prefix, written "Red", "Aliceblue"), hexadecimal and
// decimal numbers, and the rgb() and hsl() functions. Stateless: any thread.

// One colour value of a style or an attribute; false leaves ADefaut in ACouleur. A number is read
// as 0xAARRGGBB, its alpha dropped: "#FF0000" and "#00FF0000" are red, "#fff" the number 0xFFF.
// In rgb() each number keeps its low 8 bits; digits that end the text are not a number.
bool ParseHtmlColor(StringView ATexte, TColor& ACouleur, TColor ADefaut);
void ParseColorAllSides(StringView ATexte, TBorderColors& ACouleurs, TColor ADefaut);
// The name of the colour when it has one (the first alphabetically where two share a value),
// else "#RRGGBB"; no colour gives "white".
String CouleurVersHtml(TColor ACouleur);

// The colours a document paints with: with CouleursAuto those of the theme (dark mode, the colour
// set), else the classic ones.
struct TPaletteHtml {
  bool CouleursAuto = true;

  // A node's own colour as the theme shows it; a selected node takes the selection's colours.
  TColor AutoColor(TColor AColor, bool ASelected) const;
  TColor GetBackgroundColor() const;
  TColor GetDisabledFrameColor() const;
  TColor GetDisabledFontColor() const;
  TColor GetChipBackColor() const;
  TColor GetChipFrameColor() const;
  TColor GetSelectTextColor() const;
};
