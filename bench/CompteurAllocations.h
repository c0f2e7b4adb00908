#pragma once

// Counts the allocations of a benchmark program by replacing the global allocation functions:
// include it from exactly one file of the program.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<int64_t> GAllocations{0};

// Not inlined, neither side: the optimiser would otherwise pair a malloc or free it sees with the
// standard operator it knows and report a mismatch that the replacement makes impossible.
[[gnu::noinline]] void* operator new(size_t ATaille) {
  GAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(ATaille ? ATaille : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* APointeur) noexcept { std::free(APointeur); }
[[gnu::noinline]] void operator delete(void* APointeur, size_t) noexcept { std::free(APointeur); }
