#include "CommunProduits/Affichage/Noyau/BouclePrincipaleFenetres.h"

#include <gtest/gtest.h>

#include <thread>

#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "tests/Support/Affichage/PosteursEssai.h"
#include "tests/Support/TableBouclePrincipale.h"

namespace {

struct TFabriqueBoucleFenetres {
  static std::unique_ptr<TBouclePrincipaleSources> Creer(
      std::unique_ptr<ISourcesBouclePrincipale> ASources) {
    return std::make_unique<TBouclePrincipaleFenetres>(std::move(ASources));
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fenetres, TableBouclePrincipale, TFabriqueBoucleFenetres);

// The windows loop on the in-memory sources, with windows that journal what they receive.
class MessagesFenetresTest : public TBoucleMemoireEssaiDe<TFabriqueBoucleFenetres> {
 protected:
  ~MessagesFenetresTest() override {
    for (const HWND fenetre : FFenetres) DetruireFenetre(fenetre);
  }

  // A window whose procedure journals "<name>:<message>:<wparam>" and answers AResultat.
  HWND Fenetre(const std::string& ANom, std::function<void(TMessage&)> AAussi = nullptr,
               LRESULT AResultat = 0) {
    FFenetres.push_back(CreerFenetre(u"TEssai", [this, ANom, AAussi, AResultat](TMessage& AMessage) {
      FJournal.push_back(ANom + ":" + std::to_string(AMessage.Msg) + ":" +
                         std::to_string(AMessage.WParam));
      AMessage.Result = AResultat;
      if (AAussi) AAussi(AMessage);
    }));
    return FFenetres.back();
  }
  // Passes until the loop sleeps.
  void Vider() {
    const size_t sommeils = FSources->Sommeils().size();
    for (int i = 0; i < 10000 && FSources->Sommeils().size() == sommeils; ++i) Passe();
  }

  std::vector<HWND> FFenetres;
};

TEST_F(MessagesFenetresTest, PostedMessagesTimersAndHandlesFollowTheirRules) {
  const HWND a = Fenetre("a");
  const HWND b = Fenetre("b");
  EXPECT_GE(a, 0x10000u);
  EXPECT_GT(b, a);

  // A posted message comes before a due window timer.
  ASSERT_EQ(SetTimer(a, 1, 100), 1u);
  FHorloge.Avancer(100);
  ASSERT_TRUE(PostMessage(a, WM_USER + 1, 5, 0));
  Passe();
  Passe();
  EXPECT_EQ(FJournal, (std::vector<std::string>{"a:1025:5", "a:275:1"}));
  FJournal.clear();

  // SetTimer again on the same id restarts its period: 60 ms after the restart, 40 remain.
  FHorloge.Avancer(60);
  SetTimer(a, 1, 100);
  FHorloge.Avancer(60);
  Passe();
  EXPECT_EQ(FJournal, std::vector<std::string>{});
  EXPECT_EQ(FSources->Sommeils().back(), 40);
  // A late timer fires once, then counts its period from that firing.
  FHorloge.Avancer(1000);
  Passe();
  Passe();
  EXPECT_EQ(FJournal, (std::vector<std::string>{"a:275:1"}));
  EXPECT_EQ(FSources->Sommeils().back(), 100);
  FJournal.clear();
  EXPECT_TRUE(KillTimer(a, 1));
  EXPECT_FALSE(KillTimer(a, 1));

  // A destroyed window's timers never fire and its posted messages are dropped; its handle is
  // never given again.
  SetTimer(b, 3, 50);
  ASSERT_TRUE(PostMessage(b, WM_USER, 0, 0));
  DetruireFenetre(b);
  FHorloge.Avancer(500);
  Passe();
  EXPECT_EQ(FJournal, (std::vector<std::string>{"sommeil"}));
  const HWND c = Fenetre("c");
  EXPECT_GT(c, b);
  EXPECT_FALSE(PostMessage(b, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), 1400u);
  EXPECT_EQ(SetTimer(b, 1, 10), 0u);
  EXPECT_EQ(EnUtf8(GetClassName(c)), "TEssai");
  EXPECT_EQ(EnUtf8(GetClassName(b)), "");
}

TEST_F(MessagesFenetresTest, KillTimerInsideItsOwnTimerMessageStopsIt) {
  HWND fenetre = 0;
  fenetre = Fenetre("t", [&fenetre](TMessage& AMessage) {
    if (AMessage.Msg == WM_TIMER) {
      EXPECT_TRUE(KillTimer(fenetre, AMessage.WParam));
    }
  });
  SetTimer(fenetre, 9, 10);
  FHorloge.Avancer(10);
  Passe();
  FHorloge.Avancer(1000);
  Passe();
  EXPECT_EQ(FJournal, (std::vector<std::string>{"t:275:9", "sommeil"}));
}

TEST_F(MessagesFenetresTest, SendMessageAnswersSynchronouslyAndTheHookMayKeepAMessage) {
  const HWND fenetre = Fenetre("s", nullptr, 42);
  EXPECT_EQ(SendMessage(fenetre, WM_USER + 2, 3), 42);
  EXPECT_EQ(FJournal, (std::vector<std::string>{"s:1026:3"}));
  EXPECT_EQ(SendMessage(fenetre + 1000, WM_USER), 0);
  EXPECT_EQ(DefWindowProc(fenetre, WM_USER, 0, 0), 0);
  FJournal.clear();
  static_cast<TBouclePrincipaleFenetres&>(*FBoucle).SetSurMessage(
      [this](TMsg& AMessage, bool& AHandled) {
        FJournal.push_back("hook:" + std::to_string(AMessage.message));
        AHandled = AMessage.message == WM_USER + 3;
      });
  PostMessage(fenetre, WM_USER + 3, 0, 0);
  PostMessage(fenetre, WM_USER + 4, 0, 0);
  PostMessage(0, WM_USER + 5, 0, 0);
  Vider();
  EXPECT_EQ(FJournal, (std::vector<std::string>{"hook:1027", "hook:1028", "s:1028:0", "hook:1029",
                                                "sommeil"}));
}

TEST_F(MessagesFenetresTest, PostersFromThreeThreadsKeepTheirOwnOrder) {
  std::vector<TMessageRecu> recus;
  FFenetres.push_back(CreerFenetre(u"TEssai", [&recus](TMessage& AMessage) {
    recus.push_back({AMessage.Msg, AMessage.WParam, AMessage.LParam});
  }));
  PosterDeTroisThreads(FFenetres.back(), 500);
  Vider();
  VerifierOrdreDesPosteurs(recus, 500);
}

TEST_F(MessagesFenetresTest, AsynchronousSelectionPostsOnceABurstUntilItsMessageIsProcessed) {
  constexpr int kDescripteur = 42;
  int messages = 0;
  const HWND fenetre = AllocateHWnd([&messages](TMessage& AMessage) {
    EXPECT_EQ(AMessage.Msg, 1025u);
    EXPECT_EQ(AMessage.WParam, WPARAM{kDescripteur});
    EXPECT_EQ(AMessage.LParam, FD_READ);
    ++messages;
  });
  FFenetres.push_back(fenetre);
  EXPECT_EQ(EnUtf8(GetClassName(fenetre)), "TPUtilWindow");
  ASSERT_EQ(SelectionAsynchrone(kDescripteur, fenetre, 1025, FD_READ), 0);
  FSources->SimulerDescripteurPret(kDescripteur);
  Passe();  // the descriptor: its watch pauses, the message is posted
  FSources->SimulerDescripteurPret(kDescripteur);  // not watched: ignored
  Passe();  // the message
  EXPECT_EQ(messages, 1);
  FSources->SimulerDescripteurPret(kDescripteur);  // watched again
  Vider();
  EXPECT_EQ(messages, 2);
  ASSERT_EQ(SelectionAsynchrone(kDescripteur, fenetre, 1025, 0), 0);
  FSources->SimulerDescripteurPret(kDescripteur);
  Vider();
  EXPECT_EQ(messages, 2) << "0 events ends the selection";
  EXPECT_EQ(SelectionAsynchrone(kDescripteur, fenetre + 1000, 1025, FD_READ), -1);
  EXPECT_EQ(GetLastError(), 1400u);
}

TEST_F(MessagesFenetresTest, TimerComponentFiresEveryIntervalWhileEnabled) {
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
  Passe();  // sleeps 250 ms, then fires
  Passe();
  EXPECT_EQ(compteur.Tops, 1);
  EXPECT_EQ(compteur.Emetteur, timer);
  EXPECT_EQ(FSources->Sommeils(), std::vector<int64_t>{250});
  timer->SetEnabled(false);
  Passe();
  EXPECT_EQ(compteur.Tops, 1);
  EXPECT_EQ(FJournal, std::vector<std::string>{"sommeil"});
  Detruire(timer);
}

TEST(MessagesEnregistres, OneNumberPerNameIgnoringCase) {
  const UINT abc = RegisterWindowMessage(u"Abc");
  EXPECT_GE(abc, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage(u"ABC"), abc);
  EXPECT_NE(RegisterWindowMessage(u"Autre"), abc);
}

}  // namespace
