#include "CommunProduits/Base/TamponsFil.h"

#include <algorithm>
#include <atomic>

namespace {

// More than the deepest nesting seen (a decipher's output beside an inflate's).
constexpr size_t kTamponsLibresMax = 4;

thread_local std::vector<TTamponOctets> GLibres;
std::atomic<int> GMotif{-1};

}  // namespace

TTamponFil::TTamponFil() {
  // Room for every buffer given back, so that giving one back never allocates.
  if (GLibres.capacity() < kTamponsLibresMax) GLibres.reserve(kTamponsLibresMax);
  if (!GLibres.empty()) {
    FTampon = std::move(GLibres.back());
    GLibres.pop_back();
  }
  FTampon.clear();
  if (const int motif = GMotif.load(std::memory_order_relaxed); motif >= 0) {
    FTampon.resize(std::max(FTampon.capacity(), kTailleMarqueeTamponFil));
    std::fill(FTampon.begin(), FTampon.end(), static_cast<uint8_t>(motif));
    FTampon.clear();
  }
}

TTamponFil::~TTamponFil() {
  if (FTampon.capacity() <= kCapaciteConserveeTamponFil && GLibres.size() < kTamponsLibresMax)
    GLibres.push_back(std::move(FTampon));
}

void MarquerTamponsFil(std::optional<uint8_t> AMotif) {
  GMotif.store(AMotif ? *AMotif : -1, std::memory_order_relaxed);
}
