#pragma once

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

// Who calls a service of the relay, read from the itinerary of the call (its hops from the target
// interlocutor to the relay; a channel is two intermediary hops, its far end then its near end),
// and what the relay may do to that caller's channel. Application thread.

// The interlocutor that owns the target's first channel: AIdPropre when the channel ends at the
// relay, else the interlocutor hop that follows it. False for an itinerary without such a channel.
bool IdInterlocuteurApresPremierCanal(const TGUID& AIdPropre, const TypeItineraire& AItineraire,
                                      TGUID& AIdInterlocuteur);
// The identification an image among the leading interlocutor hops declared; none without one.
IPtr<IRefJsonObject> InfoProtectionCible(const TypeItineraire& AItineraire);
// The relay's description of the first channel (its near end), with the client's address.
bool InfoProtectionCanalClient(const TypeItineraire& AItineraire,
                               IPtr<IRefJsonObject>& ADescription);
bool ItineraireContientRole(const TypeItineraire& AItineraire, int32_t ARoles);

IPtr<IInformationApplication> LireInfoAppInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                       const TGUID& AIdCible, uint8_t& AOptions);

struct TypeIdentificationClient {
  IPtr<IRefJsonObject> DescriptionCanal;
  String IdInterlocuteur;
  IPtr<IRefJsonObject> Identification;
  String Poste;
  String InformationsOS;
  TGUID IDBlacklistage;
  String ProcessID;
  IPtr<IInformationApplication> InfoApp;
};
// True when the client's identification gives its machine, system, blacklisting identifier and
// process; the application is then read too.
bool LireIdentificationClient(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible,
                              TypeIdentificationClient& AIdentification, uint8_t& AOptions);

// A new 10-byte session key for the first channel towards AIdCible, sent to its owner. False,
// no key, when the channel cannot be found.
bool ChiffrerPremierCanal(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible,
                          TBytes& ACle);
// The same for the caller of the request being served; the OuErreur forms raise "Le canal de
// communication à chiffrer n'a pas pu être identifié.".
bool ChiffrerCanalAppelant(const IPtr<IInterlocuteur>& AInterlocuteur, TBytes& ACle);
TBytes ChiffrerCanalAppelantOuErreur(const IPtr<IInterlocuteur>& AInterlocuteur);
bool AnnulerChiffrementCanalAppelant(const IPtr<IInterlocuteur>& AInterlocuteur);
bool AnnulerChiffrementCanalAppelantOuErreur(const IPtr<IInterlocuteur>& AInterlocuteur);
// Closes the first channel towards AIdCible.
bool FermerPremierCanal(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible);
