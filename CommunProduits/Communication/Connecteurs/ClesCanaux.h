#pragma once

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

// Session keys of the channel that leads to an interlocutor's origin (its GetIdInterlocuteurOrig).
// Application thread.

// The last channel of AItineraire (two consecutive steps that are not interlocutors, its two
// ends) and the interlocutor just after it, which owns the channel: AIdPropre when the channel
// ends the route. False for a route without such a channel, or whose channel does not follow an
// interlocutor.
bool IdentifierCanalAChiffrer(const TGUID& AIdPropre, const TypeItineraire& AItineraire,
                              TGUID& AIdCanal);
// Sends ACle to the owner of that channel, which installs it (an empty key removes it). False,
// nothing sent, when no channel could be identified.
bool DefinirCleCanal(const IPtr<IInterlocuteur>& AInterlocuteur, const TBytes& ACle);
bool EffacerCleCanal(const IPtr<IInterlocuteur>& AInterlocuteur);
// The same, raising "Le canal de communication à chiffrer n'a pas pu être identifié." for false.
void DefinirCleCanalOuErreur(const IPtr<IInterlocuteur>& AInterlocuteur, const TBytes& ACle);
void EffacerCleCanalOuErreur(const IPtr<IInterlocuteur>& AInterlocuteur);
