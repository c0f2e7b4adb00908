/*
 * Describes the assignment tables and the data servers' own users, and answers who administers a
 * server. Each description lists a table's views and its references to other tables, and the
 * constructor hands over the tables those references point to. LireAffectation goes through the
 * unique server-and-user view, and EstAdministrateurServeur builds on it to reach the group and
 * its rights.
 */
#include "relay/utilisateurs/AffectationsUtilisateurs.h"

namespace {

// Value 0 is the position of the server-and-user view in DescriptionTable; moving that view there
// means changing this enumerator.
enum : size_t { kVueServeurUtilisateur };

}  // namespace

// The number in each reference is a position in the table list given by the constructor: 0 groups,
// 1 data servers, 2 users. Both lists must change together, or a column would refer to the wrong
// table.
const TypeDescriptionTableUTI& TXiAffectationUtilisateur_Base::DescriptionTable() {
  // Targets: groups, data servers, users.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"NumeroServeurDonnees", u"NumeroUtilisateur"}, true),
       VueUTI({u"NumeroGroupeUtilisateurs"}, false), VueUTI({u"NumeroUtilisateur"}, false)},
      {ReferenceUTI(u"NumeroGroupeUtilisateurs", 0), ReferenceUTI(u"NumeroServeurDonnees", 1),
       ReferenceUTI(u"NumeroUtilisateur", 2)}};
  return description;
}

TXiAffectationUtilisateur_Base::TXiAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes,
                                                               TXiServeurDonnees* AServeursDonnees,
                                                               TXiUtilisateur* AUtilisateurs)
    : TXiTableUTI(DescriptionTable(), {AGroupes, AServeursDonnees, AUtilisateurs}),
      FGroupes(AGroupes),
      FServeursDonnees(AServeursDonnees),
      FUtilisateurs(AUtilisateurs) {}

void TXiAffectationUtilisateur::InitialiserContenu(TypeAffectationUtilisateur& AContenu) {
  TXiAffectationUtilisateur_Base::InitialiserContenu(AContenu);
  // Set after the inherited step so that the base initialisation cannot overwrite it.
  AContenu.Synchronise = true;
}

uint32_t TXiAffectationUtilisateur::LireAffectation(uint32_t ANumeroUtilisateur,
                                                    uint32_t ANumeroServeurDonnees,
                                                    TypeAffectationUtilisateur& AAffectation) {
  AAffectation.NumeroUtilisateur = ANumeroUtilisateur;
  AAffectation.NumeroServeurDonnees = ANumeroServeurDonnees;
  // The caller's record serves as the search key, hence the two numbers written first. With user 7
  // and server 3 unassigned, the result is 0 and the record keeps 7 and 3, its group number being
  // whatever the caller left there.
  const uint32_t numero = Chercher(kVueServeurUtilisateur, AAffectation, 2);
  if (numero != 0) LireArticle(numero, AAffectation);
  return numero;
}

bool TXiAffectationUtilisateur::EstAdministrateurServeur(uint32_t ANumeroUtilisateur,
                                                         uint32_t ANumeroServeurDonnees) {
  // User 0 is excluded because the supervisor number may itself be 0 when no supervisor was found
  // or created.
  if (Utilisateurs()->EstSuperviseur(ANumeroUtilisateur) && ANumeroUtilisateur != 0) return true;
  TypeAffectationUtilisateur affectation;
  if (LireAffectation(ANumeroUtilisateur, ANumeroServeurDonnees, affectation) == 0) return false;
  // A group number without content gives null, which counts as no administration right.
  const TypeGroupeUtilisateurs* groupe = Groupes()->Contenu(affectation.NumeroGroupeUtilisateurs);
  return groupe && groupe->Autorisations == GA_Admin;
}

// Same layout as the assignments on servers, with models at position 1 of the constructor's table
// list.
const TypeDescriptionTableUTI& TXiModeleAffectationUtilisateur_Base::DescriptionTable() {
  // Targets: groups, data-server models, users.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"NumeroModeleServeurDonnees", u"NumeroUtilisateur"}, true),
       VueUTI({u"NumeroGroupeUtilisateurs"}, false), VueUTI({u"NumeroUtilisateur"}, false)},
      {ReferenceUTI(u"NumeroGroupeUtilisateurs", 0), ReferenceUTI(u"NumeroModeleServeurDonnees", 1),
       ReferenceUTI(u"NumeroUtilisateur", 2)}};
  return description;
}

TXiModeleAffectationUtilisateur_Base::TXiModeleAffectationUtilisateur_Base(
    TXiGroupeUtilisateurs* AGroupes, TXiModeleServeurDonnees* AModeles,
    TXiUtilisateur* AUtilisateurs)
    : TXiTableUTI(DescriptionTable(), {AGroupes, AModeles, AUtilisateurs}) {}

const TypeDescriptionTableUTI& TXiUtilisateurServeurDonnees_Base::DescriptionTable() {
  // Target: the data servers.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"Identifiant"}, true), VueUTI({u"NumeroServeurDonnees"}, false)},
      {ReferenceUTI(u"NumeroServeurDonnees", 0)}};
  return description;
}

TXiUtilisateurServeurDonnees_Base::TXiUtilisateurServeurDonnees_Base(
    TXiServeurDonnees* AServeursDonnees)
    : TXiTableUTI(DescriptionTable(), {AServeursDonnees}) {}

bool TRequetesUtilisateur::EstSuperAdministrateur(uint32_t ANumeroUtilisateur) const {
  // Only the user's own record decides here; assignments and groups are not consulted.
  const TypeUtilisateur* utilisateur = FUtilisateurs->Contenu(ANumeroUtilisateur);
  return utilisateur && TXiUtilisateur::EstSuperAdministrateur(*utilisateur);
}
