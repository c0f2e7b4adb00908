#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// An allocator whose construction without a value leaves the element as it comes (default
// initialisation): a vector of it grows without writing its new elements.
template <class T>
class TAllocateurSansMiseAZero : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = TAllocateurSansMiseAZero<U>;
  };

  TAllocateurSansMiseAZero() noexcept = default;
  template <class U>
  TAllocateurSansMiseAZero(const TAllocateurSansMiseAZero<U>&) noexcept {}

  template <class U>
  void construct(U* AObjet) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(AObjet)) U;
  }
  template <class U, class... A>
  void construct(U* AObjet, A&&... AArguments) {
    ::new (static_cast<void*>(AObjet)) U(std::forward<A>(AArguments)...);
  }
};

// Bytes about to be overwritten: resize leaves the new ones unset instead of zeroing them first.
// For the buffers a cipher, a compressor or a read fills at once; only the bytes written there
// may leave them. TBytes stays the type that callers see.
using TTamponOctets = std::vector<uint8_t, TAllocateurSansMiseAZero<uint8_t>>;
