#pragma once

#include <atomic>
#include <exception>

#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Internet/ThreadConfigClientsHttp.h"

// The worker of a treatment: network work runs here, never on the watcher thread. When its work
// is over, its results final, it is marked done and wakes the watcher, whose pass collects the
// treatment at once.
class TThreadTraitementConfigClientsHttp : public TKzThread {
 public:
  KZ_CLASSE(TThreadTraitementConfigClientsHttp, TKzThread)
  // Registers with AThreadConfig, which outlives it.
  explicit TThreadTraitementConfigClientsHttp(TThreadConfigClientsHttp& AThreadConfig);
  ~TThreadTraitementConfigClientsHttp() override;

  // Any thread: the work is over and its results may be read.
  bool GetTermine() const { return FTermine.load(); }
  // Once terminated: the error that ended the work, null when none.
  std::exception_ptr ExceptionTravail() const { return FExceptionTravail; }

 protected:
  TThreadConfigClientsHttp& ThreadConfig() const { return FThreadConfig; }
  // The work itself.
  virtual void Travailler() = 0;

 private:
  void Execute() final;

  TThreadConfigClientsHttp& FThreadConfig;
  std::exception_ptr FExceptionTravail;  // written before FTermine
  std::atomic<bool> FTermine{false};
  // Until the body's last signal, or the destruction of a worker never run.
  bool FInscrit = true;
};
