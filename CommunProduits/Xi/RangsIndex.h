#pragma once

#include <cstdint>

class TIndexComparaison_;

// A sorted view's positions for code that cannot see the view's class (the display layer, whose
// component operations share enumerator names with the tables' rollback journal). Positions count
// from 1; a position outside the view gives 0.
uint32_t NumeroAuRangIndex(TIndexComparaison_& AIndex, int32_t ARang);
int32_t NombreIndex(TIndexComparaison_& AIndex);
// The position of an article in the view; 0 when the view does not hold it.
int32_t RangIndexDuNumero(TIndexComparaison_& AIndex, uint32_t ANumero);
