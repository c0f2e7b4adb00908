/*
 * Counts skeleton elements by kind in one linear pass, leaving the choice of kinds to GenreRetenu.
 */
#include "relay/base/Fichier/SqueletteNetFichier.h"

#include <algorithm>

int32_t TSqueletteNetFichier::GetNombreElements(TypeGenresElementSquelette AGenres) const {
  return static_cast<int32_t>(
      std::count_if(FElementsSquelette.begin(), FElementsSquelette.end(),
                    [&](const auto& AElement) { return GenreRetenu(AGenres, AElement->Genre); }));
}
