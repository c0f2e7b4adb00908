#pragma once

// Multicast invokers: one object of a subscriber type whose every call goes to all the subscribers
// registered with it, in order, through a queue of invocations (InvocationsMultiples.h). The
// subscriber type is an invocable interface (any KZ_INTERFACE_INVOCABLE) or a delegate
// (TDelegue). Thread: the application's.

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InvocationsMultiples.h"
#include "CommunProduits/Communication/Services/ConcentrateurDInterface.h"

// The invoker of an interface. Subscribers are counted references to interfaces of its GUID.
class IInvocateurMultipleInterface : public IInterface {
 public:
  static constexpr TGUID IID{"{4A8F3E27-61C4-4E0B-9D1A-7B2C5E8F0A36}"};
  using Parent = IInterface;

  virtual TGUID GetGuid() = 0;
  // The multicast object: the generated interface of the GUID, counted on the invoker.
  virtual IPtr<IInterface> GetInvocateur() = 0;
  virtual int32_t Nombre() = 0;
  // False, nothing added, when already there. "Interface non supportée" for an object that does
  // not offer the GUID.
  virtual bool Ajouter(const IPtr<IInterface>& AAbonne, bool AEnTete = false) = 0;
  virtual bool Retirer(const IPtr<IInterface>& AAbonne) = 0;
  virtual void Vider() = 0;
  // While suspended more often than resumed, calls of the multicast object do nothing.
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;

  template <Interface I>
  IPtr<I> GetInvocateurDe() {
    return As<I>(GetInvocateur());
  }
};

// A method bound to its object, compared by (object, method) so that it can be removed again. Not
// counted: the object removes itself before it dies.
template <class Signature>
class TDelegue;

template <class... A>
class TDelegue<void(A...)> {
 public:
  using Signature = void(A...);

  TDelegue() = default;
  template <class C>
  TDelegue(C* AObjet, void (C::*AMethode)(A...)) : FObjet(AObjet) {
    static_assert(sizeof AMethode <= sizeof FMethode);
    std::memcpy(FMethode, &AMethode, sizeof AMethode);
    FAppel = &Appeler<C>;
  }

  void operator()(A... AArguments) const {
    FAppel(FObjet, FMethode, std::forward<A>(AArguments)...);
  }
  explicit operator bool() const { return FAppel != nullptr; }
  friend bool operator==(const TDelegue& X, const TDelegue& Y) {
    return X.FObjet == Y.FObjet && X.FAppel == Y.FAppel &&
           std::memcmp(X.FMethode, Y.FMethode, sizeof X.FMethode) == 0;
  }

 private:
  using TypeAppel = void (*)(void*, const unsigned char*, A...);

  template <class C>
  static void Appeler(void* AObjet, const unsigned char* AMethode, A... AArguments) {
    void (C::*methode)(A...);
    std::memcpy(&methode, AMethode, sizeof methode);
    (static_cast<C*>(AObjet)->*methode)(std::forward<A>(AArguments)...);
  }

  void* FObjet = nullptr;
  TypeAppel FAppel = nullptr;
  alignas(void*) unsigned char FMethode[2 * sizeof(void*)] = {};
};

// The invoker of a delegate type. No GUID: found by type only.
template <class Signature>
class IInvocateurMultipleDelegue : public IInterface {
 public:
  using Parent = IInterface;

  virtual TDelegue<Signature> GetInvocateur() = 0;
  virtual int32_t Nombre() = 0;
  virtual bool Ajouter(const TDelegue<Signature>& AAbonne, bool AEnTete = false) = 0;
  virtual bool Retirer(const TDelegue<Signature>& AAbonne) = 0;
  virtual void Vider() = 0;
  virtual void Suspendre() = 0;
  virtual void Reprendre() = 0;
};

template <class T>
struct KzTraitsInvocateurMultiple {
  using Type = IInvocateurMultipleInterface;
};
template <class S>
struct KzTraitsInvocateurMultiple<TDelegue<S>> {
  using Type = IInvocateurMultipleDelegue<S>;
};
// The invoker of subscriber type T: an invocable interface or a TDelegue.
template <class T>
using IInvocateurMultiple = typename KzTraitsInvocateurMultiple<T>::Type;

// Frees itself with its last reference. Its multicast object counts on it. The description and
// the multicast object are made when first asked for: an invoker that nobody calls costs little.
class TObjInvocateurMultipleInterface
    : public TImplemente<TObjetInterfacable, IInvocateurMultipleInterface,
                         IAvecInfoServiceInvocable>,
      public TBaseInvocateurMultiple {
 public:
  KZ_CLASSE(TObjInvocateurMultipleInterface, TObjetInterfacable)

  // AInfo concords with AEntree's declaration; null, the declaration's own description. APile
  // null: a queue of its own.
  TObjInvocateurMultipleInterface(const TEntreeServiceInvocable& AEntree,
                                  IPtr<IInfoServiceInvocable> AInfo,
                                  TypeGestionExceptionInvocationMultiple AGestion,
                                  TPileInvocationsMultiples* APile = nullptr);
  ~TObjInvocateurMultipleInterface() override;

  TGUID GetGuid() override { return FGuid; }
  IPtr<IInterface> GetInvocateur() override;
  int32_t Nombre() override { return static_cast<int32_t>(FAbonnes.size()); }
  bool Ajouter(const IPtr<IInterface>& AAbonne, bool AEnTete) override;
  bool Retirer(const IPtr<IInterface>& AAbonne) override;
  void Vider() override;
  void Suspendre() override { SuspendreAppels(); }
  void Reprendre() override { ReprendreAppels(); }
  IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() override;

  // Method ANumero on every subscriber, with the arguments at AArguments.
  void InvoquerMethode(int32_t ANumero, void* const* AArguments);

 protected:
  // The service GUID answers with the multicast object.
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override;

 private:
  class TConcentrateur;
  class TInvocation;

  // The subscriber's interface of the GUID.
  IPtr<IInterface> InterfaceAbonne(const IPtr<IInterface>& AAbonne);
  // The one that makes the multicast object, generated on the first call.
  TConcentrateur& Concentrateur();

  TEntreeServiceInvocable FEntree;
  TGUID FGuid;
  IPtr<IInfoServiceInvocable> FInfo;
  std::vector<IPtr<IInterface>> FAbonnes;
  std::unique_ptr<TConcentrateur> FConcentrateur;
};

// A new invoker of AEntree's interface, with the declaration's own description; over APile, which
// it does not own, when given, else over a queue of its own.
IPtr<IInvocateurMultipleInterface> InstancierInvocateurMultiple(
    const TEntreeServiceInvocable& AEntree, TypeGestionExceptionInvocationMultiple AGestion,
    TPileInvocationsMultiples* APile = nullptr);

template <class S>
class TObjInvocateurMultiplePtrMethode;

template <class... A>
class TObjInvocateurMultiplePtrMethode<void(A...)>
    : public TImplemente<TObjetInterfacable, IInvocateurMultipleDelegue<void(A...)>>,
      public TBaseInvocateurMultiple {
 public:
  KZ_CLASSE(TObjInvocateurMultiplePtrMethode, TObjetInterfacable)
  using TypeDelegue = TDelegue<void(A...)>;

  explicit TObjInvocateurMultiplePtrMethode(TypeGestionExceptionInvocationMultiple AGestion,
                                            TPileInvocationsMultiples* APile = nullptr)
      : TImplemente<TObjetInterfacable, IInvocateurMultipleDelegue<void(A...)>>(true),
        TBaseInvocateurMultiple(AGestion, APile) {}

  TypeDelegue GetInvocateur() override {
    return TypeDelegue(this, &TObjInvocateurMultiplePtrMethode::Invoquer);
  }
  int32_t Nombre() override { return static_cast<int32_t>(FAbonnes.size()); }
  bool Ajouter(const TypeDelegue& AAbonne, bool AEnTete) override {
    if (std::find(FAbonnes.begin(), FAbonnes.end(), AAbonne) != FAbonnes.end()) return false;
    FAbonnes.insert(AEnTete ? FAbonnes.begin() : FAbonnes.end(), AAbonne);
    return true;
  }
  bool Retirer(const TypeDelegue& AAbonne) override {
    auto it = std::find(FAbonnes.begin(), FAbonnes.end(), AAbonne);
    if (it == FAbonnes.end()) return false;
    FAbonnes.erase(it);
    return true;
  }
  void Vider() override { FAbonnes.clear(); }
  void Suspendre() override { SuspendreAppels(); }
  void Reprendre() override { ReprendreAppels(); }

  // Every subscriber gets the arguments: by-value ones copied for each, references shared.
  void Invoquer(A... AArguments) {
    // Counted for the call: a subscriber may release the last outside reference.
    const IPtr<IInterface> soi(this->CommeInterface());
    auto arguments = std::tie(AArguments...);
    TBaseInvocateurMultiple::Invoquer([&](std::exception_ptr* AException) {
      for (const TypeDelegue& abonne : FAbonnes)
        Pile().Empiler(new TInvocation(AException, abonne, &arguments));
    });
  }

 private:
  class TInvocation : public TInvocationMultiple {
   public:
    TInvocation(std::exception_ptr* AException, TypeDelegue AAbonne, std::tuple<A&...>* AArguments)
        : TInvocationMultiple(AException), FAbonne(AAbonne), FArguments(AArguments) {}

   protected:
    void Executer() override { std::apply(FAbonne, *FArguments); }

   private:
    TypeDelegue FAbonne;
    std::tuple<A&...>* FArguments;  // the multicast call's, which drains before it returns
  };

  std::vector<TypeDelegue> FAbonnes;
};
