#pragma once

#include <cstdint>
#include <vector>

// The per-column widths or per-row heights of a grid: element 0 holds the count N, elements
// 1..N the sizes of items 0..N-1; an empty block means every item has the default. Raise
// EInvalidListOperation and leave the block unchanged when the change is out of range.
using TEtendues = std::vector<int32_t>;

// The most items a block may hold.
inline constexpr int32_t kEtenduesMax = 134217725;

// Inserts AAmount items at AIndex (removes them when negative); the new tail from AIndex on takes
// ADefault.
void ModifierExtents(TEtendues& AExtents, int32_t AIndex, int32_t AAmount, int32_t ADefault);
// Grows the block to ANewCount with the default, or cuts its tail.
void MettreAJourExtents(TEtendues& AExtents, int32_t ANewCount, int32_t ADefault);
// Moves one item, shifting those in between; nothing on an empty block.
void DeplacerExtent(TEtendues& AExtents, int32_t AFrom, int32_t ATo);
// The count the block holds, 0 when empty.
inline int32_t NombreExtents(const TEtendues& AExtents) {
  return AExtents.empty() ? 0 : AExtents[0];
}
