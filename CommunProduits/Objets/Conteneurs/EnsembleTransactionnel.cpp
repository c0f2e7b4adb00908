#include "CommunProduits/Objets/Conteneurs/EnsembleTransactionnel.h"

#include "CommunProduits/Objets/Conteneurs/Dichotomie.h"

bool TEnsemble_Transactionnel::Rechercher(uint32_t AValeur, int32_t& APosition) const {
  const uint32_t* valeurs = Donnees();
  return ChercherParDichotomie(
      0, Count() - 1, [&](int32_t AIndice) { return valeurs[AIndice] <=> AValeur; }, APosition);
}

bool TEnsemble_Transactionnel::Ajouter(uint32_t AValeur) {
  int32_t position;
  if (Rechercher(AValeur, position)) return false;
  Insert(position, AValeur);
  return true;
}

bool TEnsemble_Transactionnel::Retirer(uint32_t AValeur) {
  if (Count() == 0) return false;
  int32_t position;
  if (!Rechercher(AValeur, position)) return false;
  Delete(position);
  return true;
}
