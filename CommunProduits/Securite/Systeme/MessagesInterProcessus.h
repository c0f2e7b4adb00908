#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "CommunProduits/Base/String.h"

// Operations asked of the other running instances of a program (the stop request).
//
// A message is named "<name in lower case>#<operation>" and numbered by a process-wide table
// (same text, same number, from 0xC000 up). Numbers differ between processes that register texts
// in another order, so only texts travel: each text has a folder,
//   <runtime folder>/Morvane/Messages/<first 32 hex digits of SHA-256 of the text>/<pid>.sock
// whose listeners hand their receiver their own number for it. The runtime folder is the machine's
// for root and the service user, the user's for others. Record sent per connection: LE32 number
// (ignored by receivers), LE32 session.
enum TypeOperationInterProcessus { OIP_ArretDemande };

String NomOperationInterProcessus(TypeOperationInterProcessus AOperation);

// The number of the message of this name and operation. Any thread.
uint32_t EnregistrerMessageOperationInterProcessus(StringView ANom,
                                                   TypeOperationInterProcessus AOperation);

// Sends the message to the other processes listening for it, without waiting for any; the session
// is this process's when ALimiterASession, else 0. A number of no registered text does nothing.
void DiffuserMessageOperationInterProcessus(uint32_t AMessage, bool ALimiterASession);

// Receives the messages of other processes on the listening thread: it must hand them over to its
// own thread. A receiver compares the session with its own when it cares.
class IRecepteurMessagesInterProcessus {
 public:
  virtual ~IRecepteurMessagesInterProcessus() = default;
  virtual void RecevoirMessageOperationInterProcessus(uint32_t AMessage, uint32_t ASession) = 0;
};

// Listening for messages, until destroyed (the sockets are then removed).
class TAutorisationMessagesInterProcessus {
 public:
  virtual ~TAutorisationMessagesInterProcessus() = default;
};

// Listens for each non-zero registered number, for the receiver, which must outlive the result.
// Senders running as another user than this process's, root apart, are refused. A failure raises
// the "Erreur interne" exception of the failed call.
std::unique_ptr<TAutorisationMessagesInterProcessus> AutoriserMessagesOperationInterProcessus(
    IRecepteurMessagesInterProcessus& ARecepteur, std::span<const uint32_t> AMessages);

// The folder of a message's text (the choice of runtime folder by user included).
String DossierMessageInterProcessus(StringView ATexte);
