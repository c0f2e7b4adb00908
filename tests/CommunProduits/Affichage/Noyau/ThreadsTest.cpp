/*
 * Checks threads that call back into the main thread, and the critical section. The worker blocks
 * in Synchronize until the main thread has run its call, while Queue only leaves a call for the
 * main thread to serve later.
 */
#include "CommunProduits/Affichage/Noyau/Threads.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Objets/Modele/Possede.h"

namespace {

// Counts on the main thread through Synchronize and Queue until told to stop.
class TThreadCompteur final : public TThread {
 public:
  KZ_CLASSE(TThreadCompteur, TThread)
  std::vector<std::string>* Journal = nullptr;  // main thread's
  int Gentillesse = -100;
  // Points outside the object, so the test can still read it once the thread has been freed.
  bool* Libere = nullptr;

 protected:
  ~TThreadCompteur() override {
    if (Libere) *Libere = true;
  }
  void Execute() override {
    Gentillesse = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    for (int i = 0; i < 3 && !Terminated(); ++i)
      Synchronize([this, i] { Journal->push_back("sync " + std::to_string(i)); });
    // Captures the journal's pointer rather than this, because the thread may be freed before the
    // main thread runs the call.
    Queue([journal = Journal] { journal->push_back("queue"); });
  }
};

TEST(Threads, SynchronizeRunsOnTheMainThreadWhileItWaitsForTheThread) {
  std::vector<std::string> journal;
  const TPossede<TThreadCompteur> thread = CreerPossede<TThreadCompteur>();
  thread->Journal = &journal;
  thread->Priority = tpLowest;
  thread->Start();
  // WaitFor has to serve the Synchronize calls while it waits, or both threads would block on each
  // other. The queued call is still pending when it returns.
  thread->WaitFor();
  EXPECT_TRUE(thread->Finished());
  EXPECT_EQ(journal, (std::vector<std::string>{"sync 0", "sync 1", "sync 2"}));
  ServirAppelsThreadPrincipal();
  EXPECT_EQ(journal.back(), "queue");
  EXPECT_EQ(thread->Gentillesse, getpriority(PRIO_PROCESS, 0) + 10) << "lowest: nicer by 10";
}

TEST(Threads, FreeOnTerminateLetsTheMainThreadFreeIt) {
  std::vector<std::string> journal;
  bool libere = false;
  auto* thread = new TThreadCompteur();  // frees itself
  thread->Journal = &journal;
  thread->Libere = &libere;
  thread->FreeOnTerminate = true;
  thread->Terminate();  // before its body: it only queues
  thread->Start();
  // The bound on the turns makes a thread that is never freed fail the test instead of hanging it.
  for (int tours = 0; !libere && tours < 100000; ++tours) ServirAppelsThreadPrincipal();
  EXPECT_TRUE(libere);
  EXPECT_EQ(journal, (std::vector<std::string>{"queue"}));
}

TEST(Threads, TryEnterTakesAFreeOrOwnCriticalSectionOnly) {
  TCriticalSection section;
  section.Enter();
  EXPECT_TRUE(section.TryEnter()) << "recursive";
  section.Leave();
  bool pris = true;
  // The section is recursive for its owner, so only another thread can find it taken.
  std::thread([&] { pris = section.TryEnter(); }).join();
  EXPECT_FALSE(pris);
  section.Leave();
  std::thread([&] {
    pris = section.TryEnter();
    if (pris) section.Leave();
  }).join();
  EXPECT_TRUE(pris);
}

}  // namespace
