#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "CommunProduits/Objets/Conteneurs/AllocateurParBloc.h"

// What an objects allocator needs of the type it places.
struct TypeOperationsObjet {
  int32_t Taille;
  bool CleanupNecessaire;  // the type's destructor has work to do
  void (*Finaliser)(void* AObjet);
};

template <class T>
TypeOperationsObjet OperationsObjet() {
  static_assert(alignof(T) <= 8, "block elements are only 8-aligned");
  return {static_cast<int32_t>(sizeof(T)), !std::is_trivially_destructible_v<T>,
          [](void* AObjet) { std::destroy_at(static_cast<T*>(AObjet)); }};
}

// Places objects of one type in block elements. Live elements carry the allocator's address in an
// owner slot, one word after the object, whenever objects need finalising, so that every live
// object can be destroyed in one sweep.
class TAllocateurRawObjects : public TAllocateurParBloc {
 public:
  TAllocateurRawObjects(const TypeOperationsObjet& AOperations, int32_t ATailleBlocInitial,
                        bool ADestructeurNecessaire);
  ~TAllocateurRawObjects() override;

  // Zeroed storage for one object, which the caller constructs in place (Placer does both).
  virtual void* AllouerObjet();
  // Finalises the object when its type needs it, then gives its element back.
  virtual void DetruireObjet(void* AObjet);
  // Destroys every live object.
  void DetruireTousLesObjets();
  void Clear() override;

  template <class T, class... A>
  T* Placer(A&&... AArgs);

  bool CleanupNecessaire() const { return FCleanupNecessaire; }
  bool DestructeurNecessaire() const { return FDestructeurNecessaire; }
  // Live object, when elements carry an owner slot.
  bool EstVivant(void* AObjet) const { return FOffsetOwner && SlotOwner(AObjet) == this; }

 private:
  TypeOperationsObjet FOperations;
  bool FDestructeurNecessaire;
  bool FCleanupNecessaire;
};

template <class T, class... A>
T* TAllocateurRawObjects::Placer(A&&... AArgs) {
  void* element = AllouerObjet();
  try {
    return new (element) T(std::forward<A>(AArgs)...);
  } catch (...) {
    LibererElement(element);
    throw;
  }
}
