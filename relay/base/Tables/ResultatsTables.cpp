/*
 * Gives index results a detail text that travels after the base class's fields and appears in
 * messages only in debug mode. It also declares the class information of the table results, the
 * two collections of operation results included.
 */
#include "relay/base/Tables/ResultatsTables.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "relay/base/Tables/ResultatOperationTableau.h"

void TResultatBaseInfosIndex::Serialiser(IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  TResultatBaseOperationTable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireChaine(FDetail);
}

void TResultatBaseInfosIndex::Deserialiser(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  TResultatBaseOperationTable::Deserialiser(AFormateur, AFormat);
  // Read after the base class's part, where Serialiser puts it.
  FDetail = AFormateur.LireChaine();
}

String TResultatBaseInfosIndex::MessageAvecDetail(StringView AMessage) {
  String message(AMessage);
  if (FDetail.empty() || !OptionsLibrairies().debug) return message;
  return message +
         Format(u": %s (%s)", {FDetail, GetTable() ? GetTable()->GetNomDonnee() : String(u"???")});
}

void EnregistrerResultatsTables() {
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatBaseArticleInexistant>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatBaseInfosIndex>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatBaseCreationImpossible>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatBaseModificationImpossible>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatBaseSuppressionImpossible>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatBaseArticleParDefaut>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatOperationTableau>();
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultatOperationTableauAvecIndices>();
}
