#pragma once

// The queue that multicast invokers run their calls through, one pending call to one subscriber
// at a time, first in first out. Invokers that share a queue run a call made from inside another's
// drain behind the invocations still pending, in one drain. Thread: the application's.

#include <exception>
#include <memory>

#include "CommunProduits/Objets/Modele/PileObjetsEmpilables.h"

enum TypeGestionExceptionInvocationMultiple : uint8_t { geiAbandonner, geiPoursuivre };

// One pending call to one subscriber.
class TInvocationMultiple : public TObjetEmpilable {
 public:
  KZ_CLASSE(TInvocationMultiple, TObjetEmpilable)

  // AException: the call's slot for its first exception (geiAbandonner), else null; it outlives
  // the invocation, since the call drains the queue before it returns.
  explicit TInvocationMultiple(std::exception_ptr* AException) : FException(AException) {}

  // Nothing once the slot holds an exception; a subscriber's exception is kept in the slot, or
  // dropped without one.
  void Traiter();

 protected:
  virtual void Executer() = 0;

 private:
  std::exception_ptr* FException;
};

class TPileInvocationsMultiples : public TPileObjetsEmpilables {
 public:
  ~TPileInvocationsMultiples();

  // Runs and frees the invocations, including those queued meanwhile, until none is left.
  void Traiter();
};

// What the two kinds of invokers share: the policy, the queue, the suspensions, and the run of one
// multicast call.
class TBaseInvocateurMultiple {
 public:
  // Runs through APile, borrowed, or without one through a queue of its own.
  TBaseInvocateurMultiple(TypeGestionExceptionInvocationMultiple AGestion,
                          TPileInvocationsMultiples* APile);
  TBaseInvocateurMultiple(const TBaseInvocateurMultiple&) = delete;
  TBaseInvocateurMultiple& operator=(const TBaseInvocateurMultiple&) = delete;

  TypeGestionExceptionInvocationMultiple GetGestionException() const { return FGestion; }
  bool EstSuspendu() const { return FSuspensions > 0; }

 protected:
  void SuspendreAppels() { ++FSuspensions; }
  void ReprendreAppels() { --FSuspensions; }

  // Nothing while suspended; else AEmpiler(slot or null) queues one invocation per subscriber,
  // the queue is drained, and the first exception kept is raised.
  template <class F>
  void Invoquer(F&& AEmpiler) {
    if (EstSuspendu()) return;
    std::exception_ptr exception;
    std::exception_ptr* emplacement = FGestion == geiAbandonner ? &exception : nullptr;
    AEmpiler(emplacement);
    FPile->Traiter();
    if (exception) std::rethrow_exception(exception);
  }
  TPileInvocationsMultiples& Pile() { return *FPile; }

 private:
  TypeGestionExceptionInvocationMultiple FGestion;
  std::unique_ptr<TPileInvocationsMultiples> FPilePropre;
  TPileInvocationsMultiples* FPile;  // FPilePropre's, or borrowed
  int32_t FSuspensions = 0;
};
