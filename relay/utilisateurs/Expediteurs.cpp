/*
 * Builds the two sender tables from static descriptions that list views and references by field
 * name. A reference gives a position in the target list that the constructor passes on, so a
 * description and its constructor must change together. New sender information also gets two
 * options switched on.
 */
#include "relay/utilisateurs/Expediteurs.h"

const TypeDescriptionTableUTI& TXiCompteExpediteur_Base::DescriptionTable() {
  static const TypeDescriptionTableUTI description{{VueUTI({u"Adresse"}, true)}, {}};
  return description;
}

TXiCompteExpediteur_Base::TXiCompteExpediteur_Base() : TXiTableUTI(DescriptionTable(), {}) {}

// The unique view includes the account, so it does not hold a user to one: user 7 of kind
// GU_BaseUti on server 3 may appear with account 1 and again with account 2.
const TypeDescriptionTableUTI& TXiInformationsExpediteur_Base::DescriptionTable() {
  // Targets: sender accounts, data servers; the user after its kind.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"NumeroCompteExpediteur", u"NumeroUtilisateur", u"GenreUtilisateur",
               u"NumeroServeurDonnees"},
              true),
       VueUTI({u"NumeroCompteExpediteur", u"NumeroUtilisateur", u"GenreUtilisateur"}, false),
       VueUTI({u"NumeroUtilisateur", u"GenreUtilisateur"}, false),
       VueUTI({u"NumeroServeurDonnees"}, false)},
      {ReferenceUTI(u"NumeroCompteExpediteur", 0), ReferenceUTI(u"NumeroServeurDonnees", 1),
       ReferenceParGenreUTI(u"NumeroUtilisateur", u"GenreUtilisateur", true,
                            {GU_BaseUti, GU_ServeurDonnees})}};
  return description;
}

TXiInformationsExpediteur_Base::TXiInformationsExpediteur_Base(
    TXiCompteExpediteur* AComptes, TXiServeurDonnees* AServeursDonnees,
    TXiUtilisateur* AUtilisateurs, TXiUtilisateurServeurDonnees* AUtilisateursServeurs)
    : TXiTableUTI(DescriptionTable(),
                  {AComptes, AServeursDonnees, AUtilisateurs, AUtilisateursServeurs}) {}

void TXiInformationsExpediteur::InitialiserContenu(TypeInformationsExpediteur& AContenu) {
  // The parent runs first, so the two values below win over whatever it put there.
  TXiInformationsExpediteur_Base::InitialiserContenu(AContenu);
  AContenu.TousEnCopieCachee = true;
  AContenu.EnvoyerSurLeServeur = true;
}
