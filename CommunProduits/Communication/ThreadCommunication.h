#pragma once

#include <memory>
#include <mutex>

#include "CommunProduits/Communication/PileActionsSequenceurCommunication.h"
#include "CommunProduits/Communication/SequenceurCommunication.h"
#include "CommunProduits/Execution/KzThread.h"

// The communication thread of one communication service: it owns the sequencer and spends its
// life in the sequencer's completion-port loop. The application thread reaches it only by queued
// commands (ProxySequenceur); one post to the port serves a burst of them.
//
// Thread: created, started and freed (with Detruire, after it has ended) on the application
// thread; EmpilerAction from any thread; the rest on the communication thread. The commands
// chain is guarded by FSectionCritique, held only to append or to take the whole chain.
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

  // Any thread: queues the command, and wakes the loop when the chain was empty.
  void EmpilerAction(std::unique_ptr<TActionSequenceurCommunication> AAction);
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
  std::unique_ptr<TProxySequenceurCommunication> FProxySequenceur;
  const IPtr<IAbonneCommunication> FAbonneCommunication;
};
