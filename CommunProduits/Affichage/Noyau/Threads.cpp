/*
 * Runs a body on its own thread and lets it hand calls to the main thread. One lock and one
 * condition carry both the end of the body and the count of waiting Synchronize calls, so that a
 * main thread blocked in WaitFor wakes for either. Start leads to Principal, which runs Execute,
 * marks the end and may post the object's destruction.
 */
#include "CommunProduits/Affichage/Noyau/Threads.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cassert>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

class TThread::TFil final : public TKzThread {
 public:
  KZ_CLASSE(TFil, TKzThread)
  explicit TFil(TThread& AThread) : TKzThread(IPtr<IReveilThread>(), false), FThread(AThread) {}

 protected:
  void Execute() override { FThread.Principal(); }

 private:
  TThread& FThread;
};

namespace {

int Gentillesse(TThreadPriority APriorite) {
  switch (APriorite) {
    case tpIdle:
      return 19;
    case tpLowest:
      return 10;
    case tpLower:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

TThread::TThread() : FFil(CreerPossede<TFil>(*this)) {}

TThread::~TThread() = default;

void TThread::AvantDestruction() {
  Terminate();
  FFil->AttendreFin();
}

void TThread::Start() { FFil->Demarrer(); }

bool TThread::Finished() const {
  std::lock_guard verrou(FVerrou);
  return FFini;
}

void TThread::Principal() {
  // On Linux the nice value belongs to a single thread, so it is set from inside the new thread,
  // before the body runs.
  if (const int gentillesse = Gentillesse(Priority))
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), gentillesse);
  try {
    Execute();
  } catch (...) {
    // The body's exception ends it, as the toolkit's threads keep theirs: nothing escapes.
  }
  {
    std::lock_guard verrou(FVerrou);
    FFini = true;
  }
  FCondition.notify_all();
  if (FreeOnTerminate) PosterAppelThreadPrincipal([this] { ::Detruire(this); });
}

void TThread::WaitFor() {
  if (!EstThreadPrincipal()) {
    std::unique_lock verrou(FVerrou);
    FCondition.wait(verrou, [this] { return FFini; });
  } else {
    for (;;) {
      std::unique_lock verrou(FVerrou);
      FCondition.wait(verrou, [this] { return FFini || FAppelsEnAttente > 0; });
      if (FFini) break;
      // The served call takes this lock to lower the count, so holding it here would deadlock.
      verrou.unlock();
      ServirAppelsThreadPrincipal();
    }
  }
  // FFini is set before Principal has finished using the object, so the thread itself must be
  // joined too.
  FFil->AttendreFin();
}

void TThread::Synchronize(const std::function<void()>& AAppel) {
  // Waiting here for the main thread would be the main thread waiting for itself.
  if (EstThreadPrincipal()) return AAppel();
  bool servi = false;
  std::exception_ptr exception;
  {
    std::lock_guard verrou(FVerrou);
    ++FAppelsEnAttente;
  }
  // Capturing locals by reference holds because this frame does not return until servi is true.
  PosterAppelThreadPrincipal([&] {
    try {
      AAppel();
    } catch (...) {
      exception = std::current_exception();
    }
    std::lock_guard verrou(FVerrou);
    --FAppelsEnAttente;
    servi = true;
    FCondition.notify_all();
  });
  FCondition.notify_all();
  std::unique_lock verrou(FVerrou);
  FCondition.wait(verrou, [&] { return servi; });
  verrou.unlock();
  // The caller's exception, raised again in the thread that asked.
  if (exception) std::rethrow_exception(exception);
}

void TThread::Queue(std::function<void()> AAppel) { PosterAppelThreadPrincipal(std::move(AAppel)); }
