/*
 * Supplies the comparator for selection coordinates and the resets that bring a cumul's display
 * options to a known state.
 */
#include "CommunProduits/Affichage/Listes/TypesListeSelec.h"

#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

TypeComparateur<TypeCoordListeSelec> ComparateurCoordListeSelec() {
  return TypeListe<TypeCoordListeSelec>::Comparateur;
}

void TypeOptionsAffichageCumul::Initialiser() { *this = TypeOptionsAffichageCumul(); }

void TypeOptionsAffichageCumul::InitCumulLigne(bool AEstDeploye, bool APersonnaliser,
                                               int32_t ANiveau, int32_t ANiveauMax) {
  // Clears first, so buttons, a custom column or a selectable flag from an earlier use do not
  // survive.
  Initialiser();
  FEstUnCumul = true;
  FGenreCumul = APersonnaliser ? dcLigneCustom : dcLigne;
  FNiveau = ANiveau;
  FNiveauMax = ANiveauMax;
  FEstDeploye = AEstDeploye;
  FPropagerCoche = true;
  FEstCheckCumul = true;
}
