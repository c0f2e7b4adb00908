#pragma once

// The relay's two linked interlocutors: the public one, which faces the product's clients through
// a listening connector whose peers pass the IP filter, and the one that faces the main server
// through a client connector. Both connectors start without address: the client communication's
// activation and the client module give them theirs. The public interlocutor runs in isolation
// mode, so that a client learns the main server's routes and the relay's, never another client's,
// and takes from a client no key or close but for that client's own channel.
// Thread: the application's.

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "relay/connexions/AbonneurInterlocuteur.h"

// The roles of the interlocutor that faces the clients, and of the one that faces the main server.
inline constexpr int32_t kRolesInterlocuteurPublicVevezo = 0x820000;
inline constexpr int32_t kRolesInterlocuteurServeurVevezo = 0x8054;
inline constexpr int32_t kVersionProtocoleVevezo = 17;

struct TypeInterlocuteursVevezo {
  IPtr<TFiltreSocketsParAdresseIp> Filtre;
  IPtr<TConnecteurServeurSockets> ConnecteurClients;
  IPtr<IRefJsonObject> InfoProtection;  // the relay's own identification record
  IPtr<TInterlocuteurServiceCommunication> InterlocuteurPublic;
  IPtr<TConnecteurClientSocket> ConnecteurServeur;
  IPtr<TInterlocuteurServiceCommunication> InterlocuteurServeur;
  IPtr<IAbonneurInterlocuteur> AbonneurInterlocuteur;  // on the public interlocutor
  IPtr<IInvocateurService> InvocateurNotification;     // towards the public interlocutor
};

// Makes the filter, the connectors and the interlocutors, links the two interlocutors, publishes
// them (the public one first) in AGestionnaire, subscribes to the public one and makes its
// notification invoker for ATypeClient.
TypeInterlocuteursVevezo CreerInterlocuteursVevezo(const IPtr<IAttente>& AAttente,
                                                   IInformationApplication& AInformation,
                                                   uint32_t ATypeClient,
                                                   IGestionnaireInterlocuteurs& AGestionnaire);
