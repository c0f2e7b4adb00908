/*
 * Converts sender accounts, sender information, identifier sources and known connection sources
 * between stored and in-memory records. Links become Idents on writing and numbers on reading,
 * through the tables of BaseUTI(), with lookup errors going to the shared AErreur. Ciphered
 * strings pass through LireChaineChiffree on reading and CopierChaineChiffreeNet on writing, while
 * logins, flags, kinds and dates are assigned directly. Sender information is the special case:
 * its user may belong to either of two tables, so its kind must be known before the user link can
 * be converted.
 */
#include "relay/utilisateurs/NetExpediteursSources.h"

// The error parameter is unnamed because an account refers to no other table, so there is no
// lookup to report on.
void TNetCompteExpediteur::ConvertirDepuisNet(IPtr<IResultat>&, const TypeNetCompteExpediteur& ANet,
                                              TypeCompteExpediteur& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.Nom = ANet.Nom;
  AContenu.Adresse = LireChaineChiffree(ANet.Adresse);
  AContenu.CleRecuperation = LireChaineChiffree(ANet.CleRecuperation);
  AContenu.EstPartage = ANet.EstPartage;
}

void TNetCompteExpediteur::ConvertirVersNet(IPtr<IResultat>&, const TypeCompteExpediteur& AContenu,
                                            TypeNetCompteExpediteur& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.Nom = AContenu.Nom;
  // Counterpart of LireChaineChiffree: a ciphered field added to the record needs both calls, one
  // in each direction.
  ANet.Adresse = CopierChaineChiffreeNet(AContenu.Adresse);
  ANet.CleRecuperation = CopierChaineChiffreeNet(AContenu.CleRecuperation);
  ANet.EstPartage = AContenu.EstPartage;
}

// Chooses the table in which the user link has a meaning. Both conversions use it, so a kind added
// here is handled in both directions at once.
TXiClientServeur_* TNetInformationsExpediteur::TableUtilisateur(TypeGenreUtilisateur AGenre) const {
  switch (AGenre) {
    case GU_BaseUti:
      return BaseUTI().Utilisateur;
    case GU_ServeurDonnees:
      return BaseUTI().UtilisateurServeurDonnees;
  }
  // Reached for a kind outside the two cases; callers must test for null before dereferencing.
  return nullptr;
}

void TNetInformationsExpediteur::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                                    const TypeNetInformationsExpediteur& ANet,
                                                    TypeInformationsExpediteur& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.GenreUtilisateur = ANet.GenreUtilisateur;
  // The same Ident can mean two different users: 7 is looked up in Utilisateur for GU_BaseUti and
  // in UtilisateurServeurDonnees for GU_ServeurDonnees. For another kind NumeroUtilisateur keeps
  // the value it had on entry, and AErreur is not touched by this step.
  if (TXiClientServeur_* table = TableUtilisateur(ANet.GenreUtilisateur))
    AContenu.NumeroUtilisateur = NumeroDeIdent(*table, ANet.IdentUtilisateur, AErreur);
  AContenu.AdresseReponse = LireChaineChiffree(ANet.AdresseReponse);
  AContenu.NumeroCompteExpediteur =
      NumeroDeIdent(*BaseUTI().CompteExpediteur, ANet.IdentCompteExpediteur, AErreur);
  AContenu.TousEnCopieCachee = ANet.TousEnCopieCachee;
  AContenu.EnvoyerSurLeServeur = ANet.EnvoyerSurLeServeur;
  AContenu.Utilise = ANet.Utilise;
  AContenu.AUneQuestionSecrete = ANet.AUneQuestionSecrete;
  AContenu.NumeroServeurDonnees =
      NumeroDeIdent(*BaseUTI().ServeurDonnees, ANet.IdentServeurDonnees, AErreur);
}

void TNetInformationsExpediteur::ConvertirVersNet(IPtr<IResultat>& AErreur,
                                                  const TypeInformationsExpediteur& AContenu,
                                                  TypeNetInformationsExpediteur& ANet) {
  ANet.Ident = AContenu.Ident;
  // The kind is taken from AContenu, because ANet.GenreUtilisateur is only assigned at the end of
  // this method. Reading it from ANet here would choose the table from a value not yet set.
  if (TXiClientServeur_* table = TableUtilisateur(AContenu.GenreUtilisateur))
    ANet.IdentUtilisateur = IdentDeNumero(*table, AContenu.NumeroUtilisateur, AErreur);
  ANet.AdresseReponse = CopierChaineChiffreeNet(AContenu.AdresseReponse);
  ANet.IdentCompteExpediteur =
      IdentDeNumero(*BaseUTI().CompteExpediteur, AContenu.NumeroCompteExpediteur, AErreur);
  ANet.TousEnCopieCachee = AContenu.TousEnCopieCachee;
  ANet.EnvoyerSurLeServeur = AContenu.EnvoyerSurLeServeur;
  ANet.Utilise = AContenu.Utilise;
  ANet.AUneQuestionSecrete = AContenu.AUneQuestionSecrete;
  ANet.IdentServeurDonnees =
      IdentDeNumero(*BaseUTI().ServeurDonnees, AContenu.NumeroServeurDonnees, AErreur);
  // Must be stored along with IdentUtilisateur: reading needs it to find the right table again.
  ANet.GenreUtilisateur = AContenu.GenreUtilisateur;
}

void TNetIdSourceIdentifiant::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                                 const TypeNetIdSourceIdentifiant& ANet,
                                                 TypeIdSourceIdentifiant& AContenu) {
  AContenu.Ident = ANet.Ident;
  // Here the user always belongs to Utilisateur, so no kind is needed to choose the table.
  AContenu.NumeroUtilisateur =
      NumeroDeIdent(*BaseUTI().Utilisateur, ANet.IdentUtilisateur, AErreur);
  AContenu.SourceIdentifiant = ANet.SourceIdentifiant;
  // Assigned directly, as a login and not a ciphered string.
  AContenu.Identifiant = ANet.Identifiant;
}

void TNetIdSourceIdentifiant::ConvertirVersNet(IPtr<IResultat>& AErreur,
                                               const TypeIdSourceIdentifiant& AContenu,
                                               TypeNetIdSourceIdentifiant& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.IdentUtilisateur =
      IdentDeNumero(*BaseUTI().Utilisateur, AContenu.NumeroUtilisateur, AErreur);
  ANet.SourceIdentifiant = AContenu.SourceIdentifiant;
  ANet.Identifiant = AContenu.Identifiant;
}

void TNetSourceConnexionConnue::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                                   const TypeNetSourceConnexionConnue& ANet,
                                                   TypeSourceConnexionConnue& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.NumeroUtilisateur =
      NumeroDeIdent(*BaseUTI().Utilisateur, ANet.IdentUtilisateur, AErreur);
  AContenu.Genre = ANet.Genre;
  // The three system and label strings are ciphered; the kind above and the dates below are not.
  AContenu.IdentifiantSysteme = LireChaineChiffree(ANet.IdentifiantSysteme);
  AContenu.LibelleSysteme = LireChaineChiffree(ANet.LibelleSysteme);
  AContenu.LibelleSaisi = LireChaineChiffree(ANet.LibelleSaisi);
  AContenu.DatePremiereConnexion = ANet.DatePremiereConnexion;
  AContenu.DateDerniereConnexion = ANet.DateDerniereConnexion;
}

void TNetSourceConnexionConnue::ConvertirVersNet(IPtr<IResultat>& AErreur,
                                                 const TypeSourceConnexionConnue& AContenu,
                                                 TypeNetSourceConnexionConnue& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.IdentUtilisateur =
      IdentDeNumero(*BaseUTI().Utilisateur, AContenu.NumeroUtilisateur, AErreur);
  ANet.Genre = AContenu.Genre;
  // Each string goes through its own call, in step with the three readings in ConvertirDepuisNet.
  ANet.IdentifiantSysteme = CopierChaineChiffreeNet(AContenu.IdentifiantSysteme);
  ANet.LibelleSysteme = CopierChaineChiffreeNet(AContenu.LibelleSysteme);
  ANet.LibelleSaisi = CopierChaineChiffreeNet(AContenu.LibelleSaisi);
  // Both dates are copied as they are, with no adjustment in either direction, so a round trip
  // leaves them equal.
  ANet.DatePremiereConnexion = AContenu.DatePremiereConnexion;
  ANet.DateDerniereConnexion = AContenu.DateDerniereConnexion;
}
