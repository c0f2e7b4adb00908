#include "relay/service/ClientsActivationCommunicationVevezo.h"

#include "relay/service/CallbackPasserelleLogin.h"
#include "relay/service/NotifSystemeDeconnexion.h"

void TClientsActivationCommunicationVevezo::SupprimerSessions() {
  for (const IPtr<ISessionUtilisateur>& session :
       FSessions->GetSessions({gsClientExecutable, gsClientHttp, gsApi})) {
    if (session->GetGenre() == gsApi)
      FSessions->FermerSessionApi(session->GetIdSession());
    else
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
