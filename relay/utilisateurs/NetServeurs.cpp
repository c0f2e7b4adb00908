/*
 * Converts data servers and secondary servers to and from their stored records, and reads two
 * older layouts of each. Current records are copied field by field, and a secondary server's link
 * to its data server changes between Ident and article number. The older layouts keep the network
 * details in a block of publication parameters. Both are brought to the V2 form first, then go
 * through the LireAncienServeur overloads, so the rules for old servers are written once per
 * server type. Nothing here converts back to an old layout.
 */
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
  // The data servers must already be in their table, since the Ident is looked up there while this
  // record is being read.
  AContenu.NumeroServeurDonnees =
      NumeroDeIdent(*BaseUTI().ServeurDonnees, ANet.IdentServeurDonnees, AErreur);
  AContenu.IdentifiantMachineHote = ANet.IdentifiantMachineHote;
  // The typed and the computed address are kept as separate fields in both forms, so reading does
  // not recompute one from the other.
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
  // The number goes back to an Ident, because an article number has meaning only within the loaded
  // table.
  ANet.IdentServeurDonnees =
      IdentDeNumero(*BaseUTI().ServeurDonnees, AContenu.NumeroServeurDonnees, AErreur);
  ANet.IdentifiantMachineHote = AContenu.IdentifiantMachineHote;
  ANet.UrlPubliqueSaisie = AContenu.UrlPubliqueSaisie;
  ANet.UrlPubliqueCalculee = AContenu.UrlPubliqueCalculee;
  ANet.DateDerniereUtilisation = AContenu.DateDerniereUtilisation;
}

namespace {

// What older servers keep of their V2 publication parameters.
void LireAncienServeur(const TypeParametresPublicationV2& AParametres,
                       TypeServeurDonnees& AContenu) {
  // The V2 name of the local machine takes the place of the host identifier that current records
  // store directly.
  AContenu.IdentifiantMachineHote = AParametres.NomMachineLocal;
  AContenu.AdressePublique = AParametres.AdressePublique;
  // Already a number at this point, even for records that stored ports as text:
  // ConvertirParametresPublicationV1 has run before.
  AContenu.PortTcpPublic = AParametres.PortTcpPublic;
  AContenu.DateDerniereUtilisation = AParametres.DateDerniereUtilisation;
}

// Serves both old data-server layouts, which share these four field names and differ only in their
// parameters. The caller passes the parameters separately, already in V2 form, so this body need
// not know which layout it reads.
template <class TNet>
void LireAncienServeur(const TNet& ANet, const TypeParametresPublicationV2& AParametres,
                       TypeServeurDonnees& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.GUID = ANet.GUID;
  AContenu.NomSysteme = ANet.NomSysteme;
  AContenu.NomPublie = ANet.NomPublie;
  // Calls the two-argument overload above, chosen by the number of arguments. That overload must
  // stay declared before this template, because no argument here depends on TNet and the name is
  // therefore looked up at this point.
  LireAncienServeur(AParametres, AContenu);
}

// The public port is dropped: a secondary server's public address is what was typed.
void LireAncienServeur(const TypeParametresPublicationV2& AParametres,
                       TypeServeurSecondaire& AContenu) {
  AContenu.IdentifiantMachineHote = AParametres.NomMachineLocal;
  // The old public address counts as the typed one. With a stored port of 8080, a data server
  // keeps 8080 in PortTcpPublic, while a secondary server keeps the address alone.
  AContenu.UrlPubliqueSaisie = AParametres.AdressePublique;
  // Old records have no computed address, so the field is emptied and does not keep what AContenu
  // held.
  AContenu.UrlPubliqueCalculee.clear();
  AContenu.DateDerniereUtilisation = AParametres.DateDerniereUtilisation;
}

// The data server arrives as an article number that the caller has already resolved, so this
// function needs neither the table nor AErreur.
template <class TNet>
void LireAncienServeur(const TNet& ANet, uint32_t ANumeroServeurDonnees,
                       const TypeParametresPublicationV2& AParametres,
                       TypeServeurSecondaire& AContenu) {
  AContenu.Ident = ANet.Ident;
  AContenu.GUID = ANet.GUID;
  AContenu.NomPublie = ANet.NomPublie;
  // Copied from the stored record, since the publication parameters are not consulted for the kind
  // of server.
  AContenu.Genre = ANet.Genre;
  AContenu.NumeroServeurDonnees = ANumeroServeurDonnees;
  // The type of AContenu selects the secondary-server overload, the one that leaves out the port.
  LireAncienServeur(AParametres, AContenu);
}

}  // namespace

void TNetServeurDonneesAvant_8_0_3::ConvertirDepuisNet(IPtr<IResultat>&,
                                                       const TypeNetServeurDonneesAvant_8_0_3& ANet,
                                                       TypeServeurDonnees& AContenu) {
  // The V1 block is converted before the call, so from there on the record follows the same path
  // as one that already stored V2 parameters.
  LireAncienServeur(ANet, ConvertirParametresPublicationV1(ANet.ParametresPublicationV1), AContenu);
}

void TNetServeurDonneesAvant14::ConvertirDepuisNet(IPtr<IResultat>&,
                                                   const TypeNetServeurDonneesAvant14& ANet,
                                                   TypeServeurDonnees& AContenu) {
  // The stored block is already in V2 form and is passed on as it is; this is the only difference
  // from the class above.
  LireAncienServeur(ANet, ANet.ParametresPublication, AContenu);
}

void TNetServeurSecondaireAvant_8_0_3::ConvertirDepuisNet(
    IPtr<IResultat>& AErreur, const TypeNetServeurSecondaireAvant_8_0_3& ANet,
    TypeServeurSecondaire& AContenu) {
  // Two translations happen before the common path: the Ident of the data server becomes a number,
  // and the V1 block becomes V2. A failed look-up is reported through AErreur.
  LireAncienServeur(ANet,
                    NumeroDeIdent(*BaseUTI().ServeurDonnees, ANet.IdentServeurDonnees, AErreur),
                    ConvertirParametresPublicationV1(ANet.ParametresPublicationV1), AContenu);
}

void TNetServeurSecondaireAvant14::ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                                                      const TypeNetServeurSecondaireAvant14& ANet,
                                                      TypeServeurSecondaire& AContenu) {
  // The link needs the same look-up as in the older layout, but the parameters need no conversion.
  LireAncienServeur(ANet,
                    NumeroDeIdent(*BaseUTI().ServeurDonnees, ANet.IdentServeurDonnees, AErreur),
                    ANet.ParametresPublication, AContenu);
}
