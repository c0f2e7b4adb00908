#include "CommunProduits/Http/TravailleursHttp.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Real time, not the program's clock: an idle thread's end is no timer of the program, and a
// test's manual clock must not end it at once.
constexpr std::chrono::seconds kInactiviteMax{5};

class TTravailleursHttp {
 public:
  std::future<void> Lancer(std::function<void()> ATravail) {
    std::packaged_task<void()> tache(std::move(ATravail));
    std::future<void> fin = tache.get_future();
    std::lock_guard verrou(FVerrou);
    FTaches.push_back(std::move(tache));
    if (FInactifs >= FTaches.size())
      FTacheDisponible.notify_one();
    else
      std::thread([this] { Travailler(); }).detach();
    return fin;
  }

 private:
  void Travailler() {
    std::unique_lock verrou(FVerrou);
    for (;;) {
      ++FInactifs;
      const bool tache = FTacheDisponible.wait_for(verrou, kInactiviteMax,
                                                   [this] { return !FTaches.empty(); });
      --FInactifs;
      if (!tache) return;
      std::packaged_task<void()> suivante = std::move(FTaches.front());
      FTaches.pop_front();
      verrou.unlock();
      suivante();
      verrou.lock();
    }
  }

  std::mutex FVerrou;
  std::condition_variable FTacheDisponible;
  std::deque<std::packaged_task<void()>> FTaches;  // guarded by FVerrou
  size_t FInactifs = 0;                           // guarded by FVerrou
};

}  // namespace

std::future<void> LancerTravailHttp(std::function<void()> ATravail) {
  // Never destroyed: idle threads may still wait on it when the program ends.
  static TTravailleursHttp& travailleurs = *new TTravailleursHttp;
  return travailleurs.Lancer(std::move(ATravail));
}
