/*
 * Answers both metric queries by a linear search of one constant table, the plain query passing
 * through the per-dpi one at 96.
 */
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

#include <utility>

#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"

namespace {

// One row per metric the program reads.
constexpr std::pair<int, int> kMetriques96[] = {
    {SM_CXVSCROLL, 17},    {SM_CYVSCROLL, 17},   {SM_CXHSCROLL, 17}, {SM_CYHSCROLL, 17},
    {SM_CXDOUBLECLK, 4},   {SM_CYDOUBLECLK, 4},  {SM_CXDRAG, 4},     {SM_CYDRAG, 4},
    {SM_CXMENUCHECK, 16},  {SM_CYMENUCHECK, 16}, {SM_CXCURSOR, 32},  {SM_CYCURSOR, 32},
    {SM_CXMINIMIZED, 160}, {SM_CYMENU, 20},      {SM_CXBORDER, 1},   {SM_CXEDGE, 2},
};

}  // namespace

int GetSystemMetricsForDpi(int AIndex, int ADpi) {
  // At 144 dpi the 17 of SM_CXVSCROLL gives 25.5, which MulDiv rounds away from zero to 26.
  for (const auto& [index, valeur] : kMetriques96)
    if (index == AIndex) return MulDiv(valeur, ADpi, USER_DEFAULT_SCREEN_DPI);
  return 0;
}

int GetSystemMetrics(int AIndex) { return GetSystemMetricsForDpi(AIndex, USER_DEFAULT_SCREEN_DPI); }
