/*
 * Drives the client machine from its connection states: a successful check leads on to the
 * connected state, and the errors handled here lead to a disconnection, asked for directly or by
 * way of TEtatADeconnecter.
 */
#include "relay/lien/EtatsConnexionClient.h"

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "relay/journaux/JournalException.h"
#include "relay/lien/MachineAEtatsClientVesk.h"

void TEtatDeconnecte::SurErreurTraiterEtat(TMachineAEtatsClientVesk& AMachine,
                                           const std::exception&) {
  AMachine.Aller<TEtatADeconnecter>();
}

void TEtatInterlocuteurPret::SurArrive(TMachineAEtatsClientVesk& AMachine, TEtatConnexionClient*) {
  // On false nothing more is done here: any further move is left to the machine.
  if (AMachine.TraiterInterlocuteurPret()) AMachine.Aller<TEtatConnecte>();
}

void TEtatInterlocuteurPret::SurErreurArrive(TMachineAEtatsClientVesk& AMachine,
                                             const std::exception&) {
  AMachine.DemanderDeconnexion();
}

void TEtatConnecte::SurErreurArrive(TMachineAEtatsClientVesk& AMachine,
                                    const std::exception& AErreur) {
  // The journal is optional, so its absence must not prevent the disconnection below.
  if (const auto journal = TSingletonDictionnaireExtensions::Get<IJournalException>(true))
    journal->TracerException(AErreur, u"TEtatConnecte.SurArrive");
  AMachine.DemanderDeconnexion();
}

void TEtatADeconnecter::SurArrive(TMachineAEtatsClientVesk& AMachine, TEtatConnexionClient*) {
  AMachine.DemanderDeconnexion();
}
