#include "CommunProduits/Serialisation/Descriptions/ConteneurParametre.h"

void TConteneurParametre::CouplerAvec(TConteneurParametre* AConteneur) {
  FConteneursCouples.push_back(AConteneur);
  FCouple = true;
  AConteneur->FCouple = true;
}

TConteneurParametreValeur::TConteneurParametreValeur(StringView ANom,
                                                     const TOperationsValeur& AOperations)
    : TConteneurParametre(ANom, nullptr), FOperations(AOperations) {
  const bool interne = AOperations.Taille <= kTailleInterne && AOperations.Alignement <= 16;
  void* valeur = interne
                     ? static_cast<void*>(FInterne)
                     : ::operator new(AOperations.Taille, std::align_val_t(AOperations.Alignement));
  try {
    FOperations.Construire(valeur);
  } catch (...) {
    if (!interne) ::operator delete(valeur, std::align_val_t(FOperations.Alignement));
    throw;
  }
  SetValeurPropre(valeur);
}

TConteneurParametreValeur::~TConteneurParametreValeur() {
  FOperations.Detruire(ValeurPropre());
  if (ValeurPropre() != FInterne)
    ::operator delete(ValeurPropre(), std::align_val_t(FOperations.Alignement));
}
