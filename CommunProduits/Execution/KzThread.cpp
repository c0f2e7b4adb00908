/*
 * Runs a virtual body on its own std::thread and hands its outcome back to the owner. Demarrer
 * launches Principal, which calls Execute, records the end and any exception under the lock,
 * notifies the waiters and then wakes the main thread. The owner can wait for the initialisation
 * or for the end, and takes the exception over at most once.
 */
#include "CommunProduits/Execution/KzThread.h"

#include <cassert>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Execution/ReveilThreadPrincipal.h"

KZ_CHAINE_RESSOURCE(KzThread, AucunMessage, u"Aucun message");

TKzThread::TKzThread(const IPtr<IReveilThread>& AReveilThreadControle, bool AAvecInitialisation)
    : FReveilThreadControle(AReveilThreadControle), FAvecInitialisation(AAvecInitialisation) {}

TKzThread::~TKzThread() {
  Terminer();
  AttendreFin();
}

// Joins while the descendant is still whole, since its body uses its members; the join in the
// destructor then finds nothing left to wait for.
void TKzThread::AvantDestruction() {
  Terminer();
  AttendreFin();
}

void TKzThread::Demarrer() {
  assert(!FThread.joinable());
  FThread = std::thread(&TKzThread::Principal, this);
}

void TKzThread::Principal() {
  std::exception_ptr exceptionFin;
  // An exception leaving a std::thread function calls std::terminate, so it is caught here and
  // carried to the owner.
  try {
    Execute();
  } catch (...) {
    exceptionFin = std::current_exception();
  }
  {
    std::lock_guard verrou(FVerrou);
    FExceptionFin = std::move(exceptionFin);
    FFini = true;
    FCondition.notify_all();
  }
  // The main thread may be asleep until this end (a service collecting the outcome at idle time).
  // Safe after FFini: the owner joins before anything is destroyed, so this call ends first.
  ReveillerThreadPrincipal();
}

void TKzThread::SignalerFinInitialisation() {
  std::lock_guard verrou(FVerrou);
  FInitialisationSignalee = true;
  FCondition.notify_all();
}

void TKzThread::AttendreFinInitialisation() {
  assert(FAvecInitialisation);
  std::unique_lock verrou(FVerrou);
  // FFini belongs to the predicate because a body that ends without signalling would otherwise
  // leave the creator waiting for ever.
  FCondition.wait(verrou, [this] { return FInitialisationSignalee || FFini; });
  // The signal wins over a later failure, whose exception stays stored for PrendreExceptionFin.
  if (FInitialisationSignalee) return;
  if (std::exception_ptr exceptionFin = std::exchange(FExceptionFin, nullptr)) {
    verrou.unlock();
    std::rethrow_exception(exceptionFin);
  }
  throw Exception(ChargerChaine(KzThread_RS_AucunMessage));
}

void TKzThread::Terminer() { FTerminated = true; }

bool TKzThread::GetFini() const {
  std::lock_guard verrou(FVerrou);
  return FFini;
}

void TKzThread::AttendreFin() {
  if (FThread.joinable()) FThread.join();
}

std::exception_ptr TKzThread::PrendreExceptionFin() {
  std::lock_guard verrou(FVerrou);
  return std::exchange(FExceptionFin, nullptr);
}

void TKzThread::ReveillerThreadPrincipal() {
  if (FReveilThreadControle)
    FReveilThreadControle->Reveiller(this);
  else
    ::ReveillerThreadPrincipal(this);
}
