/*
 * Converts a family relation between its stored form, which points to other records by Ident, and
 * its in-memory form, which points to them by article number. Both directions choose the element's
 * table through TableElement and then resolve the family and the sub-family in their own tables.
 * The look-ups share AErreur and nothing tests it between them, so an error noted by one does not
 * by itself keep the next from running.
 */
#include "relay/utilisateurs/NetFamillesBU.h"

TXiClientServeur_* TNetRelationFamilleBU::TableElement(TypeGenreFamilleBU AGenre) const {
  switch (AGenre) {
    case GFBU_Utilisateur:
      return BaseUTI().Utilisateur;
    case GFBU_GroupeUtilisateurs:
      return BaseUTI().GroupeUtilisateurs;
  }
  // Reached for a kind other than user or group; both conversions test for null before they
  // dereference the result.
  return nullptr;
}

void TNetRelationFamilleBU::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                               const TypeNetRelationFamilleBU& ANet,
                                               TypeRelationFamilleBU& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.GenreElement = ANet.GenreElement;
  TXiClientServeur_* table = TableElement(ANet.GenreElement);
  // Set before the test, so that a kind without a table leaves 0 and not what AContenu held
  // before.
  AContenu.NumeroElement = 0;
  if (table)
    AContenu.NumeroElement = NumeroDeIdent(*table, ANet.IdentElement, AErreur);
  else
    ErreurGenreSansTable(AErreur, u"FamilleBU", true);
  AContenu.NumeroFamille = NumeroDeIdent(*BaseUTI().FamilleBU, ANet.IdentFamille, AErreur);
  AContenu.NumeroSousFamille =
      NumeroDeIdent(*BaseUTI().SousFamilleBU, ANet.IdentSousFamille, AErreur);
}

void TNetRelationFamilleBU::ConvertirVersNet(IPtr<IResultat>& AErreur,
                                             const TypeRelationFamilleBU& AContenu,
                                             TypeNetRelationFamilleBU& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.GenreElement = AContenu.GenreElement;
  TXiClientServeur_* table = TableElement(AContenu.GenreElement);
  // Same rule as on reading: without a table the element is stored as 0, while GenreElement keeps
  // its value.
  ANet.IdentElement = 0;
  if (table)
    ANet.IdentElement = IdentDeNumero(*table, AContenu.NumeroElement, AErreur);
  else
    ErreurGenreSansTable(AErreur, u"FamilleBU", false);
  ANet.IdentFamille = IdentDeNumero(*BaseUTI().FamilleBU, AContenu.NumeroFamille, AErreur);
  ANet.IdentSousFamille =
      IdentDeNumero(*BaseUTI().SousFamilleBU, AContenu.NumeroSousFamille, AErreur);
}
