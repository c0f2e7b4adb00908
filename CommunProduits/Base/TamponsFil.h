#pragma once

#include <cstddef>
#include <optional>

#include "CommunProduits/Base/TamponOctets.h"

// A scratch buffer of the calling thread, lent empty for the life of this object: a message's
// cipher or compression work reuses the memory of the previous one instead of allocating it (and
// faulting it in) again. A use nested in another gets a buffer of its own; a buffer grown past
// kCapaciteConserveeTamponFil is freed when given back, so a thread keeps little after a
// very large message.
inline constexpr size_t kCapaciteConserveeTamponFil = size_t{8} << 20;

class TTamponFil {
 public:
  TTamponFil();
  ~TTamponFil();
  TTamponFil(const TTamponFil&) = delete;
  TTamponFil& operator=(const TTamponFil&) = delete;

  TTamponOctets& operator*() { return FTampon; }
  TTamponOctets* operator->() { return &FTampon; }

 private:
  TTamponOctets FTampon;
};

// For tests: every buffer lent from now on is first filled with AMotif over at least
// kTailleMarqueeTamponFil bytes of capacity, so that a byte read before being written shows;
// nullopt stops it.
inline constexpr size_t kTailleMarqueeTamponFil = size_t{2} << 20;
void MarquerTamponsFil(std::optional<uint8_t> AMotif);
