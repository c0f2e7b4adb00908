/*
 * Carries a reference between articles through a stream as a persistent Ident, because article
 * numbers are slots valid in one copy of the database only.
 */
#include "relay/base/Tables/SerialisateursArticles.h"

void TSerialisateurNumeroArticle::Serialiser(TConteneurParametre& AConteneur,
                                             IFormatter& AFormateur, TypeClasseFormatSerialisation,
                                             bool) {
  const uint32_t numero = *static_cast<const uint32_t*>(AConteneur.AdresseValeur());
  AFormateur.EcrireNaturel32(FTable->IdentParNumeroArticleExistant(numero));
}

// An Ident that finds no article raises before the assignment, so the container keeps the value it
// held.
void TSerialisateurNumeroArticle::Deserialiser(TConteneurParametre& AConteneur,
                                               IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation, bool) {
  *static_cast<uint32_t*>(AConteneur.AdresseValeur()) =
      FTable->NumeroArticleParIdentExistant(AFormateur.LireNaturel32());
}
