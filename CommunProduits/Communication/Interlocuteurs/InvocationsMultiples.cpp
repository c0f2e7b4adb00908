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

TPileInvocationsMultiples::~TPileInvocationsMultiples() { Traiter(); }

void TPileInvocationsMultiples::Traiter() {
  TObjetEmpilable* objet = nullptr;
  while (TryDepiler(objet)) {
    struct TLiberation {
      TObjetEmpilable* Objet;
      ~TLiberation() { Detruire(Objet); }
    } liberation{objet};
    static_cast<TInvocationMultiple*>(objet)->Traiter();
  }
}

TBaseInvocateurMultiple::TBaseInvocateurMultiple(TypeGestionExceptionInvocationMultiple AGestion,
                                                 TPileInvocationsMultiples* APile,
                                                 bool APossedePile)
    : FGestion(AGestion),
      FPile(APile ? APile : new TPileInvocationsMultiples),
      FPossedePile(APile ? APossedePile : true) {}

TBaseInvocateurMultiple::~TBaseInvocateurMultiple() {
  if (FPossedePile) delete FPile;
}
