/*
 * Runs the pending multicast calls one by one and frees each after its run. An exception stays in
 * its call's slot, so the drain goes on and later invocations of that call are taken off without
 * running.
 */
#include "CommunProduits/Communication/Interlocuteurs/InvocationsMultiples.h"

#include <memory>

void TInvocationMultiple::Traiter() {
  if (FException && *FException) return;
  try {
    Executer();
  } catch (...) {
    if (FException) *FException = std::current_exception();
  }
}

// Invocations still queued are run here, not dropped.
TPileInvocationsMultiples::~TPileInvocationsMultiples() { Traiter(); }

void TPileInvocationsMultiples::Traiter() {
  TObjetEmpilable* objet = nullptr;
  // Each invocation leaves the queue before it runs, so a nested drain started by a subscriber
  // cannot run it twice.
  while (TryDepiler(objet)) {
    struct TLiberation {
      TObjetEmpilable* Objet;
      ~TLiberation() { Detruire(Objet); }
    } liberation{objet};
    static_cast<TInvocationMultiple*>(objet)->Traiter();
  }
}

// FPilePropre is declared before FPile, so it exists when FPile takes its pointer.
TBaseInvocateurMultiple::TBaseInvocateurMultiple(TypeGestionExceptionInvocationMultiple AGestion,
                                                 TPileInvocationsMultiples* APile)
    : FGestion(AGestion),
      FPilePropre(APile ? nullptr : std::make_unique<TPileInvocationsMultiples>()),
      FPile(APile ? APile : FPilePropre.get()) {}
