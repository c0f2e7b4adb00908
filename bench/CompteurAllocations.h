#pragma once

// Counts the allocations of a benchmark program by replacing the global allocation functions:
// include it from exactly one file of the program. Also keeps the bytes held and their peak, so
// that a benchmark can bound the memory a call needs (MesurerPic).

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<int64_t> GAllocations{0};
inline std::atomic<int64_t> GOctetsTenus{0};
inline std::atomic<int64_t> GOctetsPic{0};

// The most bytes held at once while AAppel runs, beyond those held before it.
template <class Appel>
int64_t MesurerPic(Appel&& AAppel) {
  const int64_t avant = GOctetsTenus.load();
  GOctetsPic.store(avant);
  AAppel();
  return GOctetsPic.load() - avant;
}

namespace DetailCompteur {

inline void* Tenir(void* APointeur) {
  const int64_t tenus = GOctetsTenus.fetch_add(int64_t(malloc_usable_size(APointeur))) +
                        int64_t(malloc_usable_size(APointeur));
  int64_t pic = GOctetsPic.load(std::memory_order_relaxed);
  while (tenus > pic && !GOctetsPic.compare_exchange_weak(pic, tenus)) {
  }
  return APointeur;
}

inline void Rendre(void* APointeur) {
  if (APointeur) GOctetsTenus.fetch_sub(int64_t(malloc_usable_size(APointeur)));
  std::free(APointeur);
}

}  // namespace DetailCompteur

// Not inlined, neither side: the optimiser would otherwise pair a malloc or free it sees with the
// standard operator it knows and report a mismatch that the replacement makes impossible.
[[gnu::noinline]] void* operator new(size_t ATaille) {
  GAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(ATaille ? ATaille : 1)) return DetailCompteur::Tenir(p);
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* APointeur) noexcept {
  DetailCompteur::Rendre(APointeur);
}
[[gnu::noinline]] void operator delete(void* APointeur, size_t) noexcept {
  DetailCompteur::Rendre(APointeur);
}
