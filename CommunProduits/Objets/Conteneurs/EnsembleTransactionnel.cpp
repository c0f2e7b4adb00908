#include "CommunProduits/Objets/Conteneurs/EnsembleTransactionnel.h"

bool TEnsemble_Transactionnel::Rechercher(uint32_t AValeur, int32_t& APosition) const {
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  const uint32_t* valeurs = Donnees();
  while (lo <= hi) {
    const int32_t milieu = (lo + hi) / 2;
    if (valeurs[milieu] < AValeur) {
      lo = milieu + 1;
    } else if (valeurs[milieu] > AValeur) {
      hi = milieu - 1;
    } else {
      APosition = milieu;
      return true;
    }
  }
  APosition = lo;
  return false;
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
