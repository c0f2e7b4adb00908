#pragma once

// A counted holder of a plain pointer to an object that clears it when it closes: whoever holds
// the holder reaches the object while it is open, and never keeps it alive.

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Found by type only, as the delegates' invokers are: no GUID of its own.
template <class T>
class IReferenceIndirecte : public IInterface {
 public:
  using Parent = IInterface;

  // Null once the object has closed.
  virtual T* GetObjet() = 0;
  virtual void SetObjet(T* AObjet) = 0;
};

template <class T>
class TReferenceIndirecte : public TImplemente<TObjetInterfacable, IReferenceIndirecte<T>> {
 public:
  KZ_CLASSE(TReferenceIndirecte, TObjetInterfacable)
  explicit TReferenceIndirecte(T* AObjet)
      : TImplemente<TObjetInterfacable, IReferenceIndirecte<T>>(true), FObjet(AObjet) {}

  T* GetObjet() override { return FObjet; }
  void SetObjet(T* AObjet) override { FObjet = AObjet; }

 private:
  T* FObjet;
};
