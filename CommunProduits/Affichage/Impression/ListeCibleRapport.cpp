/*
 * Stores targets in an array indexed directly by their kind.
 */
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"

void TListeCibleRapport::AjouterCible(TPossede<TCibleRapport> ACible, TypeCibleRapport ATypeCible) {
  // Emptied before the move, so the old target is released before the new one takes its slot.
  FListe[ATypeCible].Vider();
  FListe[ATypeCible] = std::move(ACible);
}

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport ATypeCible) const {
  if (ATypeCible == impCibleAucune) return nullptr;
  return FListe[ATypeCible].get();
}

void TListeCibleRapport::Vider() {
  for (TPossede<TCibleRapport>& cible : FListe) cible.Vider();
}
