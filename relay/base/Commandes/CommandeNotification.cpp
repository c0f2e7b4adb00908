/*
 * Writes, reads and runs a remote call that travels among the commands of a batch. Ecrire and Lire
 * go through the same fields in the same order, so a change to one needs the same change in the
 * other. Executer first checks that the receiving peer is a target, then lets the flags choose
 * between calling a service and settling a pending exchange. A peer lacking the manager for the
 * chosen branch does nothing.
 */
#include "relay/base/Commandes/CommandeNotification.h"

#include <algorithm>

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"

namespace {

void EcrireBloc(IFormatter& AFormateur, const TBytes& AOctets) {
  AFormateur.EcrireEntier32(static_cast<int32_t>(AOctets.size()));
  AFormateur.EcrireTampon(AOctets.data(), AOctets.size());
}

// Reads back what EcrireBloc wrote. The length is checked, at one byte per element, before it
// sizes the buffer: cast to size_t, a negative length would ask for a huge allocation.
TBytes LireBloc(IFormatter& AFormateur) {
  const int32_t taille = AFormateur.LireEntier32();
  VerifierNombreLu(AFormateur, taille, 1);
  TBytes octets(static_cast<size_t>(taille));
  AFormateur.LireTampon(octets.data(), octets.size());
  return octets;
}

}  // namespace

IPtr<IMetaInfo> TCommandeNotification::MetaInfoAlias() {
  return DeclarerAliasCommande(TGUID{"{5F6D5B7A-1ABB-449E-8317-69ADDCC5DD77}"}, u"NO");
}

void TCommandeNotification::Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::Ecrire(AFormateur, AFormat);
  // The GUID goes out as its bytes in memory, with no conversion, so writer and reader must share
  // the same TGUID layout.
  AFormateur.EcrireTampon(&Service, sizeof Service);
  AFormateur.EcrireEntier32(Methode);
  EcrireBloc(AFormateur, Parametres);
  EcrireBloc(AFormateur, DonneesAnnexes);
  AFormateur.EcrireEntier32(Flags);
  AFormateur.EcrireEntier32(static_cast<int32_t>(Cibles.size()));
  for (const TGUID& cible : Cibles) AFormateur.EcrireTampon(&cible, sizeof cible);
  AFormateur.EcrireEntier32(NumeroEchange);
}

void TCommandeNotification::Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::Lire(AFormateur, AFormat);
  AFormateur.LireTampon(&Service, sizeof Service);
  Methode = AFormateur.LireEntier32();
  Parametres = LireBloc(AFormateur);
  DonneesAnnexes = LireBloc(AFormateur);
  Flags = AFormateur.LireEntier32();
  const int32_t nombre = AFormateur.LireEntier32();
  VerifierNombreLu(AFormateur, nombre, sizeof(TGUID));
  Cibles.assign(static_cast<size_t>(nombre), TGUID{});
  for (TGUID& cible : Cibles) AFormateur.LireTampon(&cible, sizeof cible);
  NumeroEchange = AFormateur.LireEntier32();
}

void TCommandeNotification::Executer(IEnvironnementNotification& AEnvironnement) {
  // With an empty target list the search finds nothing, so the command runs nowhere.
  if (std::find(Cibles.begin(), Cibles.end(), AEnvironnement.GetIdInterlocuteurReceveur()) ==
      Cibles.end())
    return;
  // The service call wins when both bits are set: 0x100010 calls the service, 0x100000 goes to the
  // answer branch, and 0 does nothing.
  if ((Flags & kFlagAppelService) != 0) {
    TGestionnaireInvocateursMultiplesCS* invocateurs = AEnvironnement.GetGestionnaireInvocateurs();
    if (!invocateurs) return;
    try {
      invocateurs->InvoquerService(Service, Methode, Parametres, DonneesAnnexes,
                                   AEnvironnement.GetGestionDonneesAnnexes(),
                                   AEnvironnement.GetContexteSerialisation(), Flags);
    } catch (const EProxyNonRecense_GraveNePasIgnorer&) {
      // The service is not published here: nothing to notify.
    }
  } else if ((Flags & kFlagReponse) != 0) {
    IGestionnaireReponsesServicesInvocables* reponses = AEnvironnement.GetGestionnaireReponses();
    if (!reponses) return;
    // Methode carries the outcome here, not a method to call: -1 cancels the exchange, any other
    // value is passed on with Parametres as the answer.
    if (Methode == -1)
      reponses->Annuler(NumeroEchange, false, String());
    else
      reponses->SurReponse(NumeroEchange, AEnvironnement.GetIdSource(), Methode,
                           AEnvironnement.GetContexteSerialisation(), Parametres, Flags);
  }
}
