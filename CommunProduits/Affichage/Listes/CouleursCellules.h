#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"

// The colours of shaded, total, cumul and title cells, from a list's colour set and the theme.
struct TCouleursCellules {
  TColor FondGrise = clNone;
  TColor PoliceGrise = clNone;
  // For each total style: background, background on alternate 1 rows, on alternate 2 rows, font.
  std::array<std::array<TColor, 4>, 3> Total{};
  // One for lists of at most 2 levels, four for 3 to 5 levels, five for 6 levels or more.
  std::array<TColor, 10> Cumul{};
  TColor FondTitre = clNone;
  TColor PoliceTitre = clNone;
  TColor TraitTitre = clNone;
  TColor Trait = clNone;
  friend bool operator==(const TCouleursCellules&, const TCouleursCellules&) = default;
};

TCouleursCellules CouleursCellules(const TJeuxCouleurs& AJeu, bool ASombre);

// A group level above the deepest one, or any level of a list without maximum.
inline bool EstNiveauCumul(int32_t ANiveau, int32_t ANiveauMax) {
  return ANiveauMax - ANiveau > 0 || ANiveauMax <= 0;
}

// Which of the ten cumul colours a group level takes among ANiveauMax levels.
size_t IndexCouleurCumul(int32_t ANiveau, int32_t ANiveauMax);
