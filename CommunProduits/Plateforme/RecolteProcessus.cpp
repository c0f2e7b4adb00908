/*
 * Reaps children left without an owner by one of two routes: the pidfd is remembered in a set and
 * passed to the installed watcher, or a detached thread blocks until the child ends.
 */
#include "CommunProduits/Plateforme/RecolteProcessus.h"

#include <set>
#include <thread>
#include <vector>

#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

// Main thread only.
struct TConfies {
  TSurveillantProcessus Surveillant;
  std::set<int> Surveilles;  // handed to the watcher, not yet reaped
};

TConfies& Confies() {
  static TConfies confies;
  return confies;
}

void AttendreDansUnThread(int APidfd) {
  std::thread([APidfd] {
    TFinProcessus fin;
    RecolterProcessus(APidfd, true, fin);
    FermerDescripteur(APidfd);
  }).detach();
}

}  // namespace

void DefinirSurveillantProcessus(TSurveillantProcessus ASurveillant) {
  TConfies& confies = Confies();
  // Copied first, because the set may be cleared below and a watcher may change it during the
  // walk.
  const std::vector<int> pidfds(confies.Surveilles.begin(), confies.Surveilles.end());
  if (!ASurveillant) confies.Surveilles.clear();
  confies.Surveillant = std::move(ASurveillant);
  for (int pidfd : pidfds)
    if (confies.Surveillant)
      confies.Surveillant(pidfd);
    else
      AttendreDansUnThread(pidfd);
}

void ConfierProcessus(int APidfd) {
  TConfies& confies = Confies();
  // The thread is tested first, so that other threads never read the unlocked watcher.
  if (!EstThreadPrincipal() || !confies.Surveillant) {
    AttendreDansUnThread(APidfd);
    return;
  }
  confies.Surveilles.insert(APidfd);
  confies.Surveillant(APidfd);
}

void RecolterProcessusConfie(int APidfd) {
  TConfies& confies = Confies();
  // The erase makes a second call for the same entry return before it closes the descriptor again.
  if (confies.Surveilles.erase(APidfd) == 0) return;
  TFinProcessus fin;
  RecolterProcessus(APidfd, false, fin);
  FermerDescripteur(APidfd);
}
