#pragma once

#include <cstdint>
#include <functional>

#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"

class TKzScrollBar;
class TVeskListe;
struct TListQovDrawInfo;

// One axis of the list as its scroll bar sees it: columns (rows) 0..Nombre-1, the first Fixes of
// them fixed, Premier the first visible scrollable one, Limite the right (bottom) limit of the
// scrolling area and Trait the line width between two of them. A size of 0 is a hidden one.
struct TypeAxeDefilement {
  int32_t Fixes = 0;
  int32_t Premier = 0;
  int32_t Nombre = 0;
  int32_t Limite = 0;
  int32_t Trait = 0;
  std::function<int32_t(int32_t)> Taille;
  // When not negative, the size of every item from Fixes on: extents and positions then cost
  // nothing, whatever the count.
  int32_t TailleUniforme = -1;

  // Its size plus the line, 0 for a hidden one.
  int32_t Pas(int32_t AIndex) const {
    const int32_t taille = Taille(AIndex);
    return taille == 0 ? 0 : taille + Trait;
  }
};

// The bar's range as the mapping reads it.
struct TypeBarreDefilement {
  int32_t Max = 0;
  int32_t PageSize = 0;
  // The total extent of the axis (GetEtendue).
  int32_t Etendue = 0;
};

// What a scroll request does: the bar's new position, and the column (row) to show first, -1 when
// the grid is not moved.
struct TypeDefilement {
  int32_t Position = 0;
  int32_t Cible = -1;
};

// Turns a scroll code into whole columns (rows): the grid always starts on a whole cell.
TypeDefilement CalculerDefilement(const TypeAxeDefilement& AAxe, const TypeBarreDefilement& ABarre,
                                  TScrollCode ACode, int32_t AScrollPos);
// The first visible column (row) once ADefilement is applied: a target outside the scrollable
// ones leaves it.
int32_t PremierApresDefilement(const TypeAxeDefilement& AAxe, const TypeDefilement& ADefilement);

// Columns: every scrollable one with the line between two, hidden ones bringing their line;
// 0 when no scrollable column shows (AAucuneDefilante).
int32_t EtendueColonnes(const TypeAxeDefilement& AAxe, bool AAucuneDefilante);
// Rows: only the shown ones, each with its line but the grid's last row.
int32_t EtendueLignes(const TypeAxeDefilement& AAxe);
// The thumb's position at the first visible column: hidden ones bring their line.
int32_t PositionColonnes(const TypeAxeDefilement& AAxe);
// The thumb's position at the first visible row: hidden ones bring nothing.
int32_t PositionLignes(const TypeAxeDefilement& AAxe);
// The bar's page: the visible length within [1, the range]; the range at least 1.
int32_t PageAscenseur(int32_t AEtendue, int32_t AVisible);

// The grid's columns (rows) as of ADrawInfo.
TypeAxeDefilement AxeColonnes(const TVeskListe& AGrille, const TListQovDrawInfo& ADrawInfo);
TypeAxeDefilement AxeLignes(const TVeskListe& AGrille, const TListQovDrawInfo& ADrawInfo);

// The grid's share of one bar (AKind: columns or rows). The horizontal bar reads the grid's stored
// layout; the vertical one its stored limit but the line width of a layout computed afresh.
TypeAxeDefilement AxeGrille(TVeskListe& AGrille, TScrollBarKind AKind);
// GetEtendue: the scrollable extent with ADrawInfo's line width.
int32_t EtendueGrille(const TVeskListe& AGrille, TScrollBarKind AKind,
                      const TListQovDrawInfo& ADrawInfo);
// OnScroll of a list's bar: the type-ahead search ends, then the grid moves to whole columns
// (rows) and AScrollPos follows; nothing moves while a cell is edited in place.
void DefilerGrille(TVeskListe& AGrille, TScrollBarKind AKind, const TKzScrollBar& ABarre,
                   TScrollCode ACode, int32_t& AScrollPos);
// AjusterAscenseur: enabled only when the content is longer than the page; a disabled bar keeps
// its range.
void AjusterAscenseur(TKzScrollBar& ABarre, int32_t AMax, int32_t APage);
// MettreAJourBornes without the bring-back: the range and page from ADrawInfo and the visible
// length.
void BornesAscenseur(TKzScrollBar& ABarre, const TVeskListe& AGrille, TScrollBarKind AKind,
                     const TListQovDrawInfo& ADrawInfo, int32_t AVisible);
// MettreAJourPosition: the thumb at the grid's first visible column (row), without event; nothing
// for a single column or none scrollable shown.
void PositionnerAscenseur(TKzScrollBar& ABarre, const TVeskListe& AGrille, TScrollBarKind AKind);
