#pragma once

// What the activation of client communication asks of the relay's client side: its session
// registry and its client-facing interlocutor. Application thread.

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "relay/service/AdminActivationCommunication.h"

class TClientsActivationCommunicationVevezo final
    : public TImplemente<TObjetInterfacable, IClientsActivationCommunication> {
 public:
  KZ_CLASSE(TClientsActivationCommunicationVevezo, TObjetInterfacable)
  TClientsActivationCommunicationVevezo(IPtr<IInterlocuteur> AInterlocuteurClients,
                                        IPtr<IGestionSessionsUtilisateurs> ASessions)
      : TImplemente(true),
        FInterlocuteurClients(std::move(AInterlocuteurClients)),
        FSessions(std::move(ASessions)) {}

  // The sessions of the clients connected through the listener closed, the API ones too, the
  // frozen ones purged; the application's own and those of other interlocutors stay.
  void SupprimerSessions() override;
  void AnnoncerDeconnexionImminente(TypeModeDeconnexionApplicatif AMotif) override;
  void DeconnecterClientSession(const TGUID& ACleSession) override;

 private:
  const IPtr<IInterlocuteur> FInterlocuteurClients;
  const IPtr<IGestionSessionsUtilisateurs> FSessions;
};
