#pragma once

#include <memory>
#include <mutex>

#include "CommunProduits/Communication/PileActionsSequenceurCommunication.h"
#include "CommunProduits/Communication/SequenceurCommunication.h"
#include "CommunProduits/Execution/KzThread.h"

// The communication thread of one communication service: it owns the sequencer and spends its
// life in the sequencer's completion-port loop. The application thread reaches it by queued
// commands (ProxySequenceur), one post to the port serving a burst of them; a message to an idle
// channel goes straight to its socket from the sending thread (DemanderEnvoiDonnees), which
// saves the thread a wake-up per message.
//
// Thread: created, started and freed (with Detruire, after it has ended) on the application
// thread; EmpilerAction and DemanderEnvoiDonnees from any thread; the rest on the communication
// thread. FSectionCritique guards the commands chain and FCommandesEnCours, held to append, to
// take the whole chain, and across a straight write with the queuing of what it left.
class TThreadCommunication : public TKzThread {
 public:
  KZ_CLASSE(TThreadCommunication, TKzThread)
  // Created suspended: the caller starts it. Creates the sequencer, so raises as it does (a
  // locked attach point, a port the system refuses). Without APort, a new Linux completion port.
  TThreadCommunication(const IPtr<IReveilThread>& AReveilThreadService,
                       const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                       const IPtr<IAbonneCommunication>& AAbonneCommunication,
                       bool AEncapsulerMessagesEnModeFlux,
                       std::unique_ptr<IPortTerminaison> APort = nullptr);

  // What the service calls to queue a command.
  TProxySequenceurCommunication& ProxySequenceur() { return *FProxySequenceur; }
  // Any thread: the channels' flow control; a resume wakes this thread while it lives.
  const std::shared_ptr<TControleFluxCanaux>& ControleFlux() const {
    return FSequenceur->ControleFlux();
  }

  // Any thread: queues the command, and wakes the loop when the chain was empty.
  void EmpilerAction(std::unique_ptr<TActionSequenceurCommunication> AAction);
  // Any thread: sends ADonnees on ACanal. When no command waits or runs and no write of the
  // channel waits, the sending thread writes what the socket takes at once and tells a sent
  // exchange (AIdEchange not 0) to the subscriber itself; the rest, or the whole message
  // otherwise, is queued as a command. Messages keep on each socket the order of the calls.
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees, int32_t AIdEchange);
  // Communication thread: runs the queued commands, in order. The exception of one frees it and
  // leaves the loop.
  void TraiterActions();

 protected:
  // Offers each command never run to Annuler, then frees the sequencer (which unlocks the attach
  // point and closes the port).
  ~TThreadCommunication() override;

  // Initialiser, the loop, and in every case Finaliser.
  void Execute() override;

 private:
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  std::mutex FSectionCritique;
  TPileObjetsEmpilables FPileInterne;  // communication thread
  TPileObjetsEmpilables FPileExterne;  // guarded by FSectionCritique
  bool FCommandesEnCours = false;      // taken from the chain and not all run yet; guarded too
  std::unique_ptr<TProxySequenceurCommunication> FProxySequenceur;
  const IPtr<IAbonneCommunication> FAbonneCommunication;
};
