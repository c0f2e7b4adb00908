/*
 * Describes the tables of known connection sources and of outside identifiers, both attached to
 * users by article number. The identifier table installs its own comparison on one field before
 * the generic table builds the views, so sorting, uniqueness and lookups in them follow it.
 */
#include "relay/utilisateurs/SourcesIdentification.h"

#include "CommunProduits/Objets/TypeInfo/Comparateurs.h"
#include "CommunProduits/Serialisation/Champs/InfosChamps.h"

namespace {

// Returns an ordering, not just equality, because the views are sorted with it. "Élodie" and
// "elodie" compare equal, so they cannot both exist for one source.
int ComparerIdentifiants(const void* A, const void* B) {
  return ComparerOffusques(static_cast<const TypeLoginOffusque*>(A)->ValeurOffusquee,
                           static_cast<const TypeLoginOffusque*>(B)->ValeurOffusquee,
                           TCompareOptions{coIgnoreCase, coIgnoreNonSpace});
}

}  // namespace

const TypeDescriptionTableUTI& TXiSourceConnexionConnue_Base::DescriptionTable() {
  // Target: the users.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"NumeroUtilisateur", u"Genre", u"IdentifiantSysteme"}, true),
       VueUTI({u"NumeroUtilisateur", u"Genre", u"LibelleSysteme", u"LibelleSaisi"}, true)},
      {ReferenceUTI(u"NumeroUtilisateur", 0)}};
  return description;
}

TXiSourceConnexionConnue_Base::TXiSourceConnexionConnue_Base(TXiUtilisateur* AUtilisateurs)
    : TXiTableUTI(DescriptionTable(), {AUtilisateurs}) {}

// The first view gives an identifier of a source to one user at most; the second gives a user one
// identifier at most per source.
const TypeDescriptionTableUTI& TXiIdSourceIdentifiant_Base::DescriptionTable() {
  // Target: the users.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"SourceIdentifiant", u"Identifiant"}, true),
       VueUTI({u"NumeroUtilisateur", u"SourceIdentifiant"}, true)},
      {ReferenceUTI(u"NumeroUtilisateur", 0)}};
  return description;
}

TXiIdSourceIdentifiant_Base::TXiIdSourceIdentifiant_Base(TXiUtilisateur* AUtilisateurs)
    : TXiTableUTI(DescriptionTable(), {AUtilisateurs}) {}

void TXiIdSourceIdentifiant_Base::PreparerChamps() {
  // ApresConstruction calls this before it creates the views, whose comparers are built from these
  // field descriptions.
  const TInfoChamp* champ = InfosChamps()->GetInfoChamp(u"Identifiant");
  const_cast<TInfoChamp*>(champ)->SetComparateur(
      CreerReference<IComparateurNonType, TComparateurNonTypeFoncComparaison>(
          &ComparerIdentifiants));
}

uint32_t TXiIdSourceIdentifiant::NumeroIdSource(uint32_t ANumeroUtilisateur,
                                                TypeSrcIdentifiant ASource) {
  TypeIdSourceIdentifiant cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  cle.SourceIdentifiant = ASource;
  // View 1 is user then source; Identifiant is not part of it and can stay empty in the key.
  return Chercher(1, cle);
}
