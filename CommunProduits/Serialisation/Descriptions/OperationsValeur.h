#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// The life of a C++ value known only by its address: what a serialiser built for a C++ type uses
// to make, copy, move and reset the values of its containers. Serialisers read from a peer have
// none.
struct TOperationsValeur {
  size_t Taille;
  size_t Alignement;
  void (*Construire)(void* AValeur);  // value-initialised
  void (*Detruire)(void* AValeur);
  void (*Copier)(const void* ASource, void* ADestination);  // null: values that only move
  void (*Deplacer)(void* ASource, void* ADestination);
  void (*Reinitialiser)(void* AValeur);
};

template <class T>
inline constexpr TOperationsValeur KOperationsValeur{
    sizeof(T),
    alignof(T),
    [](void* AValeur) { new (AValeur) T{}; },
    [](void* AValeur) { static_cast<T*>(AValeur)->~T(); },
    [] {
      if constexpr (std::is_copy_assignable_v<T>)
        return +[](const void* ASource, void* ADestination) {
          *static_cast<T*>(ADestination) = *static_cast<const T*>(ASource);
        };
      else
        return static_cast<void (*)(const void*, void*)>(nullptr);
    }(),
    [](void* ASource, void* ADestination) {
      *static_cast<T*>(ADestination) = std::move(*static_cast<T*>(ASource));
    },
    [](void* AValeur) { *static_cast<T*>(AValeur) = T{}; }};
