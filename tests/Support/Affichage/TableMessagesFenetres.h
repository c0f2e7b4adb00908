/*
 * Runs one set of message loop tests against each loop that a factory F builds. A test drives the
 * loop by hand: it moves FHorloge forward, calls Passe for a single round, then compares FJournal
 * with the exact order expected. Window procedures, hooks and handlers write to that shared
 * journal, and so does the loop's idle sleep, as "sommeil". A sleep bounded by a timer shows up
 * only in the Sommeils durations, so both records are needed to tell what a round did. Tests clear
 * the journal between steps whose entries must not mix.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Noyau/BouclePrincipaleFenetres.h"
#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "tests/Support/Affichage/PosteursEssai.h"
#include "tests/Support/TableBouclePrincipale.h"

// Posted messages, window timers, handles and selections as every windows loop keeps them, on
// the in-memory sources, with windows that journal what they receive: one typed suite that each
// GUI test program instantiates with its loops (INSTANTIATE_TYPED_TEST_SUITE_P(Nom,
// TableMessagesFenetres, Fabriques)).
template <class F>
class TableMessagesFenetres : public TBoucleMemoireEssaiDe<F> {
 protected:
  // The procedures made by Fenetre capture this, so the windows must go before the fixture's
  // members do. The list may hold handles that a test has already destroyed, as the first test
  // does with b.
  ~TableMessagesFenetres() override {
    for (const HWND fenetre : FFenetres) DetruireFenetre(fenetre);
  }

  // A window whose procedure journals "<name>:<message>:<wparam>" and answers AResultat.
  HWND Fenetre(const std::string& ANom, std::function<void(TMessage&)> AAussi = nullptr,
               LRESULT AResultat = 0) {
    FFenetres.push_back(
        CreerFenetre(u"TEssai", [this, ANom, AAussi, AResultat](TMessage& AMessage) {
          // Journalled before AAussi runs, so the message's entry precedes whatever AAussi adds.
          this->FJournal.push_back(ANom + ":" + std::to_string(AMessage.Msg) + ":" +
                                   std::to_string(AMessage.WParam));
          // Set before AAussi is called, which can therefore replace the answer.
          AMessage.Result = AResultat;
          if (AAussi) AAussi(AMessage);
        }));
    return FFenetres.back();
  }
  // Passes until the loop sleeps.
  void Vider() {
    const size_t sommeils = this->FSources->Sommeils().size();
    // The bound keeps a loop that never sleeps from hanging the program. Reaching it reports
    // nothing here, so callers must check the journal or a count afterwards.
    for (int i = 0; i < 10000 && this->FSources->Sommeils().size() == sommeils; ++i) this->Passe();
  }

  std::vector<HWND> FFenetres;
};

TYPED_TEST_SUITE_P(TableMessagesFenetres);

TYPED_TEST_P(TableMessagesFenetres, PostedMessagesTimersAndHandlesFollowTheirRules) {
  const HWND a = this->Fenetre("a");
  const HWND b = this->Fenetre("b");
  EXPECT_GE(a, 0x10000u);
  EXPECT_GT(b, a);

  // A posted message comes before a due window timer.
  ASSERT_EQ(SetTimer(a, 1, 100), 1u);
  // Both are now ready: the timer is exactly due and the message is queued. Each round delivers
  // one of them, 1025 (WM_USER + 1) first, then 275 (WM_TIMER).
  this->FHorloge.Avancer(100);
  ASSERT_TRUE(PostMessage(a, WM_USER + 1, 5, 0));
  this->Passe();
  this->Passe();
  EXPECT_EQ(this->FJournal, (std::vector<std::string>{"a:1025:5", "a:275:1"}));
  this->FJournal.clear();

  // SetTimer again on the same id restarts its period: 60 ms after the restart, 40 remain.
  this->FHorloge.Avancer(60);
  SetTimer(a, 1, 100);
  // 120 ms have passed since the last firing, so without the restart the 100 ms timer would
  // already be due and the journal would not be empty.
  this->FHorloge.Avancer(60);
  this->Passe();
  EXPECT_EQ(this->FJournal, std::vector<std::string>{});
  EXPECT_EQ(this->FSources->Sommeils().back(), 40);
  // A late timer fires once, then counts its period from that firing.
  this->FHorloge.Avancer(1000);
  // The first round fires and the second sleeps. Replaying the missed periods would give about ten
  // entries instead of one, and a period counted from the old due time would make the sleep
  // shorter than 100.
  this->Passe();
  this->Passe();
  EXPECT_EQ(this->FJournal, (std::vector<std::string>{"a:275:1"}));
  EXPECT_EQ(this->FSources->Sommeils().back(), 100);
  this->FJournal.clear();
  EXPECT_TRUE(KillTimer(a, 1));
  EXPECT_FALSE(KillTimer(a, 1));

  // A destroyed window's timers never fire and its posted messages are dropped; its handle is
  // never given again.
  SetTimer(b, 3, 50);
  // Accepted because b still exists; the message is lost only when the window is destroyed before
  // the next round.
  ASSERT_TRUE(PostMessage(b, WM_USER, 0, 0));
  DetruireFenetre(b);
  this->FHorloge.Avancer(500);
  this->Passe();
  EXPECT_EQ(this->FJournal, (std::vector<std::string>{"sommeil"}));
  const HWND c = this->Fenetre("c");
  EXPECT_GT(c, b);
  // A dead handle is refused at the call itself: PostMessage sets the last error to 1400, and
  // SetTimer answers 0 instead of the timer's id.
  EXPECT_FALSE(PostMessage(b, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), 1400u);
  EXPECT_EQ(SetTimer(b, 1, 10), 0u);
  EXPECT_EQ(EnUtf8(GetClassName(c)), "TEssai");
  EXPECT_EQ(EnUtf8(GetClassName(b)), "");
}

TYPED_TEST_P(TableMessagesFenetres, KillTimerInsideItsOwnTimerMessageStopsIt) {
  // Declared before the window is made because the procedure captures it by reference and reads
  // the handle only when the timer message arrives.
  HWND fenetre = 0;
  fenetre = this->Fenetre("t", [&fenetre](TMessage& AMessage) {
    if (AMessage.Msg == WM_TIMER) {
      EXPECT_TRUE(KillTimer(fenetre, AMessage.WParam));
    }
  });
  SetTimer(fenetre, 9, 10);
  this->FHorloge.Avancer(10);
  this->Passe();
  this->FHorloge.Avancer(1000);
  this->Passe();
  EXPECT_EQ(this->FJournal, (std::vector<std::string>{"t:275:9", "sommeil"}));
}

TYPED_TEST_P(TableMessagesFenetres, SendMessageAnswersSynchronouslyAndTheHookMayKeepAMessage) {
  const HWND fenetre = this->Fenetre("s", nullptr, 42);
  // No round runs between the call and the checks, so both the answer and the journal entry come
  // from a direct call of the procedure.
  EXPECT_EQ(SendMessage(fenetre, WM_USER + 2, 3), 42);
  EXPECT_EQ(this->FJournal, (std::vector<std::string>{"s:1026:3"}));
  EXPECT_EQ(SendMessage(fenetre + 1000, WM_USER), 0);
  EXPECT_EQ(DefWindowProc(fenetre, WM_USER, 0, 0), 0);
  this->FJournal.clear();
  // The cast is unchecked: the loop built by F must really be a TBouclePrincipaleFenetres.
  static_cast<TBouclePrincipaleFenetres&>(*this->FBoucle)
      .SetSurMessage([this](TMsg& AMessage, bool& AHandled) {
        this->FJournal.push_back("hook:" + std::to_string(AMessage.message));
        // A handled message stops at the hook, so 1027 has no "s:" entry while 1028 has one. The
        // message posted to window 0 still passes through the hook, then has no procedure to
        // reach.
        AHandled = AMessage.message == WM_USER + 3;
      });
  PostMessage(fenetre, WM_USER + 3, 0, 0);
  PostMessage(fenetre, WM_USER + 4, 0, 0);
  PostMessage(0, WM_USER + 5, 0, 0);
  this->Vider();
  EXPECT_EQ(this->FJournal, (std::vector<std::string>{"hook:1027", "hook:1028", "s:1028:0",
                                                      "hook:1029", "sommeil"}));
}

TYPED_TEST_P(TableMessagesFenetres, PostersFromThreeThreadsKeepTheirOwnOrder) {
  std::vector<TMessageRecu> recus;
  this->FFenetres.push_back(CreerFenetre(u"TEssai", [&recus](TMessage& AMessage) {
    recus.push_back({AMessage.Msg, AMessage.WParam, AMessage.LParam});
  }));
  // Returns once the workers are joined, so all 1500 messages are queued before Vider starts. The
  // procedure then runs on this thread alone and recus needs no lock.
  PosterDeTroisThreads(this->FFenetres.back(), 500);
  this->Vider();
  VerifierOrdreDesPosteurs(recus, 500);
}

TYPED_TEST_P(TableMessagesFenetres,
             AsynchronousSelectionPostsOnceABurstUntilItsMessageIsProcessed) {
  constexpr int kDescripteur = 42;
  int messages = 0;
  const HWND fenetre = AllocateHWnd([&messages](TMessage& AMessage) {
    EXPECT_EQ(AMessage.Msg, 1025u);
    EXPECT_EQ(AMessage.WParam, WPARAM{kDescripteur});
    EXPECT_EQ(AMessage.LParam, FD_READ);
    ++messages;
  });
  // Made without Fenetre, so it must be listed here for the destructor to destroy it.
  this->FFenetres.push_back(fenetre);
  EXPECT_EQ(EnUtf8(GetClassName(fenetre)), "TPUtilWindow");
  ASSERT_EQ(SelectionAsynchrone(kDescripteur, fenetre, 1025, FD_READ), 0);
  this->FSources->SimulerDescripteurPret(kDescripteur);
  this->Passe();  // the descriptor: its watch pauses, the message is posted
  this->FSources->SimulerDescripteurPret(kDescripteur);  // not watched: ignored
  this->Passe();                                         // the message
  EXPECT_EQ(messages, 1);
  this->FSources->SimulerDescripteurPret(kDescripteur);  // watched again
  // Two rounds are needed, one for the descriptor and one for its message; Vider covers both.
  this->Vider();
  EXPECT_EQ(messages, 2);
  ASSERT_EQ(SelectionAsynchrone(kDescripteur, fenetre, 1025, 0), 0);
  this->FSources->SimulerDescripteurPret(kDescripteur);
  this->Vider();
  EXPECT_EQ(messages, 2) << "0 events ends the selection";
  EXPECT_EQ(SelectionAsynchrone(kDescripteur, fenetre + 1000, 1025, FD_READ), -1);
  EXPECT_EQ(GetLastError(), 1400u);
}

TYPED_TEST_P(TableMessagesFenetres, TimerComponentFiresEveryIntervalWhileEnabled) {
  // Created with no owner, so the test destroys it itself.
  TTimer* timer = CreerComposant<TTimer>(nullptr);
  EXPECT_TRUE(timer->GetEnabled());
  EXPECT_EQ(timer->GetInterval(), 1000u);
  struct TCompteur {
    int Tops = 0;
    TObject* Emetteur = nullptr;
    void SurTimer(TObject* ASender) {
      ++Tops;
      Emetteur = ASender;
    }
  } compteur;
  timer->OnTimer = TNotifyEvent(&compteur, &TCompteur::SurTimer);
  timer->SetInterval(250);
  this->Passe();  // sleeps 250 ms, then fires
  this->Passe();
  EXPECT_EQ(compteur.Tops, 1);
  EXPECT_EQ(compteur.Emetteur, timer);
  // Checked before the timer is disabled, since the next round adds an idle sleep. The single 250
  // also shows that SetInterval replaced the 1000 ms period of a timer already enabled.
  EXPECT_EQ(this->FSources->Sommeils(), std::vector<int64_t>{250});
  timer->SetEnabled(false);
  this->Passe();
  EXPECT_EQ(compteur.Tops, 1);
  EXPECT_EQ(this->FJournal, std::vector<std::string>{"sommeil"});
  Detruire(timer);
}

// A failing timer handler reaches the application's exception handler at each tick, as a window
// procedure's exception does; the timer goes on, and so does a timer due in the same round.
TYPED_TEST_P(TableMessagesFenetres, AFailingTimerGoesToTheExceptionHandlerAndGoesOn) {
  this->FBoucle->SetSurException([this](const std::exception& AException) {
    this->FJournal.push_back("exception:" + EnUtf8(MessageException(AException)));
  });
  TTimer* releve = CreerComposant<TTimer>(nullptr);
  releve->SetInterval(100);
  struct TReleve {
    // A reference to the fixture's journal, so that handler entries and exception entries share
    // one order.
    std::vector<std::string>& Journal;
    void Echouer(TObject*) {
      Journal.push_back("relevé");
      throw Exception(u"Relevé impossible");
    }
    void Abandonner(TObject*) {
      Journal.push_back("abandon");
      throw EAbort(u"");
    }
    void Compter(TObject*) { Journal.push_back("voisin"); }
  } gestion{this->FJournal};
  releve->OnTimer = TNotifyEvent(&gestion, &TReleve::Echouer);
  TTimer* voisin = CreerComposant<TTimer>(nullptr);
  voisin->SetInterval(100);
  voisin->OnTimer = TNotifyEvent(&gestion, &TReleve::Compter);
  for (int tick = 0; tick < 2; ++tick) {
    this->FHorloge.Avancer(100);
    // One round serves both timers, releve first: "relevé", its exception, then "voisin". The
    // throw must not cost voisin its turn.
    this->Passe();
  }
  // Only the handler changes; the timer keeps its period. This third tick gives "abandon" then
  // "voisin", with no exception entry between them.
  releve->OnTimer = TNotifyEvent(&gestion, &TReleve::Abandonner);
  this->FHorloge.Avancer(100);
  this->Passe();
  EXPECT_EQ(this->FJournal, (std::vector<std::string>{
                                "relevé", "exception:Relevé impossible", "voisin", "relevé",
                                "exception:Relevé impossible", "voisin", "abandon", "voisin"}))
      << "EAbort stays silent";
  EXPECT_TRUE(releve->GetEnabled());
  // Both timers point to gestion, a local, so they are destroyed before it goes out of scope.
  Detruire(voisin);
  Detruire(releve);
}

// A new TYPED_TEST_P must be added to this list, or the suite's registration check fails.
REGISTER_TYPED_TEST_SUITE_P(TableMessagesFenetres, PostedMessagesTimersAndHandlesFollowTheirRules,
                            KillTimerInsideItsOwnTimerMessageStopsIt,
                            SendMessageAnswersSynchronouslyAndTheHookMayKeepAMessage,
                            PostersFromThreeThreadsKeepTheirOwnOrder,
                            AsynchronousSelectionPostsOnceABurstUntilItsMessageIsProcessed,
                            TimerComponentFiresEveryIntervalWhileEnabled,
                            AFailingTimerGoesToTheExceptionHandlerAndGoesOn);
