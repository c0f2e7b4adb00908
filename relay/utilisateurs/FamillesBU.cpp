/*
 * Describes and builds the three tables that sort users and groups into families. Each description
 * names its targets by their position in the list its constructor passes on. Sub-families need the
 * families table and relations need both, so the tables are built in that order.
 */
#include "relay/utilisateurs/FamillesBU.h"

const TypeDescriptionTableUTI& TXiFamilleBU_Base::DescriptionTable() {
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"GUID"}, true), VueUTI({u"Nom"}, true)}, {}};
  return description;
}

TXiFamilleBU_Base::TXiFamilleBU_Base() : TXiTableUTI(DescriptionTable(), {}) {}

const TypeDescriptionTableUTI& TXiSousFamilleBU_Base::DescriptionTable() {
  // Target: the families.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"NumeroFamille", u"Nom"}, true), VueUTI({u"GUID"}, true)},
      {ReferenceUTI(u"NumeroFamille", 0)}};
  return description;
}

TXiSousFamilleBU_Base::TXiSousFamilleBU_Base(TXiFamilleBU* AFamilles)
    : TXiTableUTI(DescriptionTable(), {AFamilles}) {}

// The unique view spans all four fields: user 12 may be in sub-families 4 and 5 of family 1, but
// not twice in 4.
const TypeDescriptionTableUTI& TXiRelationFamilleBU_Base::DescriptionTable() {
  // Targets: families, (groups), sub-families, (users); the element after its kind.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"GenreElement", u"NumeroElement", u"NumeroFamille", u"NumeroSousFamille"}, true),
       VueUTI({u"NumeroFamille", u"GenreElement"}, false), VueUTI({u"NumeroSousFamille"}, false)},
      {ReferenceUTI(u"NumeroFamille", 0), ReferenceUTI(u"NumeroSousFamille", 2),
       ReferenceParGenreUTI(u"NumeroElement", u"GenreElement", false,
                            {GFBU_Utilisateur, GFBU_GroupeUtilisateurs})}};
  return description;
}

// Sub-families sit at position 2 because the groups take position 1; reordering this list would
// point NumeroSousFamille at another table.
TXiRelationFamilleBU_Base::TXiRelationFamilleBU_Base(TXiFamilleBU* AFamilles,
                                                     TXiGroupeUtilisateurs* AGroupes,
                                                     TXiSousFamilleBU* ASousFamilles,
                                                     TXiUtilisateur* AUtilisateurs)
    : TXiTableUTI(DescriptionTable(), {AFamilles, AGroupes, ASousFamilles, AUtilisateurs}) {}
