#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Base/Geometrie.h"

class TVeskListe;

// What the list's host lays out: its client size, the spreadsheet bands, which bars it shows and
// their sizes.
struct TypeEntreesDisposition {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  int32_t BandeGauche = 0;
  int32_t BandeHaut = 0;
  bool ModeTableur = false;
  bool AscenseurV = true;
  bool AscenseurH = true;
  int32_t LargeurAscenseurV = 0;
  int32_t HauteurAscenseurH = 0;
  // The horizontal bar has something to scroll.
  bool BarreHActive = true;
  // The vertical panel's least height: its buttons and two arrows.
  int32_t HauteurMinimaleV = 0;
  // The free zone's height for a grid of the given width; none when not given.
  std::function<int32_t(int32_t ALargeurGrille)> HauteurZoneLibre;
};

// Where the grid and the two bars go; a hidden bar gets an empty rectangle.
struct TypeDisposition {
  TRect Grille;
  TRect AscenseurV;
  TRect AscenseurH;
  // The horizontal bar ends with the columns (nothing to scroll, right columns or no bar).
  bool Compact = false;
  // Where the horizontal bar may begin: past the fixed columns.
  int32_t LargeurPartieFixe = 0;
  int32_t HauteurZoneLibre = 0;
};

// The grid is not stretched: with the vertical bar, it ends at its last fully visible column (the
// bar follows the columns), and with bottom rows at its last fully visible row (the footers follow
// the rows). Reads only the grid's geometry, never the rows' contents; the same input gives the
// same result.
TypeDisposition CalculerDisposition(TVeskListe& AGrille, const TypeEntreesDisposition& AEntrees);

// A free zone caption of ATexte pixels high: 1.2 lines of it, at least 1.5 default rows.
int32_t HauteurZoneLibre(int32_t ATexte, int32_t ADefaultRowHeight);

// Spreads ALargeur over the columns in proportion to their ideal widths. ABorner gives the width
// the grid allows a column for a wanted width; a column whose share is below it takes it, the
// others share the rest, and the pixels left over go to the first columns that take them.
std::vector<int32_t> RepartirLargeurs(const std::vector<int32_t>& AIdeales, int32_t ALargeur,
                                      const std::function<int32_t(int32_t, int32_t)>& ABorner);

// A long work shows its hourglass only once half a second has passed since it began.
inline constexpr int64_t kDelaiSablierMs = 500;
inline bool SablierAttendu(int64_t ADebutMs, int64_t AMaintenantMs) {
  return AMaintenantMs - ADebutMs >= kDelaiSablierMs;
}
// The hourglass's square, centred on the grid's client area: a quarter of its smaller side, at
// most ATailleMax each way from the centre.
TRect RectSablier(const TRect& AGrille, int32_t ATailleMax);
