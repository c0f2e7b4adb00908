#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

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

// Events are delivered on the application thread, in the order the communication thread made
// them.
class IAbonneCommunication : public IInterface {
 public:
  static constexpr TGUID IID{"{0BB182BD-AF95-47E5-8BDC-2413E9C9DD7E}"};
  using Parent = IInterface;

  // The attach point is open and its first channels provisioned.
  virtual void TraiterActivation() = 0;
  // The communication thread has stopped.
  virtual void TraiterDesactivation() = 0;
  // ANomCanal: the channel's one-line JSON description, as its attach point gives it.
  virtual void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) = 0;
  virtual void TraiterFermetureCanal(uint64_t ACanal) = 0;
  // A whole message was written for an exchange other than 0.
  virtual void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) = 0;
  // One message (or, unframed, one read's bytes); the subscriber may take the array.
  virtual void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) = 0;
  // On a channel, or on kCanalService for the whole service.
  virtual void TraiterErreur(uint64_t ACanal, const String& AMessage,
                             TypeGraviteErreurCommunication AGravite) = 0;
  virtual void TraiterTrace(const String& ATrace) = 0;
};
