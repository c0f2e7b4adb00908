#pragma once

#include <compare>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// A comparison of two values of T: -1, 0 or 1.
template <class T>
using TypeComparateur = int (*)(const T& A, const T& B);

// Holder of each type's default comparer, chosen from what the type is: integers, characters and
// enumerations in their natural order, floats by value, strings by code units, objects and
// interfaces by address, other plain records bytewise (unsigned bytes, first byte first).
template <class T>
struct TComparerObjetsParRefs {
  static TypeComparateur<T> Default() { return &Comparer; }

 private:
  template <class V>
  static int Signe(V AA, V AB) {
    return AA < AB ? -1 : (AB < AA ? 1 : 0);
  }

  static int Comparer(const T& A, const T& B) {
    if constexpr (std::is_arithmetic_v<T>) {
      return Signe(A, B);
    } else if constexpr (std::is_enum_v<T>) {
      return Signe(static_cast<std::underlying_type_t<T>>(A),
                   static_cast<std::underlying_type_t<T>>(B));
    } else if constexpr (std::is_pointer_v<T>) {
      return Signe(reinterpret_cast<uintptr_t>(A), reinterpret_cast<uintptr_t>(B));
    } else if constexpr (requires { A.get(); }) {
      return Signe(reinterpret_cast<uintptr_t>(static_cast<const void*>(A.get())),
                   reinterpret_cast<uintptr_t>(static_cast<const void*>(B.get())));
    } else if constexpr (std::is_same_v<T, String>) {
      const int r = A.compare(B);
      return r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else if constexpr (std::is_trivially_copyable_v<T> &&
                         std::has_unique_object_representations_v<T>) {
      const int r = std::memcmp(&A, &B, sizeof(T));
      return r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else if constexpr (std::three_way_comparable<T>) {
      const auto r = A <=> B;
      return r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else {
      // A record holding managed fields has no meaningful default order: its users set one.
      throw ENotSupportedException(u"Pas de comparateur par défaut pour ce type");
    }
  }
};
