/*
 * Checks how a worker thread hands its outcome to the thread that owns it. An exception raised
 * before the initialisation signal comes out of AttendreFinInitialisation, while one raised after
 * it is kept for PrendreExceptionFin; both give it up once. The last tests cover destruction,
 * which asks a running body to stop and waits for it, or frees a thread that was never started.
 */
#include "CommunProduits/Execution/KzThread.h"

#include <latch>
#include <stdexcept>

#include "tests/CommunProduits/Execution/ThreadsScriptes.h"
#include "tests/Support/Support.h"

namespace {

TEST(KzThread, InitialisationWaitRaisesTheBodysOwnExceptionOnceThenAucunMessage) {
  PtrThreadScripte thread = DemarrerThread(
      nullptr, true, [](TThreadScripte&) { throw EConvertError(u"valeur incorrecte"); });
  try {
    thread->AttendreFinInitialisation();
    ADD_FAILURE() << "aucune exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.NomClasse(), u"EConvertError");
    EXPECT_EQ(e.Message(), u"valeur incorrecte");
  }
  EXPECT_RAISES_MESSAGE(thread->AttendreFinInitialisation(), Exception, u"Aucun message");
}

TEST(KzThread, InitialisationWaitRaisesAStandardExceptionAsItIs) {
  PtrThreadScripte thread = DemarrerThread(
      nullptr, true, [](TThreadScripte&) { throw std::runtime_error("socket indisponible"); });
  EXPECT_THROW(thread->AttendreFinInitialisation(), std::runtime_error);
}

TEST(KzThread, BodyEndingWithoutSignalGivesAucunMessage) {
  PtrThreadScripte thread = DemarrerThread(nullptr, true, [](TThreadScripte&) {});
  EXPECT_RAISES_MESSAGE(thread->AttendreFinInitialisation(), Exception, u"Aucun message");
}

TEST(KzThread, SignalEndsTheInitialisationWaitWhileTheBodyGoesOn) {
  // Holds the body back after its signal; otherwise it could end before GetFini is checked to be
  // false. Declared before the thread, since the body refers to it.
  std::latch suite(1);
  PtrThreadScripte thread = DemarrerThread(nullptr, true, [&](TThreadScripte& AThread) {
    AThread.SignalerFinInitialisation();
    suite.wait();
    throw Exception(u"après l'initialisation");
  });
  thread->AttendreFinInitialisation();
  EXPECT_FALSE(thread->GetFini());
  suite.count_down();
  thread->AttendreFin();
  EXPECT_TRUE(thread->GetFini());
  EXPECT_TRUE(thread->PrendreExceptionFin());
  EXPECT_FALSE(thread->PrendreExceptionFin());
}

TEST(KzThread, DestructionAsksTheBodyToStopAndJoinsIt) {
  std::atomic<bool> corpsTermine = false;
  PtrThreadScripte thread = DemarrerThread(nullptr, false, [&](TThreadScripte& AThread) {
    while (!AThread.GetTerminated()) std::this_thread::yield();
    corpsTermine = true;
  });
  // The body leaves its loop when GetTerminated turns true, so this call returns only if
  // destruction makes that request before joining.
  thread.reset();
  EXPECT_TRUE(corpsTermine);
}

TEST(KzThread, ThreadNeverStartedIsFreedWithoutRunning) {
  bool lance = false;
  PtrThreadScripte thread(
      new TThreadScripte(nullptr, false, [&](TThreadScripte&) { lance = true; }));
  thread.reset();
  EXPECT_FALSE(lance);
}

}  // namespace
