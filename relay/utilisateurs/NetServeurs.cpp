#include "relay/utilisateurs/NetServeurs.h"

// Etat and UtilisePar travel in the server-state block; Synchronise keeps the default content.

void TNetServeurDonnees::ConvertirDepuisNet(IPtr<IResultat>&, const TypeNetServeurDonnees& ANet,
                                            TypeServeurDonnees& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.GUID = ANet.GUID;
  AContenu.NomSysteme = ANet.NomSysteme;
  AContenu.NomPublie = ANet.NomPublie;
  AContenu.IdentifiantMachineHote = ANet.IdentifiantMachineHote;
  AContenu.AdressePublique = ANet.AdressePublique;
  AContenu.PortTcpPublic = ANet.PortTcpPublic;
  AContenu.DateDerniereUtilisation = ANet.DateDerniereUtilisation;
}

void TNetServeurDonnees::ConvertirVersNet(IPtr<IResultat>&, const TypeServeurDonnees& AContenu,
                                          TypeNetServeurDonnees& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.GUID = AContenu.GUID;
  ANet.NomSysteme = AContenu.NomSysteme;
  ANet.NomPublie = AContenu.NomPublie;
  ANet.IdentifiantMachineHote = AContenu.IdentifiantMachineHote;
  ANet.AdressePublique = AContenu.AdressePublique;
  ANet.PortTcpPublic = AContenu.PortTcpPublic;
  ANet.DateDerniereUtilisation = AContenu.DateDerniereUtilisation;
}

void TNetServeurSecondaire::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                               const TypeNetServeurSecondaire& ANet,
                                               TypeServeurSecondaire& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.GUID = ANet.GUID;
  AContenu.NomPublie = ANet.NomPublie;
  AContenu.Genre = ANet.Genre;
  AContenu.NumeroServeurDonnees =
      NumeroDeIdent(*BaseUTI().ServeurDonnees, ANet.IdentServeurDonnees, AErreur);
  AContenu.IdentifiantMachineHote = ANet.IdentifiantMachineHote;
  AContenu.UrlPubliqueSaisie = ANet.UrlPubliqueSaisie;
  AContenu.UrlPubliqueCalculee = ANet.UrlPubliqueCalculee;
  AContenu.DateDerniereUtilisation = ANet.DateDerniereUtilisation;
}

void TNetServeurSecondaire::ConvertirVersNet(IPtr<IResultat>& AErreur,
                                             const TypeServeurSecondaire& AContenu,
                                             TypeNetServeurSecondaire& ANet) {
  ANet.Ident = AContenu.Ident;
  ANet.GUID = AContenu.GUID;
  ANet.NomPublie = AContenu.NomPublie;
  ANet.Genre = AContenu.Genre;
  ANet.IdentServeurDonnees =
      IdentDeNumero(*BaseUTI().ServeurDonnees, AContenu.NumeroServeurDonnees, AErreur);
  ANet.IdentifiantMachineHote = AContenu.IdentifiantMachineHote;
  ANet.UrlPubliqueSaisie = AContenu.UrlPubliqueSaisie;
  ANet.UrlPubliqueCalculee = AContenu.UrlPubliqueCalculee;
  ANet.DateDerniereUtilisation = AContenu.DateDerniereUtilisation;
}
