/*
 * Carries the connected-users page's requests to the main server behind the relay. The service is
 * looked up afresh for each request and never kept, so a main server that comes or goes between
 * two calls is noticed by the next one.
 */
#include "console/application/ActionUtilisateursConnectesAS.h"

#include "console/application/GestionServeurAdministreSignale.h"

IPtr<IServiceInfosServeur> TActionUtilisateursConnectesAS::ServiceInfosServeur() {
  IPtr<IInterlocuteur> serveurPrincipal;
  if (!FEntite.GetInterlocuteur(kRoleServeurPrincipal, serveurPrincipal) || !serveurPrincipal)
    return nullptr;
  return serveurPrincipal->GetListeProxies().TryGetService<IServiceInfosServeur>();
}

void TActionUtilisateursConnectesAS::DeconnecterSession(const TGUID& AIdSession,
                                                        TypeModeDeconnexionApplicatif AMode) {
  const IPtr<IServiceInfosServeur> service = ServiceInfosServeur();
  if (!service) return;
  service->DeconnecterClientConnecte(AIdSession, AMode);
  // The observer is told only after the request was handed over; with no service, the early return
  // leaves it uncalled.
  if (FObservateur) FObservateur->Actualiser();
}

void TActionUtilisateursConnectesAS::DemanderInfosClientsSelectionnes(
    const TypeSessionsClients& AClients) {
  if (const IPtr<IServiceInfosServeur> service = ServiceInfosServeur())
    service->DemanderInfosClients(AClients);
}
