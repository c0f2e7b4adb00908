#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Guid.h"

// Interfaces are abstract classes without state. Each states its GUID (IID) and its parent
// interface (Parent); inheritance between interfaces is single and non-virtual, so every interface
// pointer is also an IInterface pointer at the same address.

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

class IInterface {
 public:
  static constexpr TGUID IID{"{00000000-0000-0000-C000-000000000046}"};

  // AObjet receives a counted pointer to the interface named by AIid, typed as that interface.
  virtual HRESULT QueryInterface(const TGUID& AIid, void** AObjet) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  ~IInterface() = default;
};

template <class I>
concept Interface = std::is_base_of_v<IInterface, I> && requires {
  I::IID;
};

// What an IPtr may hold: an interface, or a class implementing some, held whole.
template <class T>
concept Compte = std::is_base_of_v<IInterface, T>;

// Counted reference to an interface (the platform's interface variable). Taking one from a raw
// pointer is spelt out (ReferenceVers), so that a new object's owner is never left unsaid. The
// constructors hold the constraint, as templates so that it is checked where an IPtr is made
// (compilers may check a plain member's constraint with the class), and the type may be named
// while I is only declared.
template <class I>
class IPtr {
 public:
  template <class J = I>
  requires Compte<J> IPtr() {}
  template <class J = I>
  requires Compte<J> IPtr(std::nullptr_t) {}
  template <class J = I>
  requires Compte<J>
  explicit IPtr(I* APtr) : FPtr(APtr) {
    if (FPtr) FPtr->_AddRef();
  }
  IPtr(const IPtr& AAutre) : IPtr(AAutre.FPtr) {}
  IPtr(IPtr&& AAutre) noexcept : FPtr(std::exchange(AAutre.FPtr, nullptr)) {}
  template <class J>
  requires std::is_convertible_v<J*, I*> IPtr(const IPtr<J>& AAutre)
      : IPtr(static_cast<I*>(AAutre.get())) {}
  template <class J>
  requires std::is_convertible_v<J*, I*> IPtr(IPtr<J>&& AAutre)
  noexcept : FPtr(static_cast<I*>(AAutre.Detacher())) {}
  ~IPtr() { Vider(); }

  IPtr& operator=(IPtr AAutre) noexcept {
    std::swap(FPtr, AAutre.FPtr);
    return *this;
  }

  // Takes over a reference already counted (the out value of QueryInterface).
  static IPtr Adopter(I* APtr) {
    IPtr p;
    p.FPtr = APtr;
    return p;
  }
  // Gives up the reference without releasing it.
  I* Detacher() { return std::exchange(FPtr, nullptr); }

  void Vider() {
    if (I* p = std::exchange(FPtr, nullptr)) p->_Release();
  }

  I* get() const { return FPtr; }
  I* operator->() const { return FPtr; }
  I& operator*() const { return *FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

  template <class J>
  friend bool operator==(const IPtr& A, const IPtr<J>& B) {
    return static_cast<const void*>(A.get()) == static_cast<const void*>(B.get());
  }
  friend bool operator==(const IPtr& A, std::nullptr_t) { return A.FPtr == nullptr; }

 private:
  I* FPtr = nullptr;
};

// A new counted reference to an object already alive, such as a class handing itself out.
template <class I, class T>
requires Compte<I> && std::is_convertible_v<T*, I*> IPtr<I> ReferenceVers(T* AObjet) {
  return IPtr<I>(static_cast<I*>(AObjet));
}

// The IInterface view of any interface pointer (same address, see above).
template <class I>
IInterface* CommeIInterface(I* AInterface) {
  return AInterface;
}

// Interface query: null when the object does not offer I.
template <Interface I, class J>
IPtr<I> Supports(J* AObjet) {
  if (!AObjet) return nullptr;
  void* resultat = nullptr;
  if (AObjet->QueryInterface(I::IID, &resultat) != S_OK) return nullptr;
  return IPtr<I>::Adopter(static_cast<I*>(resultat));
}
template <Interface I, class J>
IPtr<I> Supports(const IPtr<J>& AObjet) {
  return Supports<I>(AObjet.get());
}

KZ_DECLARER_EXCEPTION(EIntfCastError, Exception);

// Interface query that must succeed (the platform's "as").
template <Interface I, class J>
IPtr<I> As(const IPtr<J>& AObjet) {
  if (!AObjet) return nullptr;
  IPtr<I> resultat = Supports<I>(AObjet);
  if (!resultat) throw EIntfCastError(u"Interface non supportée");
  return resultat;
}
