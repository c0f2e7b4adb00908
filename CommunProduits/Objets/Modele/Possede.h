#pragma once

#include <type_traits>
#include <utility>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// An object owned by one holder, such as a new object handed out by a reader or a formatter made
// for one piece of work. An interfaced object is held by one counted reference, so that the
// references taken while it is used never free it under its holder; when the holder lets go, the
// object frees itself at once or at the last release of whoever took an interface to it. Any
// other object (a serialisable exception) is freed by Detruire.
//
// To keep a new object as an interface, take the interface, then let the holder go.
// CreerPossede<T>(...) makes an object straight into its holder.
class TPossedeBase {
 public:
  TPossedeBase(const TPossedeBase&) = delete;
  TPossedeBase& operator=(const TPossedeBase&) = delete;

  explicit operator bool() const { return FObjet != nullptr; }
  // Whether the object is held by a counted reference (interfaced objects).
  bool ParReference() const { return static_cast<bool>(FReference); }
  void Vider() noexcept;

 protected:
  TPossedeBase() = default;
  explicit TPossedeBase(TObject* AObjet);
  TPossedeBase(TPossedeBase&& AAutre) noexcept
      : FObjet(std::exchange(AAutre.FObjet, nullptr)), FReference(std::move(AAutre.FReference)) {}
  TPossedeBase& operator=(TPossedeBase&& AAutre) noexcept;
  ~TPossedeBase() { Vider(); }

  TObject* FObjet = nullptr;

 private:
  IPtr<IInterface> FReference;  // interfaced objects only
};

template <class T>
class TPossede : public TPossedeBase {
 public:
  TPossede() = default;
  explicit TPossede(T* AObjet) : TPossedeBase(AObjet) {}
  TPossede(TPossede&&) noexcept = default;
  TPossede& operator=(TPossede&&) noexcept = default;
  template <class D>
  requires std::is_convertible_v<D*, T*> TPossede(TPossede<D>&& AAutre)
  noexcept : TPossedeBase(std::move(AAutre)) {}

  T* get() const { return static_cast<T*>(FObjet); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
};

using TObjetPossede = TPossede<TObject>;

template <class T, class... A>
TPossede<T> CreerPossede(A&&... AArgs) {
  if constexpr (std::is_base_of_v<TObjetInterfacable, T>)
    return TPossede<T>(Creer<T>(std::forward<A>(AArgs)...));
  else
    return TPossede<T>(new T(std::forward<A>(AArgs)...));
}
