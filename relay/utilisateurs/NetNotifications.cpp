/*
 * Converts application notifications, their targets and their contexts between stored and
 * in-memory records. A notification stands alone, and its title and message go through the
 * encrypted-string helpers in both directions. Targets and contexts point to a notification and to
 * a user, so their Idents are exchanged for article numbers through the tables of BaseUTI(). Those
 * two tables therefore have to hold their records before targets and contexts are read.
 */
#include "relay/utilisateurs/NetNotifications.h"

void TNetNotificationApplicativeUTI::ConvertirDepuisNet(IPtr<IResultat>&,
                                                        const TypeNetNotificationApplicative& ANet,
                                                        TypeNotificationApplicativeCP& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.GenreNotifApp = ANet.GenreNotifApp;
  // Titre and Message have a different type when stored, so they need this helper where the other
  // fields are simply assigned.
  AContenu.Titre = LireChaineChiffree(ANet.Titre);
  AContenu.Message = LireChaineChiffree(ANet.Message);
  AContenu.DateExpiration = ANet.DateExpiration;
  AContenu.DateCreation = ANet.DateCreation;
}

void TNetNotificationApplicativeUTI::ConvertirVersNet(IPtr<IResultat>&,
                                                      const TypeNotificationApplicativeCP& AContenu,
                                                      TypeNetNotificationApplicative& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.GenreNotifApp = AContenu.GenreNotifApp;
  // Counterpart of LireChaineChiffree: the two helpers must stay paired, or a stored text could
  // not be read back.
  ANet.Titre = CopierChaineChiffreeNet(AContenu.Titre);
  ANet.Message = CopierChaineChiffreeNet(AContenu.Message);
  ANet.DateExpiration = AContenu.DateExpiration;
  ANet.DateCreation = AContenu.DateCreation;
}

void TNetCibleNotificationApplicative::ConvertirDepuisNet(
    IPtr<IResultat>& AErreur, const TypeNetCibleNotificationApplicative& ANet,
    TypeCibleNotificationApplicative& AContenu) {
  AContenu.Ident = ANet.Ident;
  // Resolved on its own: an error here does not keep the user below from being looked up, and both
  // report through the same AErreur.
  AContenu.NumeroNotificationApplicative =
      NumeroDeIdent(*BaseUTI().NotificationApplicative, ANet.IdentNotificationApplicative, AErreur);
  AContenu.NumeroUtilisateur =
      NumeroDeIdent(*BaseUTI().Utilisateur, ANet.IdentUtilisateur, AErreur);
  AContenu.Lu = ANet.Lu;
}

void TNetCibleNotificationApplicative::ConvertirVersNet(
    IPtr<IResultat>& AErreur, const TypeCibleNotificationApplicative& AContenu,
    TypeNetCibleNotificationApplicative& ANet) {
  ANet.Ident = AContenu.Ident;
  // Storing the Ident rather than the article number keeps the file independent of where the
  // notification sits in its table.
  ANet.IdentNotificationApplicative = IdentDeNumero(
      *BaseUTI().NotificationApplicative, AContenu.NumeroNotificationApplicative, AErreur);
  ANet.IdentUtilisateur =
      IdentDeNumero(*BaseUTI().Utilisateur, AContenu.NumeroUtilisateur, AErreur);
  ANet.Lu = AContenu.Lu;
}

void TNetContexteNotificationApplicative::ConvertirDepuisNet(
    IPtr<IResultat>& AErreur, const TypeNetContexteNotificationApplicative& ANet,
    TypeContexteNotificationApplicative& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.NumeroNotificationApplicative =
      NumeroDeIdent(*BaseUTI().NotificationApplicative, ANet.IdentNotificationApplicative, AErreur);
  AContenu.GenreContexte = ANet.GenreContexte;
  // Default for a kind that is not a user, so that no number from an earlier use of AContenu
  // remains.
  AContenu.NumeroContexte = 0;
  // The kind decides the table. A new kind needs its branch here and in ConvertirVersNet,
  // otherwise its context is read as 0 and reported as an error.
  if (ANet.GenreContexte == GContexteNotif_Utilisateur)
    AContenu.NumeroContexte = NumeroDeIdent(*BaseUTI().Utilisateur, ANet.IdentContexte, AErreur);
  else
    ErreurGenreSansTable(AErreur, GetNomDonnee(), true);
  // Copied for every kind, even when the context itself could not be resolved.
  AContenu.Info = ANet.Info;
}

void TNetContexteNotificationApplicative::ConvertirVersNet(
    IPtr<IResultat>& AErreur, const TypeContexteNotificationApplicative& AContenu,
    TypeNetContexteNotificationApplicative& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.IdentNotificationApplicative = IdentDeNumero(
      *BaseUTI().NotificationApplicative, AContenu.NumeroNotificationApplicative, AErreur);
  ANet.GenreContexte = AContenu.GenreContexte;
  // With an unsupported kind the stored record keeps GenreContexte but has 0 as its context, the
  // same result as on reading.
  ANet.IdentContexte = 0;
  if (AContenu.GenreContexte == GContexteNotif_Utilisateur)
    ANet.IdentContexte = IdentDeNumero(*BaseUTI().Utilisateur, AContenu.NumeroContexte, AErreur);
  else
    ErreurGenreSansTable(AErreur, GetNomDonnee(), false);
  ANet.Info = AContenu.Info;
}
