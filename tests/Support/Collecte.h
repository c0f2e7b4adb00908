#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

// What other threads hand to a test, for the test's thread to wait on.
template <class T>
class TCollecte {
 public:
  void Ajouter(T AElement) {
    std::lock_guard verrou(FVerrou);
    FElements.push_back(std::move(AElement));
    FCondition.notify_all();
  }
  // The elements once ANombre have come, or what came within 10 s.
  std::vector<T> Attendre(size_t ANombre) {
    std::unique_lock verrou(FVerrou);
    FCondition.wait_for(verrou, std::chrono::seconds(10),
                        [&] { return FElements.size() >= ANombre; });
    return FElements;
  }

 private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
  std::vector<T> FElements;
};
