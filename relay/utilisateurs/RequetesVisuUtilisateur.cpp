/*
 * Gives the texts of a user's address, civility and name from an article number. The address lines
 * and postal code are deciphered on each call; town, region and country are found by following the
 * number kept in the user's article to another table. A missing article at either step gives an
 * empty text.
 */
#include "relay/utilisateurs/RequetesVisuUtilisateur.h"

#include "relay/utilisateurs/NomPersonne.h"

namespace {

// Works for any table whose articles have a Nom. The null test covers a user whose town, region or
// country number leads to no article.
template <class TTable>
String NomArticle(const TTable* ATable, uint32_t ANumero) {
  const auto* contenu = ATable->Contenu(ANumero);
  return contenu ? contenu->Nom : String();
}

}  // namespace

// The member pointer selects the ciphered field, so the five callers share one null test and one
// deciphering.
String TRequetesVisuUtilisateur::Dechiffree(uint32_t ANumero,
                                            TypeChaineChiffree TypeUtilisateur::*AChamp) const {
  const TypeUtilisateur* utilisateur = FUtilisateurs->Contenu(ANumero);
  return utilisateur ? DechiffrerChaine(utilisateur->*AChamp) : String();
}

String TRequetesVisuUtilisateur::Adresse1(uint32_t ANumero) {
  return Dechiffree(ANumero, &TypeUtilisateur::Adresse1);
}
String TRequetesVisuUtilisateur::Adresse2(uint32_t ANumero) {
  return Dechiffree(ANumero, &TypeUtilisateur::Adresse2);
}
String TRequetesVisuUtilisateur::Adresse3(uint32_t ANumero) {
  return Dechiffree(ANumero, &TypeUtilisateur::Adresse3);
}
String TRequetesVisuUtilisateur::Adresse4(uint32_t ANumero) {
  return Dechiffree(ANumero, &TypeUtilisateur::Adresse4);
}
String TRequetesVisuUtilisateur::CodePostal(uint32_t ANumero) {
  return Dechiffree(ANumero, &TypeUtilisateur::CodePostal);
}

String TRequetesVisuUtilisateur::Ville(uint32_t ANumero) {
  const TypeUtilisateur* utilisateur = FUtilisateurs->Contenu(ANumero);
  return utilisateur ? NomArticle(FVilles, utilisateur->NumeroVille) : String();
}
String TRequetesVisuUtilisateur::Region(uint32_t ANumero) {
  const TypeUtilisateur* utilisateur = FUtilisateurs->Contenu(ANumero);
  return utilisateur ? NomArticle(FRegions, utilisateur->NumeroRegion) : String();
}
String TRequetesVisuUtilisateur::Pays(uint32_t ANumero) {
  const TypeUtilisateur* utilisateur = FUtilisateurs->Contenu(ANumero);
  return utilisateur ? NomArticle(FPays, utilisateur->NumeroPays) : String();
}

String TRequetesVisuUtilisateur::Civilite(uint32_t ANumero) {
  const TypeUtilisateur* utilisateur = FUtilisateurs->Contenu(ANumero);
  // Kept in clear in the article, unlike the address lines, so it is copied without deciphering.
  return utilisateur ? utilisateur->Civilite : String();
}

String TRequetesVisuUtilisateur::NomFormate(uint32_t ANumero, uint8_t AStyle) {
  const TypeUtilisateur* utilisateur = FUtilisateurs->Contenu(ANumero);
  if (!utilisateur) return {};
  // The formatter takes a list of first names; a user has one field for them, passed as a list of
  // one.
  const String prenoms[] = {utilisateur->Prenom};
  return FormaterNomPersonne(utilisateur->Nom, prenoms, u"", utilisateur->Civilite, AStyle);
}
