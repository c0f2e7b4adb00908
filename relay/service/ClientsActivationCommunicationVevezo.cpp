#include "relay/service/ClientsActivationCommunicationVevezo.h"

#include <algorithm>
#include <vector>

#include "relay/service/CallbackPasserelleLogin.h"
#include "relay/service/NotifSystemeDeconnexion.h"

void TClientsActivationCommunicationVevezo::SupprimerSessions() {
  // Only the peers behind the client listener: a console on the administration socket or the
  // remote-administration endpoint keeps its session while it changes the listener.
  const std::vector<TGUID> clients = FInterlocuteurClients->GetIdentifiantsImages();
  for (const IPtr<ISessionUtilisateur>& session :
       FSessions->GetSessions({gsClientExecutable, gsClientHttp, gsApi})) {
    if (session->GetGenre() == gsApi)
      FSessions->FermerSessionApi(session->GetIdSession());
    else if (std::ranges::find(clients, session->GetIdInterlocuteur()) != clients.end())
      FSessions->FermerSessionClient(session->GetIdSession(), FInterlocuteurClients);
  }
  FSessions->PurgerSessionsGelees(false);
}

void TClientsActivationCommunicationVevezo::AnnoncerDeconnexionImminente(
    TypeModeDeconnexionApplicatif AMotif) {
  ::AnnoncerDeconnexionImminente(*FInterlocuteurClients, AMotif);
}

void TClientsActivationCommunicationVevezo::DeconnecterClientSession(const TGUID& ACleSession) {
  ::DeconnecterClientSession(FInterlocuteurClients, *FSessions, ACleSession,
                             MDA_DeconnexionParAdministrateur);
}
