#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/AttenteApplicationVcl.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/Affichage/TableMessagesFenetres.h"

namespace {

// The events Qt still holds (the screens' start, the windows of earlier tests) are processed
// first, so that each pass of the table sees only what the test makes.
struct TFabriqueBoucleQt {
  static std::unique_ptr<TBouclePrincipaleSources> Creer(
      std::unique_ptr<ISourcesBouclePrincipale> ASources) {
    for (int i = 0;
         i < 100 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
         ++i) {
    }
    return Application()->CreerBouclePrincipale(std::move(ASources));
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, TableBouclePrincipale, TFabriqueBoucleQt);

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, TableMessagesFenetres, TFabriqueBoucleQt);

// The Qt loop on the Linux sources; each test's guard wakes a loop that does not wake by itself
// within 30 s, and says so.
class BoucleQtReelleTest : public ::testing::Test {
 protected:
  BoucleQtReelleTest() {
    TServicesApplication::Reinitialiser();
    std::unique_ptr<ISourcesBouclePrincipale> sources;
    EXPECT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
    FBoucle = Application()->CreerBouclePrincipale(std::move(sources));
    FGarde = std::thread([this] {
      std::unique_lock attente(FVerrou);
      if (!FFin.wait_for(attente, std::chrono::seconds(30), [this] { return FTermine; })) {
        FExpire = true;
        FBoucle->Reveiller();
      }
    });
  }
  ~BoucleQtReelleTest() override {
    {
      std::lock_guard bloc(FVerrou);
      FTermine = true;
    }
    FFin.notify_one();
    FGarde.join();
    EXPECT_FALSE(FExpire) << "a sleep that nothing ended";
    AbandonnerAppelsThreadPrincipal();
  }
  // Turns of the loop until AFait holds, at most AToursMax.
  void TournerJusqua(const std::function<bool()>& AFait, int AToursMax) {
    for (int tours = 0; !AFait() && !FExpire && tours < AToursMax; ++tours)
      FBoucle->TraiterMessage(IPtr<IConditionFinDAttente>());
  }

  std::unique_ptr<TBouclePrincipaleQt> FBoucle;
  std::thread FGarde;
  std::mutex FVerrou;
  std::condition_variable FFin;
  bool FTermine = false;
  std::atomic<bool> FExpire{false};
};

TEST_F(BoucleQtReelleTest, WorkersPostMessageEndsASleepInQtsWait) {
  bool recu = false;
  const HWND fenetre = CreerFenetre(u"TEssai", [&recu](TMessage&) { recu = true; });
  // The loop sleeps first: nothing is ready.
  std::thread travailleur([fenetre] { PostMessage(fenetre, WM_USER, 0, 0); });
  TournerJusqua([&] { return recu; }, 20);
  travailleur.join();
  EXPECT_TRUE(recu);
  DetruireFenetre(fenetre);
}

TEST_F(BoucleQtReelleTest, LoopTimerEndsARealSleep) {
  bool declenche = false;
  TTimerBoucle timer([&declenche] { declenche = true; });
  timer.SetIntervalle(50);
  timer.SetActif(true);
  TournerJusqua([&] { return declenche; }, 20);
  EXPECT_TRUE(declenche);
  EXPECT_LT(FBoucle->PassesQt(), 20u) << "the notifier left readable: a spinning loop";
}

TEST_F(BoucleQtReelleTest, SelectionOnAUdpSocketPostsOnceABurstAndTheHandlerReadsIt) {
  const int socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(socket_, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  socklen_t taille = sizeof adresse;
  getsockname(socket_, reinterpret_cast<sockaddr*>(&adresse), &taille);
  std::vector<std::string> lus;
  int messages = 0;
  const HWND fenetre = AllocateHWnd([&](TMessage& AMessage) {
    ++messages;
    EXPECT_EQ(AMessage.Msg, 1025u);
    EXPECT_EQ(AMessage.LParam, 1);
    char tampon[64];
    // The whole burst, as a handler does: the watch resumes once it returns.
    for (ssize_t n; (n = recvfrom(static_cast<int>(AMessage.WParam), tampon, sizeof tampon,
                                  MSG_DONTWAIT, nullptr, nullptr)) > 0;)
      lus.emplace_back(tampon, static_cast<size_t>(n));
  });
  ASSERT_EQ(SelectionAsynchrone(socket_, fenetre, 1025, FD_READ), 0);
  const int envoi = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const auto envoyer = [&](const char* ATexte) {
    sendto(envoi, ATexte, strlen(ATexte), 0, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
  };
  envoyer("un");
  envoyer("deux");
  TournerJusqua([&] { return lus.size() == 2; }, 20);
  EXPECT_EQ(lus, (std::vector<std::string>{"un", "deux"}));
  EXPECT_EQ(messages, 1);
  envoyer("trois");
  TournerJusqua([&] { return lus.size() == 3; }, 20);
  EXPECT_EQ(messages, 2);
  EXPECT_LT(FBoucle->PassesQt(), 20u);
  DeallocateHWnd(fenetre);
  close(envoi);
  close(socket_);
}

TEST_F(BoucleQtReelleTest, AQtEventLoopThatRunsAnywayKeepsTheSourcesServed) {
  QEventLoop boucleQt;
  // Guard of the nested loop only.
  QTimer::singleShot(30000, &boucleQt, [&boucleQt] {
    ADD_FAILURE() << "the posted message was not served inside the Qt loop";
    boucleQt.quit();
  });
  std::vector<UINT> recus;
  std::thread posteur;
  const HWND fenetre = CreerFenetre(u"TEssai", [&](TMessage& AMessage) {
    recus.push_back(AMessage.Msg);
    if (AMessage.Msg == WM_USER) {
      posteur =
          std::thread([fenetre = AMessage.WParam] { PostMessage(fenetre, WM_USER + 1, 0, 0); });
      boucleQt.exec();
    } else {
      boucleQt.quit();
    }
  });
  PostMessage(fenetre, WM_USER, fenetre, 0);
  TournerJusqua([&] { return recus.size() == 2; }, 20);
  posteur.join();
  EXPECT_EQ(recus, (std::vector<UINT>{WM_USER, WM_USER + 1}));
  DetruireFenetre(fenetre);
}

// The console's link to its relay on this loop: each close of the peer reaches the subscriber on
// the main thread by the communication thread's wake-up alone, the loop otherwise idle, whatever
// the moment the close comes in the loop's round.
TEST_F(BoucleQtReelleTest, APeersCloseReachesTheSubscriberByTheWakeUpAlone) {
  // The idle services run as the application's idle hook runs them.
  FBoucle->SetSurInactivite(
      [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; });
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteApplicationVcl>(*FBoucle);
  // The application's own wait, which checks its condition before each sleep.
  const auto attendre = [&](std::function<bool()> AFait) {
    attente->Attendre(ConditionEssai([&] { return FExpire || AFait(); }), 0);
  };
  int fermetures = 0;
  constexpr int kEssais = 300;
  for (int essai = 0; essai < kEssais && !FExpire; ++essai) {
    TEcouteTcpBrute ecoute;
    TAdresseSocket adresse;
    ASSERT_EQ(ChaineEnAdresseSocket(u"127.0.0.1:" + DepuisUtf8(std::to_string(ecoute.Port())),
                                    kFamilleIPv4, adresse),
              0u);
    const IPtr<IServiceCommunication> service = CreerServiceCommPointDAttache(
        CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientSocket>(adresse),
        attente, true);
    TGestionnaireInvocateursMultiples invocateurs(geiAbandonner);
    service->SetAbonnes(invocateurs.GetInvocateur<IAbonneCommunication>());
    service->SetAbonnesDemandesDifferees(
        invocateurs.GetInvocateur<IAbonneServiceAvecDemandesDifferees>());
    const IPtr<TAbonneJournal> abonne = CreerReference<TAbonneJournal>();
    service->GetAbonnes()->Ajouter(ReferenceVers<IInterface>(abonne->CommeInterface()));
    TServicesApplication::Ajouter(IPtr<IServiceVesk>(service.get()), dsiIdle, psiIndifferent,
                                  false);
    service->Activer(true);
    TSocketBrute pair = ecoute.Accepter();
    attendre([&] { return abonne->Contient("ouverture 1"); });
    pair.Fermer();
    attendre([&] { return abonne->Contient("désactivation"); });
    fermetures += abonne->Contient("fermeture 1");
    TServicesApplication::Enlever(service.get());
  }
  EXPECT_EQ(fermetures, kEssais);
}

}  // namespace
