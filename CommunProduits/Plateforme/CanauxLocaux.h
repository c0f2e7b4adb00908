#pragma once

#include <cstdint>
#include <string>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/Acces.h"
#include "CommunProduits/Plateforme/Handles.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"

// Local channels, standing for named pipes: Unix sockets at the paths of NomsCanauxLocaux.h, byte
// mode on SOCK_STREAM, message mode on SOCK_SEQPACKET. Errors are the codes of pipes.

// Who may reach a listener: both ends one user (0700/0600), else the administrators' group.
// ModeDossier, when not 0, is the mode of the folders the listener creates.
struct TAccesCanalLocal {
  bool UnSeulUtilisateur = false;
  uint32_t ModeDossier = 0;
};

// The one listener of a name: the socket, bound and listening, and an flock on
// "<socket path>.lock" held for its life. One thread at a time.
class TEcouteCanalLocal {
 public:
  TEcouteCanalLocal() = default;
  ~TEcouteCanalLocal() { Fermer(); }
  TEcouteCanalLocal(const TEcouteCanalLocal&) = delete;
  TEcouteCanalLocal& operator=(const TEcouteCanalLocal&) = delete;

  // Creates the missing folders, takes the lock (5 when another listener holds it), removes a
  // stale socket file and binds. Messages above ATailleMaxMessage bytes are refused by reads.
  uint32_t Ouvrir(StringView AChemin, bool AModeMessage, uint32_t ATailleMaxMessage,
                  const TAccesCanalLocal& AAcces);
  // Closes the socket (its pending accepts complete with 995), removes the socket file and
  // releases the lock: the name is free again.
  void Fermer();

  bool EstOuverte() const { return FHandle != INVALID_HANDLE_VALUE; }
  THandle Handle() const { return FHandle; }

 private:
  THandle FHandle = INVALID_HANDLE_VALUE;
  int FVerrou = -1;
  std::string FChemin;
};

// A handle that exists before its connection, like a pipe instance: attach it to the listener's
// port, then start an accept into it.
uint32_t CreerInstanceCanalLocal(THandle AEcoute, THandle& AInstance);
// 0 when a client was already waiting (the instance is connected), 997 until one comes (the
// completion comes under AOverlapped), else the failure.
uint32_t AccepterCanalLocal(THandle AEcoute, THandle AInstance, TOverlapped* AOverlapped);

// Connects at once, without waiting or retrying: 2 when there is no socket or nobody listens,
// 231 when the listener's backlog is full, 5 when access is refused.
uint32_t ConnecterCanalLocal(StringView AChemin, bool AModeMessage, uint32_t ATailleMaxMessage,
                             THandle& AHandle);

// SO_PEERCRED and SO_PEERGROUPS of a connected channel.
uint32_t IdentitePairCanalLocal(THandle AHandle, TIdentitePair& AIdentite);
