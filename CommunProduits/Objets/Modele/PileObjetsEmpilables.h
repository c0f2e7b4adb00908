#pragma once

#include "CommunProduits/Objets/Modele/Objet.h"

// An object that can be chained in a TPileObjetsEmpilables.
class TObjetEmpilable : public TObject {
 public:
  KZ_CLASSE(TObjetEmpilable, TObject)

 private:
  friend class TPileObjetsEmpilables;
  TObjetEmpilable* FSuivant = nullptr;
};

// Intrusive chain used as a queue or pool of objects: despite its name, first in, first out.
// Invariant: head and tail both null, or both set with the tail's FSuivant null.
// Thread: no lock; queues shared between threads are guarded by their owners, typically moving a
// whole chain at once with TransfererDepuis under the owner's lock.
class TPileObjetsEmpilables {
 public:
  TPileObjetsEmpilables() = default;
  TPileObjetsEmpilables(const TPileObjetsEmpilables&) = delete;
  TPileObjetsEmpilables& operator=(const TPileObjetsEmpilables&) = delete;
  ~TPileObjetsEmpilables();

  // Appends at the tail; null is ignored. The chain owns the object until it is taken.
  void Empiler(TObjetEmpilable* AObjetEmpilable);
  // Takes the head, unless the chain is empty or its head is APasLui.
  bool TryDepiler(TObjetEmpilable*& AObjetEmpilable, const TObjetEmpilable* APasLui = nullptr);
  void Vider(bool ADetruireObjets);
  bool EstVide() const { return FPremierObjetEmpilable == nullptr; }
  // Appends the whole chain of APile and leaves it empty.
  void TransfererDepuis(TPileObjetsEmpilables& APile);

 private:
  TObjetEmpilable* FPremierObjetEmpilable = nullptr;
  TObjetEmpilable* FDernierObjetEmpilable = nullptr;
};
