#pragma once

#include <cstddef>
#include <semaphore>

// One place of a process-wide bound on simultaneous work, held for its scope.
template <std::ptrdiff_t N>
class TPlaceLimitee {
 public:
  explicit TPlaceLimitee(std::counting_semaphore<N>& APlaces) : FPlaces(APlaces) {
    FPlaces.acquire();
  }
  ~TPlaceLimitee() { FPlaces.release(); }
  TPlaceLimitee(const TPlaceLimitee&) = delete;
  TPlaceLimitee& operator=(const TPlaceLimitee&) = delete;

 private:
  std::counting_semaphore<N>& FPlaces;
};
