#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

KZ_DECLARER_EXCEPTION(EComponentError, Exception);

enum TOperation { opInsert, opRemove };

// csDesigning is never set: there is no designer.
enum TComponentStateFlag : uint8_t { csLoading = 1, csDestroying = 2, csDesigning = 4 };
using TComponentState = uint8_t;

class TComponent;

// The key that only CreerComposant makes: every component constructor takes it, so that no
// component is made without its after-construction step.
class TCleComposant {
 private:
  TCleComposant() = default;
  template <class T, class... A>
  friend void CreerComposantDans(T*& AReference, TComponent* AOwner, A&&... AArguments);
};

// An interfaced object that its owner frees (never freed at zero count; freeing one that an
// interface reference still holds raises and leaves it whole). An owner frees its components last
// inserted first, each removal told (opRemove) to the owner, to the owner's other components and
// to the components that asked a free notification, each once.
//
// Two-step construction: the constructor sets fields only; AfterConstruction, virtual, runs the
// steps that need the derived class's overrides (descriptions, Loaded, OnCreate...). Likewise the
// free runs its steps before the destructors, while the overrides still answer: Destroying, the
// notifications, the owned components freed, the removal from the owner.
//
// Thread: main thread.
class TComponent : public TObjetInterfacable {
 public:
  KZ_CLASSE(TComponent, TObjetInterfacable)
  TComponent(TCleComposant ACle, TComponent* AOwner);

  TComponent* GetOwner() const { return FOwner; }
  int32_t GetComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
  TComponent* GetComponents(int32_t AIndex) const { return FComponents.at(AIndex); }
  const String& GetName() const { return FName; }
  // A valid identifier, unique among the owner's components, case ignored; empty allowed.
  virtual void SetName(StringView AName);
  intptr_t Tag = 0;
  TComponentState GetComponentState() const { return FComponentState; }

  // Among the owned components, case ignored; null when none.
  TComponent* FindComponent(StringView AName) const;
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees the owned components, last inserted first.
  void DestroyComponents();
  void Destroying();

 protected:
  ~TComponent() override;
  void AvantDestruction() override;

  virtual void AfterConstruction() {}
  virtual void Notification(TComponent* AComponent, TOperation AOperation);
  virtual void Loaded() { FComponentState &= ~csLoading; }

  TComponentState FComponentState = 0;

 private:
  template <class T, class... A>
  friend void CreerComposantDans(T*& AReference, TComponent* AOwner, A&&... AArguments);

  // The owner's list without notification.
  void Retirer(TComponent* AComponent);
  // A valid identifier, no other component of AOwner named so.
  void ValiderNom(StringView AName, const TComponent* AOwner) const;

  TComponent* FOwner = nullptr;
  String FName;
  std::vector<TComponent*> FComponents;     // owned
  std::vector<TComponent*> FFreeNotifies;   // not owned; each lists this one in turn
};

// The one way to make a component: its constructor (fields), its insertion in AOwner, then its
// AfterConstruction; when that raises, the component is freed and the exception goes on. The
// result belongs to AOwner, or to the caller (Detruire) when AOwner is null.
//
// CreerComposantDans sets AReference before the after-construction step (whose code may read it)
// and back to null when the creation raises.
template <class T, class... A>
void CreerComposantDans(T*& AReference, TComponent* AOwner, A&&... AArguments) {
  AReference = nullptr;
  T* composant = Creer<T>(TCleComposant(), AOwner, std::forward<A>(AArguments)...);
  try {
    if (AOwner) AOwner->InsertComponent(composant);
    AReference = composant;
    static_cast<TComponent*>(composant)->AfterConstruction();
  } catch (...) {
    AReference = nullptr;
    Detruire(composant);
    throw;
  }
}

template <class T, class... A>
T* CreerComposant(TComponent* AOwner, A&&... AArguments) {
  T* composant;
  CreerComposantDans(composant, AOwner, std::forward<A>(AArguments)...);
  return composant;
}

// The finders of components by global name: each is asked in registration order until one
// answers. Registration returns the number that unregisters it.
using TFindGlobalComponent = std::function<TComponent*(StringView AName)>;
int32_t RegisterFindGlobalComponentProc(TFindGlobalComponent AFinder);
void UnregisterFindGlobalComponentProc(int32_t ANumero);
TComponent* FindGlobalComponent(StringView AName);
