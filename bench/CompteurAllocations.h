#pragma once

// Counts the allocations of a benchmark program by replacing the global allocation functions:
// include it from exactly one file of the program. While MesurerPic runs, also keeps the bytes held
// and their peak, so that a benchmark can bound the memory a call needs; otherwise a block costs no
// more than its count, so that timed benchmarks measure the code, not the counter.

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<int64_t> GAllocations{0};
inline std::atomic<bool> GMesurePic{false};
inline std::atomic<int64_t> GOctetsTenus{0};
inline std::atomic<int64_t> GOctetsPic{0};

// The most bytes held at once while AAppel runs, beyond those held before it (blocks freed while it
// runs count against it, whenever they were made).
template <class Appel>
int64_t MesurerPic(Appel&& AAppel) {
  GOctetsTenus.store(0);
  GOctetsPic.store(0);
  GMesurePic.store(true);
  AAppel();
  GMesurePic.store(false);
  return GOctetsPic.load();
}

namespace DetailCompteur {

inline void* Tenir(void* APointeur) {
  if (!GMesurePic.load(std::memory_order_relaxed)) return APointeur;
  const int64_t tenus = GOctetsTenus.fetch_add(int64_t(malloc_usable_size(APointeur))) +
                        int64_t(malloc_usable_size(APointeur));
  int64_t pic = GOctetsPic.load(std::memory_order_relaxed);
  while (tenus > pic && !GOctetsPic.compare_exchange_weak(pic, tenus)) {
  }
  return APointeur;
}

inline void Rendre(void* APointeur) {
  if (APointeur && GMesurePic.load(std::memory_order_relaxed))
    GOctetsTenus.fetch_sub(int64_t(malloc_usable_size(APointeur)));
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
