#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// The events of a communication service, and what its subscribers are told.

// A channel is a number that the sequencer hands out (1, 2, 3 ... never reused), not a system
// handle; this one stands for the service as a whole.
inline constexpr uint64_t kCanalService = ~uint64_t{0};

enum TypeGraviteErreurCommunication : uint8_t {
  gecPonctuelle,                                   // a passing error
  gecFatale,                                       // the channel cannot go on
  gecIncompatibilite,                              // the peer does not speak this protocol
  gecProtocoleCommunicationVeskObsolete,           // the peer's stream version is older
  gecProtocoleCommunicationVeskNonEncoreSupporte,  // the peer's stream version is newer
};
KZ_DECRIRE_ENUMERATION(TypeGraviteErreurCommunication, gecPonctuelle, gecFatale, gecIncompatibilite,
                       gecProtocoleCommunicationVeskObsolete,
                       gecProtocoleCommunicationVeskNonEncoreSupporte)

// Events are delivered on the application thread, in the order the communication thread made
// them; invocable, so that a multicast invoker serves them.
//   TraiterActivation: the attach point is open and its first channels provisioned.
//   TraiterDesactivation: the communication thread has stopped.
//   TraiterOuvertureCanal: ANomCanal is the channel's one-line JSON description, as its attach
//     point gives it.
//   TraiterEnvoiDonnees: a whole message was written for an exchange other than 0.
//   TraiterReceptionDonnees: one message (or, unframed, one read's bytes); a subscriber may take
//     the array.
//   TraiterErreur: on a channel, or on kCanalService for the whole service.
KZ_INTERFACE_INVOCABLE(
    IAbonneCommunication, "{0BB182BD-AF95-47E5-8BDC-2413E9C9DD7E}", IInterface,
    (TraiterActivation, void), (TraiterDesactivation, void),
    (TraiterOuvertureCanal, void, (Valeur, uint64_t, ACanal), (Const, String, ANomCanal)),
    (TraiterFermetureCanal, void, (Valeur, uint64_t, ACanal)),
    (TraiterEnvoiDonnees, void, (Valeur, uint64_t, ACanal), (Valeur, int32_t, AIdEchange)),
    (TraiterReceptionDonnees, void, (Valeur, uint64_t, ACanal), (Var, TBytes, ADonnees)),
    (TraiterErreur, void, (Valeur, uint64_t, ACanal), (Const, String, AMessage),
     (Valeur, TypeGraviteErreurCommunication, AGravite)),
    (TraiterTrace, void, (Const, String, ATrace)));
