/*
 * Holds a mutex-guarded queue that threads fill and the main thread empties in batches.
 */
#include "CommunProduits/Application/AppelsThreadPrincipal.h"

#include <cassert>
#include <deque>
#include <exception>
#include <mutex>

#include "CommunProduits/Execution/ReveilThreadPrincipal.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

std::mutex GVerrouAppels;
std::deque<std::function<void()>> GAppels;  // guarded by GVerrouAppels

}  // namespace

void PosterAppelThreadPrincipal(std::function<void()> AAppel) {
  {
    std::lock_guard verrou(GVerrouAppels);
    GAppels.push_back(std::move(AAppel));
  }
  // The lock is released first, so a main thread woken at once does not block on it.
  ReveillerThreadPrincipal(nullptr);
}

bool ServirAppelsThreadPrincipal() {
  assert(EstThreadPrincipal());
  std::deque<std::function<void()>> appels;
  {
    std::lock_guard verrou(GVerrouAppels);
    // Taking the whole queue lets calls run unlocked, so one may post without deadlock. With three
    // queued and the second posting another, this pass runs three and the next pass the fourth.
    appels.swap(GAppels);
  }
  for (std::function<void()>& appel : appels) {
    try {
      appel();
    } catch (const std::exception&) {
      // As the run time does with a queued call's error: the next calls still run.
    }
  }
  return !appels.empty();
}

void AbandonnerAppelsThreadPrincipal() {
  std::lock_guard verrou(GVerrouAppels);
  GAppels.clear();
}
