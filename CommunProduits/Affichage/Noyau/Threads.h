#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "CommunProduits/Objets/Modele/Possede.h"

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The toolkit's thread class on a TKzThread: created suspended, started by Start, its body in
// Execute. Synchronize runs a call on the main thread and waits for it; Queue posts one without
// waiting (the main-thread call queue, served by the loop's idle step and by WaitFor). A priority
// below normal raises the thread's nice value (lowering its share); higher ones need privileges
// the program does not ask for and stay normal. With FreeOnTerminate the main thread frees the
// thread once its body has returned.
//
// Thread: the creator (the main thread) owns it and frees it with Detruire, which asks the body to
// stop and joins; Terminated and Synchronize are the body's.
class TThread : public TObject {
 public:
  KZ_CLASSE(TThread, TObject)
  TThread();

  // Before Start.
  TThreadPriority Priority = tpNormal;
  bool FreeOnTerminate = false;

  void Start();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  bool Finished() const;
  // Until the body has returned; on the main thread, the calls queued for it meanwhile are served
  // (a body waiting in Synchronize goes on).
  void WaitFor();

  void Synchronize(const std::function<void()>& AAppel);
  void Queue(std::function<void()> AAppel);

 protected:
  ~TThread() override;
  void AvantDestruction() override;

  virtual void Execute() = 0;

 private:
  class TFil;

  void Principal();

  TPossede<TFil> FFil;
  std::atomic<bool> FTerminated{false};
  mutable std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FFini = false;         // guarded by FVerrou
  int FAppelsEnAttente = 0;   // guarded by FVerrou: Synchronize calls posted, not yet served
};

// A recursive lock; TryEnter takes it only when free (or already held by this thread).
class TCriticalSection {
 public:
  void Enter() { FVerrou.lock(); }
  void Leave() { FVerrou.unlock(); }
  bool TryEnter() { return FVerrou.try_lock(); }
  void Acquire() { Enter(); }
  void Release() { Leave(); }

 private:
  std::recursive_mutex FVerrou;
};
