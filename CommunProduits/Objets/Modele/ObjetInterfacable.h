#pragma once

#include <atomic>
#include <cstdint>

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/Objet.h"

class IAvecConteneur : public IInterface {
 public:
  static constexpr TGUID IID{"{9F05F894-1D75-4419-9290-49726A62FAA8}"};
  using Parent = IInterface;

  virtual IPtr<IInterface> GetConteneur() = 0;
  // The container is not counted by the part: AConteneur may be null.
  virtual void SetConteneur(IInterface* AConteneur, bool ADelegerQueryInterface) = 0;
};

// Reference-counted base of every object handed out as an interface.
//
// Lifetime: objects are made by Creer<T>(...) so that references taken inside the constructor never
// free them, and end through Detruire (explicit free), Liberer (free by an owner) or the last
// _Release of a self-freeing object. The count may be handed over to a container (SetConteneur),
// so that a part lives as long as the aggregate that exposes it.
//
// Thread: counts are plain integers; an object is used by one thread at a time
// (TObjetInterfacableAtomique for the few shared between threads).
class TObjetInterfacable : public TObject, public IAvecConteneur {
 public:
  KZ_CLASSE(TObjetInterfacable, TObject)

  explicit TObjetInterfacable(bool ALibererAZero);

  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override;
  int32_t _Release() override;

  IPtr<IInterface> GetConteneur() override;
  void SetConteneur(IInterface* AConteneur, bool ADelegerQueryInterface) override;

  // Free by an owner: at once when nothing holds the object, else at its last release.
  void Liberer();

  int32_t CompteurReferences() const { return FCompteurReferences; }
  bool EstEnDestruction() const { return FEnDestruction; }

  // The object's own IInterface (the one of its first interface).
  IInterface* CommeInterface() { return static_cast<IAvecConteneur*>(this); }

  bool GetInterface(const TGUID& AIid, void** AObjet) override {
    return TrouverInterface(AIid, AObjet);
  }

 protected:
  ~TObjetInterfacable() override;

  // Raises on a second destruction, or while interface references remain.
  void AvantDestruction() override;

  // Looks up an interface the object offers; derived classes add theirs in front.
  virtual bool TrouverInterface(const TGUID& AIid, void** AObjet);

  // Counted lookup of I and its ancestors on this object's I subobject.
  template <class I, class Soi>
  static bool ChercherDans(Soi* ASoi, const TGUID& AIid, void** AObjet) {
    if (AIid == I::IID) {
      I* interface = static_cast<I*>(ASoi);
      interface->_AddRef();
      *AObjet = interface;
      return true;
    }
    if constexpr (std::is_same_v<I, IInterface>) {
      return false;
    } else {
      return ChercherDans<typename I::Parent>(static_cast<I*>(ASoi), AIid, AObjet);
    }
  }

  // Frees a self-freeing, constructed object whose count has just fallen to ACompteur = 0.
  int32_t ApresRelease(int32_t ACompteur);
  bool CompteDelegue() const { return FConteneur != nullptr; }

  int32_t FCompteurReferences = 0;

 private:
  template <class T, class... A>
  friend T* Creer(A&&... AArgs);

  IInterface* FConteneur = nullptr;  // not counted
  bool FDelegerQueryInterface = false;
  bool FLibererAZero;
  bool FConstruit = false;
  bool FEnDestruction = false;
};

// Implements the interfaces Is... on top of Base: writes the IInterface methods once for all of
// them and offers them to queries, most derived class first.
template <class Base, class... Is>
class TImplemente : public Base, public Is... {
 public:
  using Base::Base;

  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override {
    return Base::QueryInterface(AIid, AObjet);
  }
  int32_t _AddRef() override { return Base::_AddRef(); }
  int32_t _Release() override { return Base::_Release(); }

 protected:
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override {
    return (TObjetInterfacable::ChercherDans<Is>(this, AIid, AObjet) || ...) ||
           Base::TrouverInterface(AIid, AObjet);
  }
};

// Creation of every interfaced object: the object counts as constructed only once its constructor
// has returned. The result is not counted: assign it to an IPtr, or keep it as its owner.
template <class T, class... A>
T* Creer(A&&... AArgs) {
  T* objet = new T(std::forward<A>(AArgs)...);
  static_cast<TObjetInterfacable*>(objet)->FConstruit = true;
  return objet;
}

// Twin whose count is atomic, for objects shared between threads. The container hand-over is still
// meant for one thread.
class TObjetInterfacableAtomique : public TObjetInterfacable {
 public:
  KZ_CLASSE(TObjetInterfacableAtomique, TObjetInterfacable)
  using TObjetInterfacable::TObjetInterfacable;

  int32_t _AddRef() override;
  int32_t _Release() override;
};
