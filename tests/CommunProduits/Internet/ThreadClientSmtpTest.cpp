/*
 * Runs the SMTP client thread against a local test server and checks what reaches the controlling
 * side. Executer feeds the thread, then sleeps on TReveilCompte; a wake-up makes it empty the
 * thread's queue and replay the objects on the session's callback, in the calling thread. The
 * tests then compare the recorded successes, errors and traces with the mails given, and the
 * wake-ups with the drains that found something.
 */
#include "CommunProduits/Internet/ThreadClientSmtp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tests/CommunProduits/Internet/ClientSmtpEssai.h"

using ::testing::Contains;
using ::testing::Not;

namespace {

// Counts the wake-ups of the controlling thread and lets it sleep until the next.
class TReveilCompte final : public TImplemente<TObjetInterfacableAtomique, IReveilThread> {
 public:
  KZ_CLASSE(TReveilCompte, TObjetInterfacableAtomique)
  TReveilCompte() : TImplemente(true) {}

  void Reveiller(TObject*) override {
    std::lock_guard verrou(FVerrou);
    // FEnAttente holds the wake-ups not yet consumed, so one that comes before the wait is not
    // lost. Total is not lowered by a wait and serves the final count.
    ++FEnAttente;
    ++Total;
    FCondition.notify_one();
  }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}

  // False when no wake-up came within ADelaiMs.
  bool Attendre(int ADelaiMs) {
    std::unique_lock verrou(FVerrou);
    if (!FCondition.wait_for(verrou, std::chrono::milliseconds(ADelaiMs),
                             [&] { return FEnAttente > 0; }))
      return false;
    // Uses up one wake-up: after two calls of Reveiller, two waits succeed at once and a third
    // runs into its delay.
    --FEnAttente;
    return true;
  }

  std::atomic<int> Total{0};

 private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
  int FEnAttente = 0;
};

struct TSession {
  IPtr<TCallBackSmtpEssai> CallBack;
  int Reveils = 0;
  int VidagesNonVides = 0;
};

// Runs the thread to its end as the console does: sleeps, drains the queue, replays it.
TSession Executer(uint16_t APort, TypeCourriersSmtp ACourriers) {
  TSession session{CreerReference<TCallBackSmtpEssai>(std::move(ACourriers))};
  const auto reveil = CreerReference<TReveilCompte>();
  auto* thread = new TThreadClientSmtp(reveil, Config(APort, false));
  thread->Approvisionner(*session.CallBack);
  thread->Demarrer();
  const auto vider = [&] {
    TPileObjetsEmpilables pile;
    thread->RecupererParam(pile);
    if (!pile.EstVide()) ++session.VidagesNonVides;
    for (TObjetEmpilable* objet; pile.TryDepiler(objet);) {
      static_cast<TParamThreadClientSmtp*>(objet)->InvoquerCallBack(*session.CallBack);
      // Objects taken off the queue belong to this side, which deletes them once replayed.
      delete objet;
    }
  };
  // The queue is drained only when woken; the end's wake-up follows GetFini, hence the last drain.
  while (!thread->GetFini())
    if (reveil->Attendre(100)) vider();
  while (reveil->Attendre(0)) vider();
  thread->AttendreFin();
  Detruire(thread);
  // Read after AttendreFin, when the thread can add no more wake-ups.
  session.Reveils = reveil->Total;
  return session;
}

}  // namespace

TEST(ThreadClientSmtp, NotificationsRejoueesDansLOrdre) {
  TServeurSmtpEssai serveur(Json("fake", ",\"capacites\":[\"PIPELINING\"]"));
  ASSERT_NE(serveur.Port(), 0);
  const TSession session = Executer(
      serveur.Port(), {Courrier(u"m1", u"paul@lycee.test"), Courrier(u"m2", u"marie@lycee.test")});
  serveur.Evenements();
  EXPECT_TRUE(session.CallBack->Erreurs.empty());
  EXPECT_EQ(session.CallBack->Succes, (std::vector<std::string>{"m1", "m2"}));
  const std::vector<std::string>& traces = session.CallBack->Traces;
  // Gives the index of the first trace with this prefix, or traces.size() when there is none.
  const auto position = [&](const std::string& ADebut) {
    for (size_t i = 0; i < traces.size(); ++i)
      if (traces[i].starts_with(ADebut)) return i;
    return traces.size();
  };
  EXPECT_LT(position("<< 220"), position(">> EHLO"));
  EXPECT_LT(position(">> EHLO"), position(">> MAIL FROM"));
  EXPECT_LT(position(">> MAIL FROM"), position(">> QUIT"));
  // Closes the chain: QUIT is present, so the smaller positions compared before it are real traces
  // too.
  EXPECT_LT(position(">> QUIT"), traces.size());
  // Once per queue found empty, and once at the end.
  EXPECT_EQ(session.Reveils, session.VidagesNonVides + 1);
}

TEST(ThreadClientSmtp, PremierLotVide) {
  TServeurSmtpEssai serveur(Json("fake"));
  ASSERT_NE(serveur.Port(), 0);
  const TSession session = Executer(serveur.Port(), {});
  const std::vector<std::string> lignes = Filtrer(serveur.Evenements(), "LIGNE ");
  EXPECT_TRUE(session.CallBack->Erreurs.empty());
  EXPECT_THAT(lignes, Contains("\"QUIT\""));
  // An empty batch still opens a session and ends it with QUIT, but must send no MAIL command.
  for (const std::string& ligne : lignes) EXPECT_FALSE(ligne.starts_with("\"MAIL"));
}
