#include "CommunProduits/Plateforme/PortTerminaison.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Plateforme/TableHandles.h"

namespace {

// Two local channels attached to one Linux port.
class PortTerminaison : public testing::Test {
 protected:
  void Creer(bool AModeMessage, uint32_t ATailleMax = 1 << 20) {
    ASSERT_EQ(CreerPortTerminaison(FPort), 0u);
    ASSERT_EQ(CreerPaireCanauxLocaux(AModeMessage, ATailleMax, FA, FB), 0u);
    ASSERT_EQ(FPort->Attacher(FA), 0u);
    ASSERT_EQ(FPort->Attacher(FB), 0u);
  }
  void SetUp() override { Creer(false); }
  void TearDown() override {
    FermerHandle(FA);
    FermerHandle(FB);
  }

  uint32_t Ecrire(THandle AHandle, const std::string& ATexte, TOverlapped* AOverlapped,
                  uint32_t& ANbOctets) {
    const TTamponEcriture t{ATexte.data(), static_cast<uint32_t>(ATexte.size())};
    return EcrireFichier(AHandle, {&t, 1}, AOverlapped, ANbOctets);
  }
  void EcrireTout(THandle AHandle, const std::string& ATexte) {
    TOverlapped o;
    uint32_t nb;
    ASSERT_EQ(Ecrire(AHandle, ATexte, &o, nb), 0u);
    ASSERT_EQ(nb, ATexte.size());
  }
  TPaquetTerminaison Attendre(uint32_t AAttente = 5000) {
    TPaquetTerminaison p;
    FPort->Attendre(AAttente, p);
    return p;
  }
  std::string Lu(size_t ANbOctets) const { return std::string(FTampon, ANbOctets); }

  std::unique_ptr<IPortTerminaison> FPort;
  THandle FA = INVALID_HANDLE_VALUE, FB = INVALID_HANDLE_VALUE;
  char FTampon[64] = {};
};

}  // namespace

TEST_F(PortTerminaison, ReadDoneAtOnceQueuesNothing) {
  EcrireTout(FB, "bonjour");
  TOverlapped o;
  uint32_t nb = 0;
  EXPECT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &o, nb), 0u);
  EXPECT_EQ(Lu(nb), "bonjour");
  const TPaquetTerminaison p = Attendre(0);
  EXPECT_EQ(p.Overlapped, nullptr);
  EXPECT_EQ(p.Code, CodesErreur::DelaiDepasse);
}

TEST_F(PortTerminaison, PendingReadsCompleteInTheOrderTheyStarted) {
  char second[64];
  TOverlapped o1, o2;
  uint32_t nb;
  ASSERT_EQ(LireFichier(FA, FTampon, 3, &o1, nb), CodesErreur::EnCours);
  ASSERT_EQ(LireFichier(FA, second, sizeof second, &o2, nb), CodesErreur::EnCours);
  EcrireTout(FB, "abcdef");
  TPaquetTerminaison p = Attendre();
  ASSERT_EQ(p.Overlapped, &o1);
  EXPECT_EQ(p.Code, 0u);
  EXPECT_EQ(Lu(p.NbOctets), "abc");
  p = Attendre();
  ASSERT_EQ(p.Overlapped, &o2);
  EXPECT_EQ(std::string(second, p.NbOctets), "def");
}

TEST_F(PortTerminaison, ReadAfterAShortReadWaitsForTheNextEdgeAndGetsItsData) {
  EcrireTout(FB, "a");
  TOverlapped o;
  uint32_t nb;
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &o, nb), 0u);
  // The short read drained the stream: what comes now must still wake the next read.
  EcrireTout(FB, "b");
  const uint32_t code = LireFichier(FA, FTampon, sizeof FTampon, &o, nb);
  if (code == CodesErreur::EnCours) {
    const TPaquetTerminaison p = Attendre();
    ASSERT_EQ(p.Overlapped, &o);
    nb = p.NbOctets;
  } else {
    ASSERT_EQ(code, 0u);
  }
  EXPECT_EQ(Lu(nb), "b");
}

TEST_F(PortTerminaison, GatheredWriteSendsItsBuffersAsOneStream) {
  const char entete[] = "[tete]";
  const char message[] = "corps";
  const TTamponEcriture tampons[] = {{entete, 6}, {message, 5}};
  TOverlapped o;
  uint32_t nb;
  ASSERT_EQ(EcrireFichier(FB, tampons, &o, nb), 0u);
  EXPECT_EQ(nb, 11u);
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &o, nb), 0u);
  EXPECT_EQ(Lu(nb), "[tete]corps");
}

TEST_F(PortTerminaison, LargeWriteCompletesOnlyWhenEveryByteIsSent) {
  const std::string gros(8 << 20, 'x'), fin = "fin";
  TOverlapped ecriture, suivante;
  uint32_t nb;
  ASSERT_EQ(Ecrire(FB, gros, &ecriture, nb), CodesErreur::EnCours);
  // A second write waits behind the first instead of cutting into it.
  ASSERT_EQ(Ecrire(FB, fin, &suivante, nb), CodesErreur::EnCours);
  std::string recu;
  std::vector<char> tampon(1 << 16);
  std::vector<TOverlapped*> fins;
  while (recu.size() < gros.size() + 3) {
    TOverlapped lecture;
    uint32_t lus = 0;
    uint32_t code =
        LireFichier(FA, tampon.data(), static_cast<uint32_t>(tampon.size()), &lecture, lus);
    while (code == CodesErreur::EnCours) {
      const TPaquetTerminaison p = Attendre();
      ASSERT_NE(p.Overlapped, nullptr);
      if (p.Overlapped == &lecture) {
        code = p.Code;
        lus = p.NbOctets;
      } else {
        EXPECT_EQ(p.Code, 0u);
        if (p.Overlapped == &ecriture) {
          EXPECT_EQ(p.NbOctets, gros.size());
        }
        fins.push_back(p.Overlapped);
      }
    }
    ASSERT_EQ(code, 0u);
    recu.append(tampon.data(), lus);
  }
  while (fins.size() < 2) fins.push_back(Attendre().Overlapped);
  EXPECT_EQ(fins, (std::vector<TOverlapped*>{&ecriture, &suivante}));
  EXPECT_EQ(recu, gros + fin);
}

TEST_F(PortTerminaison, ClosingCompletesEveryPendingOperationWith995) {
  TOverlapped lecture, ecriture;
  uint32_t nb;
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &lecture, nb), CodesErreur::EnCours);
  const std::string gros(8 << 20, 'x');
  ASSERT_EQ(Ecrire(FA, gros, &ecriture, nb), CodesErreur::EnCours);
  EXPECT_EQ(FermerHandle(FA), 0u);
  std::vector<TOverlapped*> annulees;
  for (int i = 0; i < 2; ++i) {
    const TPaquetTerminaison p = Attendre();
    EXPECT_EQ(p.Code, CodesErreur::OperationAnnulee);
    annulees.push_back(p.Overlapped);
  }
  EXPECT_EQ(annulees, (std::vector<TOverlapped*>{&lecture, &ecriture}));
  EXPECT_EQ(FermerHandle(FA), CodesErreur::HandleInvalide);
  EXPECT_EQ(LireFichier(FA, FTampon, 1, &lecture, nb), CodesErreur::HandleInvalide);
}

TEST_F(PortTerminaison, CancelCompletesWith995AndLaterIoWorksAgain) {
  TOverlapped lecture;
  uint32_t nb;
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &lecture, nb), CodesErreur::EnCours);
  EXPECT_EQ(AnnulerES(FA), 0u);
  TPaquetTerminaison p = Attendre();
  EXPECT_EQ(p.Overlapped, &lecture);
  EXPECT_EQ(p.Code, CodesErreur::OperationAnnulee);
  // Data that came while the descriptor was out of the set still wakes a new read.
  EcrireTout(FB, "x");
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &lecture, nb), 0u);
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &lecture, nb), CodesErreur::EnCours);
  EcrireTout(FB, "yz");
  p = Attendre();
  EXPECT_EQ(p.Overlapped, &lecture);
  EXPECT_EQ(Lu(p.NbOctets), "yz");
}

TEST_F(PortTerminaison, PostFromAnotherThreadWakesAnEndlessWait) {
  TOverlapped o;
  std::thread poste([&] { FPort->Signaler(&o); });
  const TPaquetTerminaison p = Attendre(INFINITE);
  poste.join();
  EXPECT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, 0u);
  EXPECT_EQ(p.NbOctets, 0u);
}

TEST_F(PortTerminaison, CloseFromAnotherThreadWakesTheWaitWith995) {
  TOverlapped lecture;
  uint32_t nb;
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &lecture, nb), CodesErreur::EnCours);
  std::thread fermeture([&] { FermerHandle(FA); });
  const TPaquetTerminaison p = Attendre(INFINITE);
  fermeture.join();
  EXPECT_EQ(p.Overlapped, &lecture);
  EXPECT_EQ(p.Code, CodesErreur::OperationAnnulee);
}

TEST_F(PortTerminaison, EndOfStreamAndBrokenPipe) {
  TOverlapped o;
  uint32_t nb = 1;
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &o, nb), CodesErreur::EnCours);
  FermerHandle(FB);
  const TPaquetTerminaison p = Attendre();
  EXPECT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, 0u);
  EXPECT_EQ(p.NbOctets, 0u);
  // Writing to a closed peer is an error, not a signal.
  EXPECT_EQ(Ecrire(FA, "x", &o, nb), CodesErreur::TubeCasse);
}

// A read of nothing lends no buffer: it ends when the stream has something, which an immediate
// read then takes; an immediate read never queues.
TEST_F(PortTerminaison, AReadOfNothingWaitsForWhatAnImmediateReadThenTakes) {
  TOverlapped o;
  uint32_t nb = 1;
  EXPECT_EQ(LireFichierImmediat(FA, FTampon, sizeof FTampon, nb), CodesErreur::WsaBloquant);
  EXPECT_EQ(nb, 0u);
  EXPECT_EQ(Attendre(0).Overlapped, nullptr);
  ASSERT_EQ(LireFichier(FA, nullptr, 0, &o, nb), CodesErreur::EnCours);
  EcrireTout(FB, "bonjour");
  TPaquetTerminaison p = Attendre();
  ASSERT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, 0u);
  EXPECT_EQ(p.NbOctets, 0u);
  ASSERT_EQ(LireFichierImmediat(FA, FTampon, sizeof FTampon, nb), 0u);
  EXPECT_EQ(Lu(nb), "bonjour");
  EXPECT_EQ(LireFichierImmediat(FA, FTampon, sizeof FTampon, nb), CodesErreur::WsaBloquant);

  // The end of the stream ends the wait too; the immediate read tells it with 0 bytes.
  ASSERT_EQ(LireFichier(FA, nullptr, 0, &o, nb), CodesErreur::EnCours);
  FermerHandle(FB);
  p = Attendre();
  ASSERT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, 0u);
  nb = 1;
  EXPECT_EQ(LireFichierImmediat(FA, FTampon, sizeof FTampon, nb), 0u);
  EXPECT_EQ(nb, 0u);
}

// A fresh handle's readiness is only presumed until its first event: a read of nothing waits for
// that event, which comes for bytes already there when the handle was attached too.
TEST_F(PortTerminaison, AReadOfNothingOnAFreshHandleWaitsForItsFirstEvent) {
  TOverlapped o;
  uint32_t nb = 1;
  ASSERT_EQ(LireFichier(FA, nullptr, 0, &o, nb), CodesErreur::EnCours);
  EXPECT_EQ(Attendre(0).Overlapped, nullptr);
  EcrireTout(FB, "un");
  TPaquetTerminaison p = Attendre();
  ASSERT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, 0u);

  THandle c, d;
  ASSERT_EQ(CreerPaireCanauxLocaux(false, 0, c, d), 0u);
  ASSERT_EQ(FPort->Attacher(d), 0u);
  EcrireTout(d, "deux");
  ASSERT_EQ(FPort->Attacher(c), 0u);
  ASSERT_EQ(LireFichier(c, nullptr, 0, &o, nb), CodesErreur::EnCours);
  p = Attendre();
  ASSERT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, 0u);
  EXPECT_EQ(LireFichierImmediat(c, FTampon, sizeof FTampon, nb), 0u);
  EXPECT_EQ(Lu(nb), "deux");
  FermerHandle(c);
  FermerHandle(d);
}

TEST_F(PortTerminaison, WaitThatRunsOutGives258WithoutPacket) {
  const TPaquetTerminaison p = Attendre(20);
  EXPECT_EQ(p.Overlapped, nullptr);
  EXPECT_EQ(p.Code, CodesErreur::DelaiDepasse);
}

TEST_F(PortTerminaison, HandleBelongsToOnePortAndNeedsOne) {
  std::unique_ptr<IPortTerminaison> autre;
  ASSERT_EQ(CreerPortTerminaison(autre), 0u);
  EXPECT_EQ(autre->Attacher(FA), CodesErreur::ParametreIncorrect);
  EXPECT_EQ(FPort->Attacher(FA), 0u);
  EXPECT_EQ(autre->Attacher(123456789), CodesErreur::HandleInvalide);
  THandle c, d;
  ASSERT_EQ(CreerPaireCanauxLocaux(false, 0, c, d), 0u);
  TOverlapped o;
  uint32_t nb;
  EXPECT_EQ(LireFichier(c, FTampon, 1, &o, nb), CodesErreur::ParametreIncorrect);
  FermerHandle(c);
  FermerHandle(d);
}

TEST_F(PortTerminaison, ClosedPortLeavesItsHandlesWithoutIo) {
  TOverlapped o;
  uint32_t nb;
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &o, nb), CodesErreur::EnCours);
  FPort.reset();
  EXPECT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &o, nb), CodesErreur::HandleInvalide);
  EXPECT_EQ(FermerHandle(FA), 0u);
}

class PortTerminaisonMessages : public PortTerminaison {
 protected:
  void SetUp() override { Creer(true, 100); }
};

TEST_F(PortTerminaisonMessages, MessagesKeepTheirBoundaries) {
  EcrireTout(FB, "un");
  EcrireTout(FB, "deux");
  TOverlapped o;
  uint32_t nb;
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &o, nb), 0u);
  EXPECT_EQ(Lu(nb), "un");
  ASSERT_EQ(LireFichier(FA, FTampon, sizeof FTampon, &o, nb), 0u);
  EXPECT_EQ(Lu(nb), "deux");
}

TEST_F(PortTerminaisonMessages, MessageLargerThanTheBufferComesInPiecesWith234) {
  EcrireTout(FB, "0123456789");
  EcrireTout(FB, "suite");
  TOverlapped o;
  uint32_t nb;
  EXPECT_EQ(LireFichier(FA, FTampon, 4, &o, nb), CodesErreur::DonneesSupplementaires);
  EXPECT_EQ(Lu(nb), "0123");
  EXPECT_EQ(LireFichier(FA, FTampon, 4, &o, nb), CodesErreur::DonneesSupplementaires);
  EXPECT_EQ(Lu(nb), "4567");
  EXPECT_EQ(LireFichier(FA, FTampon, 4, &o, nb), 0u);
  EXPECT_EQ(Lu(nb), "89");
  EXPECT_EQ(LireFichier(FA, FTampon, 64, &o, nb), 0u);
  EXPECT_EQ(Lu(nb), "suite");
}

TEST_F(PortTerminaisonMessages, PendingReadOfALargeMessageCompletesWith234) {
  TOverlapped o;
  uint32_t nb;
  ASSERT_EQ(LireFichier(FA, FTampon, 4, &o, nb), CodesErreur::EnCours);
  EcrireTout(FB, "0123456");
  const TPaquetTerminaison p = Attendre();
  EXPECT_EQ(p.Code, CodesErreur::DonneesSupplementaires);
  EXPECT_EQ(Lu(p.NbOctets), "0123");
  EXPECT_EQ(LireFichier(FA, FTampon, 4, &o, nb), 0u);
  EXPECT_EQ(Lu(nb), "456");
}

TEST_F(PortTerminaisonMessages, MessageAboveTheCapIsDroppedWithAnError) {
  EcrireTout(FB, std::string(101, 'x'));
  EcrireTout(FB, "ok");
  TOverlapped o;
  uint32_t nb;
  EXPECT_EQ(LireFichier(FA, FTampon, 64, &o, nb), CodeErreurDepuisErrno(EMSGSIZE));
  EXPECT_EQ(LireFichier(FA, FTampon, 64, &o, nb), 0u);
  EXPECT_EQ(Lu(nb), "ok");
}

namespace {

// Two UDP sockets on the IPv4 loopback, each attached to a Linux port of its own.
class PortTerminaisonDatagrammes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CreerPortTerminaison(FPort), 0u);
    FA = Lier();
    FB = Lier();
    ASSERT_EQ(FPort->Attacher(FA), 0u);
    ASSERT_EQ(CreerPortTerminaison(FPortB), 0u);
    ASSERT_EQ(FPortB->Attacher(FB), 0u);
    ASSERT_EQ(AdresseLocaleSocket(FA, FAdresseA), 0u);
    ASSERT_EQ(AdresseLocaleSocket(FB, FAdresseB), 0u);
  }
  void TearDown() override {
    FermerHandle(FA);
    FermerHandle(FB);
  }
  static THandle Lier() {
    THandle h = INVALID_HANDLE_VALUE;
    EXPECT_EQ(CreerSocketUdp(kFamilleIPv4, h), 0u);
    TAdresseSocket boucle;
    EXPECT_EQ(ChaineEnAdresseSocket(u"127.0.0.1", kFamilleIPv4, boucle), 0u);
    EXPECT_EQ(LierSocket(h, boucle), 0u);
    return h;
  }
  void EnvoyerVersA(const std::string& AOctets) {
    TOverlapped o;
    uint32_t nb = 0;
    ASSERT_EQ(FPortB->EnvoyerA(FB, AOctets.data(), static_cast<uint32_t>(AOctets.size()), FAdresseA,
                               &o, nb),
              0u);
    EXPECT_EQ(nb, AOctets.size());
  }

  std::unique_ptr<IPortTerminaison> FPort, FPortB;
  THandle FA = INVALID_HANDLE_VALUE, FB = INVALID_HANDLE_VALUE;
  TAdresseSocket FAdresseA, FAdresseB;
  char FTampon[2048] = {};
};

}  // namespace

TEST_F(PortTerminaisonDatagrammes, ReceiveTakesEachDatagramWithItsSenderAtOnceOrLater) {
  TAdresseSocket source;
  TOverlapped o;
  uint32_t nb = 0;
  // Pending first, then one already queued; an empty datagram is one too.
  ASSERT_EQ(FPort->RecevoirDe(FA, FTampon, sizeof FTampon, source, &o, nb), CodesErreur::EnCours);
  EnvoyerVersA("demande");
  TPaquetTerminaison p;
  FPort->Attendre(5000, p);
  ASSERT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, 0u);
  EXPECT_EQ(std::string(FTampon, p.NbOctets), "demande");
  EXPECT_EQ(source, FAdresseB);
  EnvoyerVersA("");
  source = {};
  EXPECT_EQ(FPort->RecevoirDe(FA, FTampon, sizeof FTampon, source, &o, nb), 0u);
  EXPECT_EQ(nb, 0u);
  EXPECT_EQ(source, FAdresseB);
}

TEST_F(PortTerminaisonDatagrammes, LongDatagramIsCutToTheBufferWith10040) {
  EnvoyerVersA(std::string(3000, 'x'));
  TAdresseSocket source;
  TOverlapped o;
  uint32_t nb = 0;
  EXPECT_EQ(FPort->RecevoirDe(FA, FTampon, sizeof FTampon, source, &o, nb),
            CodesErreur::WsaMessageTropLong);
  EXPECT_EQ(nb, sizeof FTampon);
  // The rest of it is gone: nothing more is queued.
  EXPECT_EQ(FPort->RecevoirDe(FA, FTampon, sizeof FTampon, source, &o, nb), CodesErreur::EnCours);
}

TEST_F(PortTerminaisonDatagrammes, SendReachesTheDestinationAndCancelEndsPendingReceives) {
  TOverlapped o;
  uint32_t nb = 0;
  ASSERT_EQ(FPort->EnvoyerA(FA, "reponse", 7, FAdresseB, &o, nb), 0u);
  EXPECT_EQ(nb, 7u);
  char recu[16];
  ssize_t n = -1;
  for (int essai = 0; essai < 500 && n < 0; ++essai) {
    n = recv(TrouverHandle(FB)->Fd(), recu, sizeof recu, MSG_DONTWAIT);
    if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(std::string(recu, static_cast<size_t>(std::max<ssize_t>(n, 0))), "reponse");

  TAdresseSocket source;
  ASSERT_EQ(FPort->RecevoirDe(FA, FTampon, sizeof FTampon, source, &o, nb), CodesErreur::EnCours);
  FPort->Annuler(FA);
  TPaquetTerminaison p;
  FPort->Attendre(5000, p);
  EXPECT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, CodesErreur::OperationAnnulee);
}

TEST_F(PortTerminaisonDatagrammes, DatagramsNeedAUdpSocketOfThisPort) {
  TAdresseSocket source;
  TOverlapped o;
  uint32_t nb = 0;
  EXPECT_EQ(FPortB->RecevoirDe(FA, FTampon, sizeof FTampon, source, &o, nb),
            CodesErreur::ParametreIncorrect);
  THandle tcp = INVALID_HANDLE_VALUE;
  ASSERT_EQ(CreerSocketTcp(kFamilleIPv4, tcp), 0u);
  ASSERT_EQ(FPort->Attacher(tcp), 0u);
  EXPECT_EQ(FPort->EnvoyerA(tcp, "x", 1, FAdresseB, &o, nb), CodesErreur::HandleInvalide);
  FermerHandle(tcp);
}
