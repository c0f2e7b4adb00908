#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/TypesListe.h"
#include "CommunProduits/Objets/Conteneurs/ComparerObjetsParRefs.h"

// A cell of a selection list: (column, rank). Kept in the program's lists, whose default order
// compares the record's 8 bytes as an unsigned byte string, not its values: (256, 0) sorts below
// (1, 0).
struct TypeCoordListeSelec {
  int32_t Colonne = 0;
  int32_t Rang = 0;

  static constexpr TypeCoordListeSelec Create(int32_t AColonne, int32_t ARang) {
    return {AColonne, ARang};
  }
  friend constexpr bool operator==(const TypeCoordListeSelec&,
                                   const TypeCoordListeSelec&) = default;
};

// The order the program's lists of coordinates keep track of.
TypeComparateur<TypeCoordListeSelec> ComparateurCoordListeSelec();

// How a line or cell of a cumul (a group line with levels) of a selection list is shown.
struct TypeOptionsAffichageCumul {
  bool FEstSelectionnable = false;
  bool FEstUnCumul = false;
  TypeDessinCumul FGenreCumul = dcLigne;
  bool FEstDeploye = false;
  int32_t FNiveau = 0;
  int32_t FNiveauMax = 0;
  int32_t FCustomIndentNegatif = 0;
  bool FAvecCouleurs = true;
  int32_t FCustomColIndex = -1;  // -1: the default column
  bool FPropagerCoche = false;
  bool FEstCheckCumul = false;
  std::vector<TypeBoutonCumul> FBoutonsCumul;

  // Everything cleared, then level colours on and no custom column.
  void Initialiser();
  // A cumul line with its own check box that propagates to its children; not selectable.
  void InitCumulLigne(bool AEstDeploye, bool APersonnaliser, int32_t ANiveau, int32_t ANiveauMax);
};
