#include "CommunProduits/Affichage/Listes/CouleursCellules.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"

TCouleursCellules CouleursCellules(const TJeuxCouleurs& AJeu, bool ASombre) {
  const auto gris = [ASombre](size_t AK) { return PaletteNeutre[ASombre ? 8 - AK : AK]; };
  const TColor claire = AJeu.CouleurClaire, moyen = AJeu.CouleurMoyen;
  const TColor foncee = AJeu.CouleurFoncee;
  TCouleursCellules c;
  // The neutral greys are not symmetric: the dark theme's shades are chosen, not mirrored.
  c.FondGrise = ASombre ? PaletteNeutre[8] : PaletteNeutre[3];
  c.PoliceGrise = ASombre ? PaletteNeutre[5] : PaletteNeutre[6];
  // Alternate rows a little lighter, so that a long total column still reads as rows.
  const auto total = [](TColor AFond) {
    return std::array<TColor, 4>{AFond, AFond, EclaircirCouleur(AFond, 8),
                                 GetCouleurTexteContrastee(AFond)};
  };
  c.Total = {total(foncee), total(claire), total(moyen)};
  // Outer levels darker; the deepest ones fade to the neutral greys.
  c.Cumul = {claire, moyen, claire, gris(2), gris(1), foncee, moyen, claire, gris(2), gris(1)};
  // The system colours, which follow the theme, as the grid's own titles.
  c.FondTitre = clBtnFace;
  c.PoliceTitre = clWindowText;
  c.TraitTitre = PaletteNeutre[5];
  // Across the deactivated background of the theme.
  c.Trait = ASombre ? PaletteNeutre[7] : PaletteNeutre[4];
  return c;
}

size_t IndexCouleurCumul(int32_t ANiveau, int32_t ANiveauMax) {
  if (ANiveauMax <= 2) return 0;
  if (ANiveauMax < 6) return static_cast<size_t>(std::clamp(ANiveau, 1, 4));
  return static_cast<size_t>(4 + std::clamp(ANiveau, 1, 5));
}
