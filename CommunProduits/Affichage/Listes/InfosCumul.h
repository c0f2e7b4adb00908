#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/TypesListe.h"

// The cumul (tree) information of a list row: its level, whether it is deployed, how it is drawn
// and what it allows.
struct TypeInfoCumul {
  bool FEstDeploye = false;
  int32_t FLevel = 0;
  int32_t FLevelMax = 0;
  TypeCelluleCumul FCelluleCumul = ccNonDefinie;
  String Texte;
  TypeDessinCumul DessinCumul = dcLigne;
  TypeOptionsCumul OptionsCumul;
  int32_t CustomColIndex = 0;  // -1: none
  int32_t CustomIndentNegatif = 0;
  int32_t CustomLastLevelOrRepetitionIndent = 0;
  TypeGestionFlecheSansFils GestionFlecheSansFils = gfssInvisible;
  bool Initialized = false;
  std::vector<TypeBoutonCumul> BoutonsCumul;
  bool AvecCouleurs = false;
  uint32_t NumeroArticle = 0;

  // Deployable, no custom column, coloured, no buttons; a level 0 under a maximum above 0 is
  // level 1 of at least 2.
  static TypeInfoCumul CreateLevel(bool AEstDeploye, int32_t ALevel, int32_t ALevelMax,
                                   TypeDessinCumul ADessinCumul);
  // Level 1 of 2.
  static TypeInfoCumul CreateLigneSeule(bool AEstDeploye, TypeDessinCumul ADessinCumul);
  void DeclarerTypeCellule(TypeCelluleCumul ATypeCelluleCumul) {
    FCelluleCumul = ATypeCelluleCumul;
  }
  bool EstDeployable() const;
};

// The deploy arrow of a cumul line in a cell. Colours are list colour numbers (1 to 38); with
// Bleue both are the theme's blue.
struct TypeFlecheCumul {
  bool Visible = false;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Taille = 0;
  int32_t Direction = 0;  // kDirectionDroite or kDirectionBas
  int32_t CouleurStylo = 0;
  int32_t CouleurPinceau = 0;
  bool Bleue = false;
  // From the cell's left edge to where the buttons start.
  TRect Rect;
};

// Where a cumul line's text may start: after its arrow and, when it has any, its buttons.
inline int32_t FinFlecheEtBoutons(const TypeFlecheCumul& AFleche, bool AAvecBoutons,
                                  const TRect& ACouverture) {
  return AAvecBoutons ? std::max(AFleche.Rect.Right, ACouverture.Right) : AFleche.Rect.Right;
}

// The caption of a cumul-level button: the level glyph then the level.
String LibelleNiveauCumul(int32_t ANiveau);
