/*
 * Describes the policy table's single view and searches it by kind of person. The search gives an
 * article number, from which the second lookup reads the whole record.
 */
#include "relay/utilisateurs/PolitiquesSecurite.h"

const TypeDescriptionTableUTI& TXiPolitiqueSecurite_Base::DescriptionTable() {
  static const TypeDescriptionTableUTI description{{VueUTI({u"GenreIndividuAuthentifiable"}, true)},
                                                   {}};
  return description;
}

TXiPolitiqueSecurite_Base::TXiPolitiqueSecurite_Base() : TXiTableUTI(DescriptionTable(), {}) {}

uint32_t TXiPolitiqueSecurite::NumeroPolitique(TypeGenreIndividuAuthentifiable AGenre) {
  TypePolitiqueSecurite cle;
  // Only the field that view 0 is built on needs a value; the rest of the key keeps its defaults.
  cle.GenreIndividuAuthentifiable = AGenre;
  return Chercher(0, cle);
}

TypePolitiqueSecurite TXiPolitiqueSecurite::GetPolitique(TypeGenreIndividuAuthentifiable AGenre) {
  const uint32_t numero = NumeroPolitique(AGenre);
  TypePolitiqueSecurite politique;
  if (!LireArticle(numero, politique)) throw EExceptionArticleInexistant(this, numero);
  return politique;
}
