#pragma once

// Failures of the interlocutors and their form on the wire: the failure payload of an answer is
// one exception object written by a binary formatter (UTF-8, TFSTout) with its class
// meta-information, so that the peer reads it back as the same class.

#include <memory>
#include <span>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/Serialisation/ExceptionSerialisable.h"

// "Routage impossible vers {…}" / "Routage impossible depuis {…}".
KZ_DECLARER_EXCEPTION_SERIALISABLE(ERoutageImpossible, EExceptionSerialisable);
// The same failure for a request from a channel, or an answer: the caller is not to be alarmed.
KZ_DECLARER_EXCEPTION_SERIALISABLE(ERoutageImpossibleSilencieux, ERoutageImpossible);
// Ends the wait of a caller whose exchange is interrupted.
KZ_DECLARER_EXCEPTION_SERIALISABLE(EInterruptionAttenteReponse, EExceptionSerialisable);

// Offered by the exceptions that must end the communication instead of being answered: the
// interlocutor lets them through to the hop that delivered the request.
class IArretCommunicationNecessaire : public IInterface {
 public:
  static constexpr TGUID IID{"{511D0675-E0BC-4961-9430-12E78C7B8C2E}"};
  using Parent = IInterface;
};

bool ArretCommunicationNecessaire(const std::exception& AException);

// Serialisable exceptions as themselves, any other as EExceptionRendueSerialisable (its message
// and class name). AContexte may be null.
TBytes ExceptionEnOctets(const std::exception& AException,
                         const IPtr<IContexteSerialisation>& AContexte);
// Never null and never raises a reading error: bytes that do not hold an exception give a plain
// Exception "Une exception s'est produite mais n'a pas pu être transmise (…)." with the reading
// failure's message.
std::unique_ptr<Exception> OctetsEnException(std::span<const uint8_t> AOctets,
                                             const IPtr<IContexteSerialisation>& AContexte);

// At start-up: ERoutageImpossible, then ERoutageImpossibleSilencieux.
void EnregistrerExceptionsRoutage();
// At start-up, with the proxy-management service: EInterruptionAttenteReponse.
void EnregistrerExceptionInterruptionAttente();
