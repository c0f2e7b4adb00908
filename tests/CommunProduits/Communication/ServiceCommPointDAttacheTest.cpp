/*
 * Exercises a communication service placed on attach points, over local channels and TCP sockets,
 * with the test itself playing the peer at the other end. The fixture builds the attach points; a
 * test activates a service on one, acts as its peer and reads what the subscriber FAbonne noted in
 * Journal, Traces and Recus. Activer(true) starts the service's thread, whose events are queued
 * until the application loop turns, so checks on later events wait in AttendreQue. A journal line
 * holds the event, the channel and, for a send, the caller's exchange number or, for an error, a
 * severity and its text.
 */
#include "CommunProduits/Communication/ServiceCommPointDAttache.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "CommunProduits/Execution/ArretApplication.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"
#include "CommunProduits/Transports/PointDAttacheTubesNommes.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/FluxEncadre.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/PointsDAttacheEssai.h"
#include "tests/Support/Support.h"

namespace {

using Journal = std::vector<std::string>;
using Octets = std::vector<uint8_t>;

constexpr uint32_t kModeOuvertureServeur = 0x40080003;  // duplex, overlapped, first instance

// Gives a message the form a byte-stream peer must send: a 16-byte header, then the payload.
// "Hello" becomes 21 bytes and an empty text 16.
Octets Encadre(const std::string& AMessage) {
  Octets flux;
  AjouterEncadre(flux,
                 std::span(reinterpret_cast<const uint8_t*>(AMessage.data()), AMessage.size()));
  return flux;
}

Octets Joindre(const std::string& ATexte, const Octets& ASuite) {
  Octets octets(ATexte.begin(), ATexte.end());
  octets.insert(octets.end(), ASuite.begin(), ASuite.end());
  return octets;
}

// A header with these fields, and one byte after it so that it is examined.
Octets EnTeteEtUnOctet(uint8_t AVersion, uint64_t AChamp) {
  // The version byte and seven fixed letters fill the first half of the header. Version 160 is the
  // A0 that opens the bytes expected from the service's own sends.
  Octets octets{AVersion, 'M', 'o', 'r', 'v', 'n', 'L', 'x'};
  // Lowest byte first: 5 * 1299149430 = 6495747150 is appended as 4E 3C 2D 83 01 00 00 00, the
  // same field that a framed "Hello" carries.
  for (int i = 0; i < 8; ++i) octets.push_back(static_cast<uint8_t>(AChamp >> (8 * i)));
  octets.push_back(0);
  return octets;
}

class ServiceCommunication : public TEnvironnementCommunication {
 protected:
  IPtr<IPointDAttacheCanauxCommunication> ServeurLocal(uint32_t AModeDonnees = 0) {
    // The tube takes the fixture's default name, so a test reaches this server through
    // CheminTube(NomTube()). With AModeDonnees at 0 the channel is a byte stream that needs
    // headers; PIPE_TYPE_MESSAGE keeps the message boundaries instead.
    return CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheServeurTubesNommes>(
        NomTube(), kModeOuvertureServeur, AModeDonnees, 255, 65536, 65536, 50, u"");
  }
  IPtr<IPointDAttacheCanauxCommunication> ClientTcp(uint16_t APort) {
    TAdresseSocket adresse;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns one.
    EXPECT_EQ(ChaineEnAdresseSocket(u"127.0.0.1:" + DepuisUtf8(std::to_string(APort)), kFamilleIPv4,
                                    adresse),
              0u);
    return CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientSocket>(adresse);
  }
  // A TCP client service connected to AEcoute that echoes every message it receives; APair
  // becomes the peer's end.
  IPtr<IServiceCommunication> ClientTcpEnEcho(TEcouteTcpBrute& AEcoute, TSocketBrute& APair) {
    IPtr<IServiceCommunication> service = Service(ClientTcp(AEcoute.Port()));
    // The lambda keeps a raw pointer, so the subscriber holds no reference that would prolong the
    // service's life. In return it must not run once the service is gone; a test that outlives its
    // service clears SurReception first.
    FAbonne->SurReception = [brut = service.get()](uint64_t ACanal, TBytes& ADonnees) {
      brut->DemanderEnvoiDonnees(ACanal, ADonnees, 3);
    };
    // Activation starts the connection that Accepter then picks up, so on this single thread the
    // two calls cannot be swapped.
    service->Activer(true);
    APair = AEcoute.Accepter();
    return service;
  }
  // A service on one end of a pair of local channels; the other end is FPair.
  IPtr<IServiceCommunication> ServicePaire(bool AModeMessage = false) {
    // One end goes to the attach point, the other stays in FPair and is closed by the destructor.
    // Call this once per test, since a second call would overwrite FPair without closing the first
    // handle.
    THandle handle;
    EXPECT_EQ(CreerPaireCanauxLocaux(AModeMessage, 1 << 20, handle, FPair), 0u);
    return Service(CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheHandle>(
        handle, AModeMessage));
  }
  ~ServiceCommunication() override {
    if (FPair != INVALID_HANDLE_VALUE) FermerHandle(FPair);
  }

  // The next message written on FPair, header included.
  Octets LirePair(uint32_t ATaille) {
    // Reads on FPair are overlapped, so their completions need a port of their own. The helper
    // reads until ATaille bytes are there, because one read may return only part of them.
    std::unique_ptr<IPortTerminaison> port;
    EXPECT_EQ(CreerPortTerminaison(port), 0u);
    EXPECT_EQ(port->Attacher(FPair), 0u);
    Octets octets(ATaille);
    uint32_t fait = 0;
    while (fait < ATaille) {
      TOverlapped o;
      uint32_t n = 0;
      uint32_t code = LireFichier(FPair, octets.data() + fait, ATaille - fait, &o, n);
      // A pending read has no count yet: the code and the number of bytes come from the completion
      // packet. The overlapped structure and the buffer must stay in place until then.
      if (code == CodesErreur::EnCours) {
        TPaquetTerminaison paquet;
        port->Attendre(10000, paquet);
        code = paquet.Code;
        n = paquet.NbOctets;
      }
      if (code != 0 || n == 0) break;
      fait += n;
    }
    // After an error or an end of stream the array is cut to what really came, so a comparison
    // with the expected bytes fails instead of matching zeros used as filling.
    octets.resize(fait);
    return octets;
  }

  // INVALID_HANDLE_VALUE means that ServicePaire was not called and that the destructor has
  // nothing to close.
  THandle FPair = INVALID_HANDLE_VALUE;
};

TEST_F(ServiceCommunication, LocalServerProvisionsTenOpeningsAndEchoesFramedMessages) {
  IPtr<IServiceCommunication> service = Service(ServeurLocal());
  service->Activer(true);
  EXPECT_TRUE(service->EstCommunicationActive());
  EXPECT_EQ(FAbonne->Journal, Journal{"activation"});
  // Fatal, because the loop below indexes the ten entries.
  ASSERT_EQ(FAbonne->Traces.size(), 10u);
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(FAbonne->Traces[i],
              "Provisionnement d'un nouveau canal de communication CN_" + std::to_string(i + 1));

  FAbonne->SurReception = [&](uint64_t ACanal, TBytes& ADonnees) {
    service->DemanderEnvoiDonnees(ACanal, ADonnees, 7);
  };
  TSocketBrute client = TSocketBrute::ConnecterUnix(CheminTube(NomTube()));
  // The connection takes channel 1 out of the ten waiting ones, and a new opening, CN_11, replaces
  // it. That adds two traces to the first ten: the provision and the new total of 11.
  AttendreQue([&] { return FAbonne->Traces.size() == 12; });
  EXPECT_TRUE(FAbonne->Contient("ouverture 1"));
  const std::string nom = EnUtf8(FAbonne->NomsCanaux.at(0));
  EXPECT_TRUE(nom.starts_with("{\"type\":\"namedpipe\",\"role\":\"server\",\"name\":")) << nom;
  EXPECT_NE(nom.find("\"id\":\"CN_1\""), std::string::npos) << nom;
  EXPECT_EQ(FAbonne->Traces.at(10), "Provisionnement d'un nouveau canal de communication CN_11");
  EXPECT_EQ(FAbonne->Traces.at(11), "11 canaux de communication alloués");

  client.Ecrire(Encadre("Hello"));
  AttendreQue([&] { return FAbonne->Contient("envoi 1 7"); });
  // 21 bytes are the 16 of the header and the 5 of "Hello": the echo is framed again by the
  // service, since the subscriber receives the payload alone.
  EXPECT_EQ(EnHexa(client.Lire(21)),
            "A0 4D 6F 72 76 6E 4C 78 4E 3C 2D 83 01 00 00 00 48 65 6C 6C 6F");

  // A peer that goes away ends its channel quietly, also when it leaves data unread (the read
  // then fails with a reset).
  service->DemanderEnvoiDonnees(1, TBytes{1, 2, 3}, 8);
  AttendreQue([&] { return FAbonne->Contient("envoi 1 8"); });
  client.Fermer();
  // The thirteenth trace is the total falling back to 10. Closing a connected channel provisions
  // nothing, as its replacement was made when it opened.
  AttendreQue([&] { return FAbonne->Traces.size() == 13; });
  EXPECT_TRUE(FAbonne->Contient("fermeture 1"));
  EXPECT_EQ(FAbonne->Compter("erreur"), 0u);
  EXPECT_EQ(FAbonne->Traces.back(), "10 canaux de communication alloués");

  // Idle channels close at once: the stop needs no time of the clock.
  service->Activer(false);
  EXPECT_FALSE(service->EstCommunicationActive());
  EXPECT_EQ(FHorloge.Tick(), THorlogeEssai::kTickDepart);
  // Channel 1 closed earlier, and the stop closes the ten openings still waiting, which makes 11.
  EXPECT_EQ(FAbonne->Compter("fermeture"), 11u);
  EXPECT_EQ(FAbonne->Journal.back(), "désactivation");
  EXPECT_EQ(FAbonne->Traces.back(), "0 canaux de communication alloués");
}

TEST_F(ServiceCommunication, PeersOfAnotherKindAreRefusedWithTheirOwnText) {
  // The size field holds the payload length times this number, so 5 * c announces 5 bytes. 5 * c +
  // 1 is no multiple of it and is refused as an incorrect header.
  const uint64_t c = 1299149430;
  struct Cas {
    Octets Flux;
    std::string Erreur;
  } const kCas[] = {
      {Joindre("GET / HTTP/1.1\r\n\r\n", {}),
       "2 Tentative de connexion à une application inconnue (474554202f20485454502f312e310d0a)."},
      {EnTeteEtUnOctet(159, 5 * c),
       "3 Tentative de connexion à une version qui n'est plus prise en charge (159)."},
      {EnTeteEtUnOctet(161, 5 * c), "4 Tentative de connexion à une version plus récente (161)."},
      {EnTeteEtUnOctet(160, 5 * c + 1), "2 En-tête de message incorrect."},
      // 1001 bytes announced, 1000 allowed.
      {EnTeteEtUnOctet(160, 1001 * c), "2 En-tête de message incorrect."},
  };
  // The limit is a global option. It is lowered before the service is created and restored right
  // after activation, so the refusal of 1001 bytes below relies on the service having taken the
  // value by then.
  const uint32_t tailleMax = OptionsLibrairies().Interlocuteur.TailleMaxMessage;
  OptionsLibrairies().Interlocuteur.TailleMaxMessage = 1000;
  IPtr<IServiceCommunication> service = Service(ServeurLocal());
  service->Activer(true);
  OptionsLibrairies().Interlocuteur.TailleMaxMessage = tailleMax;
  for (size_t i = 0; i < std::size(kCas); ++i) {
    const std::string canal = std::to_string(i + 1);
    TSocketBrute client = TSocketBrute::ConnecterUnix(CheminTube(NomTube()));
    client.Ecrire(kCas[i].Flux);
    // Channels are numbered in the order of connection, so client i gets channel i + 1. The error
    // is noted before the closure, and waiting for the closure is therefore enough to check both.
    AttendreQue([&] { return FAbonne->Contient("fermeture " + canal); });
    EXPECT_TRUE(FAbonne->Contient("erreur " + canal + " " + kCas[i].Erreur)) << kCas[i].Erreur;
    EXPECT_TRUE(client.FinDeFlux()) << kCas[i].Erreur;
  }
  EXPECT_EQ(FAbonne->Compter("réception"), 0u);
}

TEST_F(ServiceCommunication, TcpClientEchoesGoldenBytesAndEndsWithItsOneChannel) {
  TEcouteTcpBrute ecoute;
  TSocketBrute pair;
  IPtr<IServiceCommunication> service = ClientTcpEnEcho(ecoute, pair);
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  EXPECT_TRUE(
      EnUtf8(FAbonne->NomsCanaux.at(0)).starts_with("{\"type\":\"tcp\",\"role\":\"client\""));
  // Two messages and half a third in one write, the rest later.
  Octets flux = Encadre("Hello");
  const Octets deuxieme = Encadre("");
  const Octets troisieme = Encadre(std::string(40000, 'x'));
  flux.insert(flux.end(), deuxieme.begin(), deuxieme.end());
  // The third frame has 40016 bytes. The first 20000 hold its header and 19984 bytes of payload,
  // which leaves 20016 for the later write.
  flux.insert(flux.end(), troisieme.begin(), troisieme.begin() + 20000);
  pair.Ecrire(flux);
  // Two echoes are expected although the third message is incomplete: whole messages are delivered
  // without waiting for the rest of the stream.
  AttendreQue([&] { return FAbonne->Compter("envoi 1 3") == 2; });
  EXPECT_EQ(EnHexa(pair.Lire(21)),
            "A0 4D 6F 72 76 6E 4C 78 4E 3C 2D 83 01 00 00 00 48 65 6C 6C 6F");
  // An empty message is still delivered and echoed, as a bare header whose size field is zero.
  EXPECT_EQ(EnHexa(pair.Lire(16)), "A0 4D 6F 72 76 6E 4C 78 00 00 00 00 00 00 00 00");
  pair.Ecrire(std::span(troisieme).subspan(20000));
  AttendreQue([&] { return FAbonne->Compter("envoi 1 3") == 3; });
  EXPECT_EQ(pair.Lire(troisieme.size()), troisieme);
  EXPECT_EQ(FAbonne->Recus.size(), 3u);

  pair.Ecrire(EnTeteEtUnOctet(161, 0));
  // A client attach point has a single channel, so the closure caused by the refused header also
  // ends the service, with no call to Activer(false).
  AttendreQue([&] { return !service->GetActif(); });
  EXPECT_EQ((Journal(FAbonne->Journal.end() - 3, FAbonne->Journal.end())),
            (Journal{"erreur 1 4 Tentative de connexion à une version plus récente (161).",
                     "fermeture 1", "désactivation"}));
}

// A relay's notifications while the application answers on the same channel: frames cut
// anywhere by the peer's writes, each echoed at once from the main thread; after the peer's
// close every frame has arrived and the close is seen.
TEST_F(ServiceCommunication, PeersBurstsEchoedWhileTheyArriveThenItsCloseIsSeen) {
  for (int essai = 0; essai < 100; ++essai) {
    // The subscriber is shared by the hundred trials. A "fermeture 1" left by the previous one
    // would end the wait below at once.
    FAbonne->Journal.clear();
    FAbonne->Recus.clear();
    TEcouteTcpBrute ecoute;
    TSocketBrute pair;
    IPtr<IServiceCommunication> service = ClientTcpEnEcho(ecoute, pair);
    constexpr int kMessages = 200;
    Octets flux;
    for (int i = 0; i < kMessages; ++i) {
      // Payloads run from 1 to 300 bytes: i = 0 gives 1, i = 1 gives 38, and i = 9 gives 1 + 333 %
      // 300 = 34.
      const Octets message = Encadre(std::string(static_cast<size_t>(1 + i * 37 % 300), 'a'));
      flux.insert(flux.end(), message.begin(), message.end());
    }
    std::thread pairs([&pair, &flux] {
      // The echoes are drained by a second thread while the first writes. Otherwise they could
      // fill the socket buffers and block both sides.
      std::thread lecteur([&pair, taille = flux.size()] { (void)pair.Lire(taille); });
      // Pieces of 1, 8, 57, 12, 85... bytes, never more than 97, so that the cuts fall inside
      // headers as well as payloads. The min keeps the last piece within the stream.
      for (size_t fait = 0, morceau = 1; fait < flux.size();
           fait += morceau, morceau = morceau * 7 % 97 + 1)
        pair.Ecrire(std::span(flux).subspan(fait, std::min(morceau, flux.size() - fait)));
      // The peer ends its sending side only once every echoed byte has been read, so the close
      // cannot overtake an echo.
      lecteur.join();
      shutdown(pair.Fd(), SHUT_WR);
    });
    AttendreQue([&] { return FAbonne->Contient("fermeture 1"); });
    // Joined before the fatal assertion: leaving the function with a thread still joinable would
    // terminate the program.
    pairs.join();
    ASSERT_EQ(FAbonne->Recus.size(), size_t{kMessages}) << essai;
    // The callback points to this trial's service, which is about to be released.
    FAbonne->SurReception = nullptr;
    AttendreQue([&] { return !service->GetActif(); });
    TServicesApplication::Enlever(service.get());
  }
}

TEST_F(ServiceCommunication, TcpResetIsAPassingReadError) {
  TEcouteTcpBrute ecoute;
  IPtr<IServiceCommunication> service = Service(ClientTcp(ecoute.Port()));
  service->Activer(true);
  TSocketBrute pair = ecoute.Accepter();
  // The channel must be open before the reset; earlier, the failure could show up as a connection
  // error instead of a read error.
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  // Lingering switched on with a time of zero makes close send a reset instead of the normal end
  // of stream.
  const linger immediat{1, 0};
  setsockopt(pair.Fd(), SOL_SOCKET, SO_LINGER, &immediat, sizeof immediat);
  pair.Fermer();
  AttendreQue([&] { return !service->GetActif(); });
  // On TCP a reset is reported, with severity 0, before the closure. On the local server above,
  // the same kind of end leaves no error in the journal.
  EXPECT_EQ(
      (Journal(FAbonne->Journal.end() - 3, FAbonne->Journal.end())),
      (Journal{"erreur 1 0 Erreur de lecture (ReadFile, 0x00002746) : Connection reset by peer",
               "fermeture 1", "désactivation"}));
}

TEST_F(ServiceCommunication, RefusedConnectionsArriveAfterAnActivationThatSucceeded) {
  TEcouteTcpBrute ferme;
  // The port was just in use by this listener, so it is a valid one on which nobody listens any
  // more.
  ferme.Fermer();
  struct Cas {
    IPtr<IPointDAttacheCanauxCommunication> Point;
    std::string Erreur;
  } const kCas[] = {
      {ClientTcp(ferme.Port()), "erreur 1 0 Erreur de connexion (0x0000274D) : Connection refused"},
      {CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientTubeNomme>(
           NomTube("Absent"), 0xC0000000, 0),
       "erreur 1 0 Erreur de connexion (0x00000002) : No such file or directory"},
  };
  for (const Cas& cas : kCas) {
    // A subscriber for each case, so that the whole journal can be compared. It shows that Activer
    // succeeds first and that the refusal follows as an ordinary channel error.
    auto abonne = CreerReference<TAbonneJournal>();
    IPtr<IServiceCommunication> service = Service(cas.Point, true, abonne);
    service->Activer(true);
    AttendreQue([&] { return !service->GetActif(); });
    EXPECT_EQ(abonne->Journal, (Journal{"activation", cas.Erreur, "fermeture 1", "désactivation"}));
  }
}

// A test event, queued as the communication thread queues its own.
class TEvenementErreur final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TEvenementErreur, TActionAbonneCommunication)
  void Executer(IAbonneCommunication& AAbonne) override {
    AAbonne.TraiterErreur(kCanalService, u"avant", gecPonctuelle);
  }
};

TEST_F(ServiceCommunication, ActivationRaisesWhatWentWrongBeforeIt) {
  struct Cas {
    uint32_t Code;
    String Exception;
    String Attendu;
  } const kCas[] = {
      {5, u"", u"Communication impossible (0x00000005) : Permission denied"},
      {0, u"panne", u"panne"},
  };
  for (const Cas& cas : kCas) {
    auto abonne = CreerReference<TAbonneJournal>();
    // Wraps a local server and makes its opening fail, either with an error code or by raising an
    // exception, according to the case.
    auto point = CreerReference<TPointDAttacheDefaillant>(ServeurLocal());
    point->CodeOuvrir = cas.Code;
    point->ExceptionOuvrir = cas.Exception;
    IPtr<IServiceCommunication> service =
        Service(IPtr<IPointDAttacheCanauxCommunication>(point.get()), true, abonne);
    // The failure happens on the service's thread, yet it is raised again here with its text; for
    // a code, the text is built from the number and the system's message.
    EXPECT_RAISES_MESSAGE(service->Activer(true), Exception, cas.Attendu);
    EXPECT_FALSE(service->EstCommunicationActive());
    // The end exception of the thread, then the deactivation.
    EXPECT_EQ(abonne->Journal, (Journal{"erreur -1 0 " + EnUtf8(cas.Attendu), "désactivation"}));
  }

  // An error received before the activation event: raised, though the service became active.
  IPtr<IServiceCommunication> service = Service(ServeurLocal());
  // The cast relies on Service() building this concrete class. Queued before Activer, the event is
  // handled ahead of the activation event, while the caller is still waiting.
  static_cast<TServiceCommPointDAttache*>(service.get())
      ->EmpilerAction(std::make_unique<TEvenementErreur>());
  EXPECT_RAISES_MESSAGE(service->Activer(true), Exception, u"avant");
  EXPECT_TRUE(service->EstCommunicationActive());
  // Twice: at once.
  const size_t traces = FAbonne->Traces.size();
  // Activating an active service does nothing: ten more openings would have left new traces.
  service->Activer(true);
  EXPECT_EQ(FAbonne->Traces.size(), traces);
}

TEST_F(ServiceCommunication, OneAttachPointServesOneSequencerAtATime) {
  const IPtr<IPointDAttacheCanauxCommunication> point = ServeurLocal();
  IPtr<IServiceCommunication> premier = Service(point);
  premier->Activer(true);
  auto abonne = CreerReference<TAbonneJournal>();
  IPtr<IServiceCommunication> second = Service(point, true, abonne);
  // The attach point stays locked by the first service's thread. The second activation fails
  // before any event, so its subscriber's journal is empty.
  EXPECT_RAISES_MESSAGE(
      second->Activer(true), Exception,
      u"Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.");
  EXPECT_TRUE(abonne->Journal.empty());
  // A client can still connect, which shows that the refusal did not disturb the first service.
  TSocketBrute client = TSocketBrute::ConnecterUnix(CheminTube(NomTube()));
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  premier->Activer(false);
  // Released with the first thread.
  second->Activer(true);
  EXPECT_EQ(abonne->Journal, Journal{"activation"});
}

TEST_F(ServiceCommunication, ActivationRefusedWhenTheApplicationStops) {
  IPtr<IServiceCommunication> service = Service(ServeurLocal());
  TServicesApplication::Arreter(dsiIdle);
  EXPECT_RAISES_MESSAGE(service->Activer(true), Exception, TexteArretApplication());
  EXPECT_TRUE(FAbonne->Journal.empty());
  // No trace either: the activation is refused before a single opening is provisioned.
  EXPECT_TRUE(FAbonne->Traces.empty());
}

}  // namespace

namespace {

TEST_F(ServiceCommunication, StopHeldByAWriteIsForcedOnceTheDeadlinePassed) {
  IPtr<IServiceCommunication> service = ServicePaire();
  service->Activer(true);
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  // The peer never reads: the write stays pending.
  service->DemanderEnvoiDonnees(1, TBytes(8 << 20, 0x5A), 9);
  FHorloge.SetGrace(20);
  const int64_t debut = FHorloge.Tick();
  service->Activer(false);
  EXPECT_FALSE(service->EstCommunicationActive());
  ASSERT_EQ(FAbonne->TicksFermetures.size(), 1u);
  // The closure comes only after more than 3000 ticks, so the stop first leaves the write its
  // time. The abandoned write then gives neither a completion event nor an error.
  EXPECT_GT(FAbonne->TicksFermetures[0], debut + 3000);
  EXPECT_EQ(FAbonne->Compter("envoi"), 0u);
  EXPECT_EQ(FAbonne->Compter("erreur"), 0u);
  EXPECT_EQ(FAbonne->Journal.back(), "désactivation");
}

TEST_F(ServiceCommunication, MessageModeDeliversALongMessageWholeOnceWithoutHeader) {
  IPtr<IServiceCommunication> service = Service(ServeurLocal(PIPE_TYPE_MESSAGE));
  FAbonne->SurReception = [&](uint64_t ACanal, TBytes& ADonnees) {
    // Moving hands the received buffer over instead of copying it. Exchange number 0 asks for no
    // completion event, hence the zero count of "envoi" at the end.
    service->DemanderEnvoiDonnees(ACanal, std::move(ADonnees), 0);
  };
  service->Activer(true);
  TSocketBrute client = TSocketBrute::ConnecterUnix(CheminTube(NomTube()), true);
  Octets message(40000);
  // A pattern that repeats only every 256 bytes, so that lost or misplaced pieces are likely to
  // show in the comparison.
  for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 13);
  client.Ecrire(message);
  AttendreQue([&] { return FAbonne->Compter("réception") == 1; });
  // Reading up to 100000 bytes leaves room for a header or for surplus data, either of which would
  // make the record differ from the 40000 bytes sent.
  EXPECT_EQ(client.LireEnregistrement(100000), message);
  EXPECT_EQ(FAbonne->Compter("réception"), 1u);
  EXPECT_TRUE(FAbonne->Contient("réception 1 40000"));
  EXPECT_EQ(FAbonne->Compter("envoi"), 0u);
}

TEST_F(ServiceCommunication, BurstOfSendsArrivesInOrderWithFewWakeUps) {
  constexpr int32_t kNombre = 10000;
  IPtr<IServiceCommunication> service = Service(ServeurLocal());
  service->Activer(true);
  TSocketBrute client = TSocketBrute::ConnecterUnix(CheminTube(NomTube()));
  // Waiting for the last trace of the connection keeps its wake-ups out of the count taken next.
  AttendreQue([&] { return FAbonne->Traces.size() == 12; });
  const int reveils = FAttenteEssai->NbReveils;
  // One turn: the application loop does not run until every byte has arrived.
  size_t total = 0;
  for (int32_t i = 1; i <= kNombre; ++i) {
    const std::string texte = std::to_string(i);
    TBytes message(texte.begin(), texte.end());
    // The number is followed by i % 50 dots: message 1 is "1." and takes 18 bytes with its header,
    // message 50 has no dot. The sizes vary while the number still tells the position.
    message.resize(static_cast<size_t>(i % 50) + message.size(), '.');
    total += 16 + message.size();
    service->DemanderEnvoiDonnees(1, message, i);
  }
  // This read occupies the main thread, so the completion events of the whole burst pile up in the
  // queue meanwhile.
  Octets recus = client.Lire(total);
  ASSERT_EQ(recus.size(), total);
  const TDecoupageReference decoupage = DecouperReference(recus, 1 << 20);
  ASSERT_EQ(decoupage.Messages.size(), size_t{kNombre});
  for (int32_t i = 1; i <= kNombre; ++i) {
    const std::string texte = std::to_string(i);
    ASSERT_TRUE(std::equal(texte.begin(), texte.end(), decoupage.Messages[i - 1].begin())) << i;
  }
  // One event per exchange. (A write done at once is told after the completions already
  // queued, so these events need not follow the order of the writes.)
  AttendreQue([&] { return FAbonne->Compter("envoi 1 ") == kNombre; });
  // The set drops duplicates: 10000 distinct lines among the last 10000 prove one event per
  // exchange number, whatever their order.
  std::set<std::string> envois(FAbonne->Journal.end() - kNombre, FAbonne->Journal.end());
  EXPECT_EQ(envois.size(), size_t{kNombre});
  EXPECT_TRUE(envois.contains("envoi 1 1") && envois.contains("envoi 1 10000"));
  // Fewer than 100 wake-ups for 10000 events: one wake-up has to serve many queued events.
  EXPECT_LT(FAttenteEssai->NbReveils - reveils, kNombre / 100);
}

TEST_F(ServiceCommunication, EventsAfterARaisingSubscriberRunOnTheFollowingTurnsInOrder) {
  IPtr<IServiceCommunication> service = ServicePaire();
  service->Activer(true);
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  int leves = 0;
  FAbonne->SurReception = [&](uint64_t, TBytes& ADonnees) {
    // Sizes 1 and 3 raise, sizes 2 and 4 do not, so each failure is followed by an event that must
    // not be lost. The expected count is therefore 2.
    if (ADonnees.size() % 2 == 1) {
      ++leves;
      throw Exception(u"abonné en échec");
    }
  };
  // Four messages in one write, so that their events come in one burst.
  Octets flux;
  for (size_t taille : {1, 2, 3, 4}) AjouterEncadre(flux, Octets(taille, 1));
  std::unique_ptr<IPortTerminaison> port;
  ASSERT_EQ(CreerPortTerminaison(port), 0u);
  // As in LirePair, FPair is attached to a port before overlapped use.
  ASSERT_EQ(port->Attacher(FPair), 0u);
  const TTamponEcriture tampon{flux.data(), static_cast<uint32_t>(flux.size())};
  TOverlapped o;
  uint32_t n;
  // Four headers and 1 + 2 + 3 + 4 bytes of payload make a single write of 74 bytes. The result 0
  // means that it was done at once, so there is no completion to wait for.
  ASSERT_EQ(EcrireFichier(FPair, {&tampon, 1}, &o, n), 0u);
  AttendreQue([&] { return FAbonne->Recus.size() == 4; });
  EXPECT_EQ(leves, 2);
  // The raising calls are in the journal too: an event is noted and consumed even when its handler
  // fails, and it is not delivered again.
  EXPECT_EQ((Journal(FAbonne->Journal.end() - 4, FAbonne->Journal.end())),
            (Journal{"réception 1 1", "réception 1 2", "réception 1 3", "réception 1 4"}));
}

TEST_F(ServiceCommunication, SendsCloseAndUnknownChannels) {
  IPtr<IServiceCommunication> service = ServicePaire();
  // Before the thread: the caller's array is emptied and nothing is sent.
  TBytes avant{1, 2, 3};
  // The array is emptied although the send leads to nothing, so a caller cannot count on its
  // content after a call made before activation.
  service->DemanderEnvoiDonnees(1, avant, 1);
  EXPECT_TRUE(avant.empty());
  service->Activer(true);
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  // With the thread: a copy is sent, the caller keeps its array.
  TBytes donnees{4, 5};
  service->DemanderEnvoiDonnees(1, donnees, 2);
  EXPECT_EQ(donnees, (TBytes{4, 5}));
  // Two bytes of payload give a size field of 2 * 1299149430 = 2598298860, written as EC E4 DE 9A
  // and four zeros.
  EXPECT_EQ(EnHexa(LirePair(18)), "A0 4D 6F 72 76 6E 4C 78 EC E4 DE 9A 00 00 00 00 04 05");
  // The send's completion may come after the peer has read the bytes.
  AttendreQue([&] { return FAbonne->Compter("envoi") == 1; });
  // An unknown channel is reported and closes nothing.
  service->DemanderEnvoiDonnees(99, donnees, 0);
  AttendreQue([&] { return FAbonne->Compter("erreur") == 1; });
  EXPECT_TRUE(
      FAbonne->Contient("erreur 99 0 Impossible d'accéder à un canal de communication fermé."));
  // The caller's text and severity reach the subscriber as an error, here with severity 1, just
  // before the closure. As this was the service's one channel, the service then ends.
  service->DemanderFermetureCanal(1, u"fin voulue", gecFatale);
  AttendreQue([&] { return !service->GetActif(); });
  EXPECT_EQ((Journal(FAbonne->Journal.end() - 3, FAbonne->Journal.end())),
            (Journal{"erreur 1 1 fin voulue", "fermeture 1", "désactivation"}));
  // The send made before activation never completes later: exchange 2 remains the one completion.
  EXPECT_EQ(FAbonne->Compter("envoi"), 1u);
}

// Counts what a service asks of its deferred-execution subscribers.
class TAbonneDiffere final
    : public TImplemente<TObjetInterfacable, IAbonneServiceAvecDemandesDifferees> {
 public:
  KZ_CLASSE(TAbonneDiffere, TObjetInterfacable)
  TAbonneDiffere() : TImplemente(true) {}
  std::vector<int> Executions;
  int Verifications = 0;
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    Executions.push_back(AOption);
  }
  void VerifierInactivite() override { ++Verifications; }
};

TEST_F(ServiceCommunication, InactivityChecksAndTheLongWakeBelongToSocketServices) {
  // Never accepted from, but it must stay open so that the client's connection is not refused.
  TEcouteTcpBrute ecoute;
  struct Cas {
    IPtr<IServiceCommunication> Service;
    bool Socket;
  } const kCas[] = {{Service(ClientTcp(ecoute.Port())), true}, {ServicePaire(), false}};
  for (const Cas& cas : kCas) {
    auto differe = CreerReference<TAbonneDiffere>();
    cas.Service->GetAbonnesDemandesDifferees()->Ajouter(
        ReferenceVers<IInterface>(differe->CommeInterface()));
    cas.Service->Activer(true);
    EXPECT_EQ(FAttenteEssai->ReveilsInactivite, cas.Socket ? 1 : 0);
    // Activation may already have turned the loop, so the count restarts here.
    differe->Verifications = 0;
    // Requested in the reverse of the expected order: the option decides when a request runs
    // within a turn, not the order of the calls.
    cas.Service->DemanderExecutionDifferee(oedExecuterApresTraitements);
    cas.Service->DemanderExecutionDifferee(oedExecuterAvantTraitements);
    int tours = 0;
    for (; tours < 3; ++tours) TServicesApplication::Invoquer(dsiIdle);
    EXPECT_EQ(differe->Executions,
              (std::vector<int>{oedExecuterAvantTraitements, oedExecuterApresTraitements}));
    // One check per turn for a socket service, so 3 here, and none for the local pair.
    EXPECT_EQ(differe->Verifications, cas.Socket ? tours : 0);
    cas.Service->Activer(false);
    // The long wake is given back on deactivation, so it cannot keep waking an application without
    // active socket services.
    EXPECT_EQ(FAttenteEssai->ReveilsInactivite, 0);
  }
}

TEST_F(ServiceCommunication, ReleasingAnActiveServiceStopsItsThreadWithoutTheLoop) {
  const IPtr<IPointDAttacheCanauxCommunication> point = ServeurLocal();
  IPtr<IServiceCommunication> service = Service(point);
  service->Activer(true);
  TSocketBrute client = TSocketBrute::ConnecterUnix(CheminTube(NomTube()));
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  TServicesApplication::Enlever(service.get());
  // Once the service is removed from the application's list, this drops the reference held here.
  // The checks follow without a turn of the loop, so the thread must have stopped and unlocked the
  // attach point during the release itself.
  service.Vider();
  EXPECT_TRUE(client.FinDeFlux());
  EXPECT_FALSE(point->GetVerrouille());
  EXPECT_EQ(FAttenteEssai->ReveilsInactivite, 0);
}

}  // namespace
