#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"

#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

namespace {

void InitialiserConteneurs() {
  TypeListe<String>::SetComparateur(&ComparerChainesConteneurs);
  TypeEnsemble<String>::SetComparateur(&ComparerChainesConteneurs);
}

}  // namespace

const TModule ModuleConteneurs{"Conteneurs", &InitialiserConteneurs, nullptr};

int ComparerChainesConteneurs(const String& A, const String& B) {
  if (&A == &B) return 0;
  int resultat = 0;
  ComparerChaines(A, B, resultat);
  return resultat < 0 ? -1 : (resultat > 0 ? 1 : 0);
}
