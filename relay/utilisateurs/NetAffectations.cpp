/*
 * Converts three kinds of user-database records between their stored form, where links to other
 * tables are Idents, and their in-memory form, where the same links are numbers (Numero...). Each
 * class has a mirrored pair of methods: ConvertirDepuisNet resolves an Ident through the table it
 * refers to, and ConvertirVersNet makes the opposite lookup in the same table. All lookups of a
 * record share one AErreur, and it is not tested between them, so a lookup that reports through it
 * does not stop the following fields from being filled.
 */
#include "relay/utilisateurs/NetAffectations.h"

void TNetAffectationUtilisateur::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                                    const TypeNetAffectationUtilisateur& ANet,
                                                    TypeAffectationUtilisateur& AContenu) {
  // The table pointers of the base are dereferenced without a test, so the referenced tables must
  // exist before a record is converted.
  TBaseXiUTI& base = BaseUTI();
  AContenu.Ident = ANet.Ident;
  AContenu.NumeroServeurDonnees =
      NumeroDeIdent(*base.ServeurDonnees, ANet.IdentServeurDonnees, AErreur);
  AContenu.NumeroUtilisateur = NumeroDeIdent(*base.Utilisateur, ANet.IdentUtilisateur, AErreur);
  AContenu.NumeroGroupeUtilisateurs =
      NumeroDeIdent(*base.GroupeUtilisateurs, ANet.IdentGroupeUtilisateurs, AErreur);
  // The stored record has no such field, so the flag is forced: an assignment written with
  // Synchronise false comes back with true.
  AContenu.Synchronise = true;
}

void TNetAffectationUtilisateur::ConvertirVersNet(IPtr<IResultat>& AErreur,
                                                  const TypeAffectationUtilisateur& AContenu,
                                                  TypeNetAffectationUtilisateur& ANet) {
  TBaseXiUTI& base = BaseUTI();
  // The record's own Ident is copied as it is; only links to other tables go through a lookup.
  ANet.Ident = AContenu.Ident;
  ANet.IdentServeurDonnees =
      IdentDeNumero(*base.ServeurDonnees, AContenu.NumeroServeurDonnees, AErreur);
  ANet.IdentUtilisateur = IdentDeNumero(*base.Utilisateur, AContenu.NumeroUtilisateur, AErreur);
  ANet.IdentGroupeUtilisateurs =
      IdentDeNumero(*base.GroupeUtilisateurs, AContenu.NumeroGroupeUtilisateurs, AErreur);
}

void TNetModeleAffectationUtilisateur::ConvertirDepuisNet(
    IPtr<IResultat>& AErreur, const TypeNetModeleAffectationUtilisateur& ANet,
    TypeModeleAffectationUtilisateur& AContenu) {
  TBaseXiUTI& base = BaseUTI();
  AContenu.Ident = ANet.Ident;
  // This link is resolved in ModeleServeurDonnees, not in ServeurDonnees. ConvertirVersNet must
  // use the same table, or the stored Ident would point into another one.
  AContenu.NumeroModeleServeurDonnees =
      NumeroDeIdent(*base.ModeleServeurDonnees, ANet.IdentModeleServeurDonnees, AErreur);
  AContenu.NumeroGroupeUtilisateurs =
      NumeroDeIdent(*base.GroupeUtilisateurs, ANet.IdentGroupeUtilisateurs, AErreur);
  AContenu.NumeroUtilisateur = NumeroDeIdent(*base.Utilisateur, ANet.IdentUtilisateur, AErreur);
  // The model stores its flag, so false survives a write and a read here, unlike in
  // TNetAffectationUtilisateur.
  AContenu.Synchronise = ANet.Synchronise;
}

void TNetModeleAffectationUtilisateur::ConvertirVersNet(
    IPtr<IResultat>& AErreur, const TypeModeleAffectationUtilisateur& AContenu,
    TypeNetModeleAffectationUtilisateur& ANet) {
  TBaseXiUTI& base = BaseUTI();
  ANet.Ident = AContenu.Ident;
  ANet.IdentModeleServeurDonnees =
      IdentDeNumero(*base.ModeleServeurDonnees, AContenu.NumeroModeleServeurDonnees, AErreur);
  ANet.IdentGroupeUtilisateurs =
      IdentDeNumero(*base.GroupeUtilisateurs, AContenu.NumeroGroupeUtilisateurs, AErreur);
  ANet.IdentUtilisateur = IdentDeNumero(*base.Utilisateur, AContenu.NumeroUtilisateur, AErreur);
  ANet.Synchronise = AContenu.Synchronise;
}

void TNetUtilisateurServeurDonnees::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                                       const TypeNetUtilisateurServeurDonnees& ANet,
                                                       TypeUtilisateurServeurDonnees& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.Identifiant = ANet.Identifiant;
  AContenu.Nom = ANet.Nom;
  // The data server is the only link of this record, hence the only field that needs AErreur.
  AContenu.NumeroServeurDonnees =
      NumeroDeIdent(*BaseUTI().ServeurDonnees, ANet.IdentServeurDonnees, AErreur);
}

void TNetUtilisateurServeurDonnees::ConvertirVersNet(IPtr<IResultat>& AErreur,
                                                     const TypeUtilisateurServeurDonnees& AContenu,
                                                     TypeNetUtilisateurServeurDonnees& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.Identifiant = AContenu.Identifiant;
  ANet.Nom = AContenu.Nom;
  ANet.IdentServeurDonnees =
      IdentDeNumero(*BaseUTI().ServeurDonnees, AContenu.NumeroServeurDonnees, AErreur);
}
