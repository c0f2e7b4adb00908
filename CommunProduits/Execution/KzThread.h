#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Objets/Modele/Objet.h"

// Base of the program's worker threads. Created suspended: the creator starts it with Demarrer.
// A thread made with an initialisation handshake lets its creator wait, in
// AttendreFinInitialisation, until the body has called SignalerFinInitialisation or has ended.
//
// The worker wakes the main thread through the controller's IReveilThread, else through the
// main-thread wake-up hook, and does so once more when its body has returned (GetFini is then
// true), so that a wait for its end needs no other wake-up. The controller's reference is taken on
// the creating (main) thread and released after the join: the worker never counts references of
// main-thread objects.
//
// Freed with Detruire, on the thread that owns it: the terminated flag is set and the thread
// joined before anything is destroyed, so a descendant's members outlive its body. A body that
// blocks must first be woken by its owner.
class TKzThread : public TObject {
 public:
  KZ_CLASSE(TKzThread, TObject)
  TKzThread(const IPtr<IReveilThread>& AReveilThreadControle, bool AAvecInitialisation);

  void Demarrer();

  // Body only: the initialisation is complete.
  void SignalerFinInitialisation();
  // Creator, only with the handshake; waits without limit. Returns once the body has signalled;
  // when the body ended first, raises the exception that ended it (once; taken over from the
  // thread), or Exception "Aucun message" when it ended without one.
  void AttendreFinInitialisation();

  // Asks the body to stop; the body polls GetTerminated.
  void Terminer();
  bool GetTerminated() const { return FTerminated.load(); }
  // The body has returned (its outcome is then readable without a lock).
  bool GetFini() const;
  // Joins the thread; at once when it never started or was joined already.
  void AttendreFin();
  // The exception that ended the body, null when none or already taken.
  std::exception_ptr PrendreExceptionFin();

  // Any thread: wakes the main thread (controller's Reveiller, else the hook).
  void ReveillerThreadPrincipal();

 protected:
  ~TKzThread() override;
  void AvantDestruction() override;

  // The thread's body.
  virtual void Execute() = 0;

 private:
  void Principal();

  const IPtr<IReveilThread> FReveilThreadControle;
  // Read only by the assertion of the handshake's misuse.
  [[maybe_unused]] const bool FAvecInitialisation;
  std::thread FThread;
  std::atomic<bool> FTerminated{false};

  // The end of initialisation and the end of the body share one lock and one condition.
  mutable std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FInitialisationSignalee = false;  // guarded by FVerrou
  bool FFini = false;                    // guarded by FVerrou
  std::exception_ptr FExceptionFin;      // guarded by FVerrou
};
