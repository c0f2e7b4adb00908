#pragma once

#include <cstddef>
#include <cstdint>

// The programs' memory policy, one call at the start of every program, before its first thread.
//
// Left to itself, glibc gives each block of 128 KiB or more a mapping of its own, or trims the top
// of the heap back to the system, and the next call faults the same pages in again: about 1,400
// minor faults per side for a 1 MiB call. Here blocks up to 32 MiB (the most glibc allows) come
// from the heap, and up to kMemoireLibreConservee bytes free at its top stay there. Measured
// against jemalloc and mimalloc on the two-process calls (tools/appels), this setting gave the
// same figures without a library more.
inline constexpr size_t kMemoireLibreConservee = size_t{128} << 20;

void AppliquerPolitiqueMemoire();

// At most once a minute, when more than kMemoireLibreRendue bytes lie free in the heap, gives them
// back to the system: the idle step's call, so that what a storm of clients or a stalled peer took
// does not stay resident once it is over. True when it gave back. Main thread.
inline constexpr size_t kMemoireLibreRendue = size_t{16} << 20;
inline constexpr int64_t kIntervalleRestitutionMs = 60000;
bool RendreMemoireLibre();
