#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/InfosCellule.h"

// The type-ahead search of a sorted list: where the typed text best places the list among the
// cells of its sort column. A positioning search, not a filter. Main thread.

// How a candidate matched, strongest first. apValeurTexte is never produced.
enum TypeMethodeParseur : uint8_t {
  apValeur,
  apValeurPresque,
  apValeurTexte,
  apValeurTextePresque,
  apStartsWith,
  apOrd,
  apPire
};
KZ_DECRIRE_ENUMERATION(TypeMethodeParseur, apValeur, apValeurPresque, apValeurTexte,
                       apValeurTextePresque, apStartsWith, apOrd, apPire)

struct TMatchParse {
  TypeMethodeParseur Methode = apPire;
  // 4 exact, prefix or character order; 3 the first value above; 1 the fallback; 0 none.
  uint8_t Ponderation = 0;
  // The cell's row (its FCellPos.Y); -1 for none.
  int32_t Index = -1;
  // 0 for exact and prefix matches, the value gap for near ones, the gap of the two character
  // codes for apOrd, the number of cells for the fallback.
  double Distance = 0;
  // apOrd: the position, from 1, of the first differing character.
  int32_t Profondeur = 0;
  // The typed text orders before the cell.
  bool Avant = true;
  TypeDrawCell TypeCell = dwDefault;

  bool operator==(const TMatchParse&) const = default;
};

// The typed text as the cells' search form (lower case per code point, no accents), cut to its
// first 20 code points.
String PreparerTexteParseur(StringView AChaine);

// The best row for AChaine among ACellules (the searched column's cells in the list's order, each
// with its row in FCellPos; their search forms are cached in them), read as ATypeCell, their
// dominant kind. Dates typed in part take their missing month and year from the first dated cell
// (today without one), in the process's regional settings. Never raises.
TMatchParse ChercherParseur(StringView AChaine, std::vector<TypeInfosCell>& ACellules,
                            TypeDrawCell ATypeCell);
