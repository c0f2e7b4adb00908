/*
 * Lets a test run a function of its own as the body of a TKzThread. DemarrerThread builds the
 * worker, starts it and returns its sole owner, which ends it through Detruire.
 */
#pragma once

#include <functional>
#include <memory>

#include "CommunProduits/Execution/KzThread.h"

// A worker whose body the test gives.
class TThreadScripte : public TKzThread {
 public:
  KZ_CLASSE(TThreadScripte, TKzThread)
  TThreadScripte(const IPtr<IReveilThread>& AReveilThreadControle, bool AAvecInitialisation,
                 std::function<void(TThreadScripte&)> ACorps)
      : TKzThread(AReveilThreadControle, AAvecInitialisation), FCorps(std::move(ACorps)) {}

 protected:
  void Execute() override { FCorps(*this); }

 private:
  // Runs on the worker's thread, so whatever it captures by reference must outlive the worker.
  std::function<void(TThreadScripte&)> FCorps;
};

struct TDetruireThreadScripte {
  void operator()(TThreadScripte* AThread) const { Detruire(AThread); }
};
using PtrThreadScripte = std::unique_ptr<TThreadScripte, TDetruireThreadScripte>;

inline PtrThreadScripte DemarrerThread(const IPtr<IReveilThread>& AReveilThreadControle,
                                       bool AAvecInitialisation,
                                       std::function<void(TThreadScripte&)> ACorps) {
  // Owned before it starts, so that an exception from Demarrer still releases it through Detruire.
  PtrThreadScripte thread(
      new TThreadScripte(AReveilThreadControle, AAvecInitialisation, std::move(ACorps)));
  thread->Demarrer();
  return thread;
}
