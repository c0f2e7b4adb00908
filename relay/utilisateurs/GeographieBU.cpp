/*
 * Builds the country, region and city tables, each with its unique views and an empty target list.
 */
#include "relay/utilisateurs/GeographieBU.h"

const TypeDescriptionTableUTI& TXiPaysBU_Base::DescriptionTable() {
  // Two separate unique views: a new country must differ from the others in both fields.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"Nom"}, true), VueUTI({u"Nationalite"}, true)}, {}};
  return description;
}
TXiPaysBU_Base::TXiPaysBU_Base() : TXiTableUTI(DescriptionTable(), {}) {}

const TypeDescriptionTableUTI& TXiRegionBU_Base::DescriptionTable() {
  static const TypeDescriptionTableUTI description{{VueUTI({u"Nom"}, true)}, {}};
  return description;
}
TXiRegionBU_Base::TXiRegionBU_Base() : TXiTableUTI(DescriptionTable(), {}) {}

// Nom alone is the key and the record holds no region or country, so same-named cities share one
// article.
const TypeDescriptionTableUTI& TXiVilleBU_Base::DescriptionTable() {
  static const TypeDescriptionTableUTI description{{VueUTI({u"Nom"}, true)}, {}};
  return description;
}
TXiVilleBU_Base::TXiVilleBU_Base() : TXiTableUTI(DescriptionTable(), {}) {}
