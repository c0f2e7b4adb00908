#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/TypesHoteListe.h"
#include "CommunProduits/Base/String.h"

// What an internal button of the vertical bar looks like and says; 0: no down glyph, an empty
// hint: none. A toggle button flips its down state at each click.
struct TypeDescriptionBoutonInterne {
  char16_t Glyphe;
  char16_t GlypheBas;
  bool Bascule;
  StringView Hint;
  StringView HintBas;
};

const TypeDescriptionBoutonInterne& DescriptionBoutonInterne(TypeBoutonInterne ABouton);

// The glyph string of a level button: the level glyph followed by the level's digits.
String GlypheNiveauCumul(int32_t ANiveau);
// Empty outside 1..10.
String HintNiveau(int32_t ANiveau);
