#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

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
// Lifetime: the creation call says it. CreerReference<I, T>(...) hands out a counted IPtr<I> to a
// self-freeing object, which ends at its last _Release; CreerPossede<T>(...) (Possede.h) hands out
// its one owner, which frees it through Liberer. The raw Creer<T> is for the object model itself.
// Either way references taken inside the constructor never free the object. The count may be
// handed over to a container (SetConteneur), so that a part lives as long as the aggregate that
// exposes it.
//
// Thread: counts are plain integers, kept by the thread that first counts the object (checked in
// debug builds: see DefinirEchecThreadProprietaire); TObjetInterfacableAtomique for the few shared
// between threads.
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

  // The count itself, without the owning-thread check.
  int32_t AjouterReference();
  int32_t RetirerReference();
  // Frees a self-freeing, constructed object whose count has just fallen to ACompteur = 0.
  int32_t ApresRelease(int32_t ACompteur);
  bool CompteDelegue() const { return FConteneur != nullptr; }

  int32_t FCompteurReferences = 0;

 private:
  template <class T, class... A>
  friend T* Creer(A&&... AArgs);

#ifdef NDEBUG
  void VerifierThread() {}
#else
  void VerifierThread();
  std::atomic<std::thread::id> FThreadProprietaire{};  // none until first counted
#endif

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
// has returned. The result is not counted: the object model's own form, behind the two below.
template <class T, class... A>
T* Creer(A&&... AArgs) {
  T* objet = new T(std::forward<A>(AArgs)...);
  static_cast<TObjetInterfacable*>(objet)->FConstruit = true;
  return objet;
}

// A new self-freeing object, counted as its interface I (T itself when I is not given).
template <class I, class T = I, class... A>
requires std::is_convertible_v<T*, I*> IPtr<I> CreerReference(A&&... AArgs) {
  return IPtr<I>(Creer<T>(std::forward<A>(AArgs)...));
}

// Called, in debug builds, when an object counted by one thread is counted by another; aborts
// with a message until a test puts its own. Returns the previous one.
using TEchecThreadProprietaire = void (*)(const TObjetInterfacable& AObjet);
TEchecThreadProprietaire DefinirEchecThreadProprietaire(TEchecThreadProprietaire AEchec);

// Twin whose count is atomic, for objects shared between threads. The container hand-over is still
// meant for one thread.
class TObjetInterfacableAtomique : public TObjetInterfacable {
 public:
  KZ_CLASSE(TObjetInterfacableAtomique, TObjetInterfacable)
  using TObjetInterfacable::TObjetInterfacable;

  int32_t _AddRef() override;
  int32_t _Release() override;
};
