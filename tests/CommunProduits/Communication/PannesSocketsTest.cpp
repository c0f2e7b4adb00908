// The channels of a local server under socket faults (short reads and writes, EAGAIN, a reset,
// EMFILE on accept): each either completes its messages intact, each once, or closes with its
// documented error, and leaves no descriptor behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "CommunProduits/Transports/PointDAttacheTubesNommes.h"
#include "tests/CommunProduits/Communication/EnvironnementCommunication.h"
#include "tests/Support/AppelsSocketsPannes.h"
#include "tests/Support/FluxEncadre.h"
#include "tests/Support/OctetsHexa.h"
#include "tests/Support/PointsDAttacheEssai.h"

namespace {

using Octets = std::vector<uint8_t>;

Octets Encadre(const std::string& AMessage) {
  Octets flux;
  AjouterEncadre(flux,
                 std::span(reinterpret_cast<const uint8_t*>(AMessage.data()), AMessage.size()));
  return flux;
}

size_t DescripteursOuverts() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

// A local server that echoes each message it receives, under the test's socket calls.
class PannesSockets : public TEnvironnementCommunication {
 protected:
  void SetUp() override {
    FDescripteurs = DescripteursOuverts();
    FService =
        Service(CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheServeurTubesNommes>(
            NomTube(), 0x40080003, 0, 255, 65536, 65536, 50, u""));
    FAbonne->SurReception = [this](uint64_t ACanal, TBytes& ADonnees) {
      FService->DemanderEnvoiDonnees(ACanal, ADonnees, 7);
    };
    FService->Activer(true);
  }
  void TearDown() override {
    FService->Activer(false);
    FAbonne->SurReception = nullptr;
    FService = nullptr;
    TServicesApplication::Arreter(dsiIdle);
    TServicesApplication::Reinitialiser();
    EXPECT_EQ(DescripteursOuverts(), FDescripteurs) << "a descriptor leaked";
  }

  TSocketBrute Connecter() { return TSocketBrute::ConnecterUnix(CheminTube(NomTube())); }
  // Channel ACanal opens, echoes AMessages in order, each once, and closes with its client.
  void Echo(uint64_t ACanal, const std::vector<std::string>& AMessages) {
    TSocketBrute client = Connecter();
    const std::string canal = std::to_string(ACanal);
    Octets flux;
    for (const std::string& message : AMessages) {
      const Octets encadre = Encadre(message);
      flux.insert(flux.end(), encadre.begin(), encadre.end());
    }
    client.Ecrire(flux);
    // The echo may exceed what the sockets hold: it is read as it comes.
    Octets echo;
    std::thread lecteur([&] { echo = client.Lire(flux.size()); });
    try {
      AttendreQue([&] { return FAbonne->Compter("envoi " + canal + " 7") == AMessages.size(); });
    } catch (...) {
      lecteur.join();
      throw;
    }
    lecteur.join();
    EXPECT_EQ(echo, flux) << "echoed";
    EXPECT_EQ(FAbonne->Compter("réception " + canal + " "), AMessages.size());
    client.Fermer();
    AttendreQue([&] { return FAbonne->Contient("fermeture " + canal); });
  }

  TAppelsSocketsPannes FPannes;
  IPtr<IServiceCommunication> FService;
  size_t FDescripteurs = 0;
};

TEST_F(PannesSockets, AShortReadAtEveryOffsetOfAFrameLosesNothing) {
  const size_t taille = Encadre("Bonjour").size();
  for (size_t decalage = 1; decalage < taille; ++decalage) {
    SCOPED_TRACE(decalage);
    FPannes.LecturesCourtes({decalage});
    Echo(decalage, {"Bonjour"});
  }
  EXPECT_EQ(FAbonne->Compter("erreur"), 0u);
}

TEST_F(PannesSockets, ShortWritesAnEAgainStormAndReadsOfOneByteDeliverEveryMessageOnce) {
  // Writes of 5 bytes fill the socket long before the echo is read: sends meet EAGAIN.
  FPannes.EcrituresCourtes(5);
  Echo(1, {"un", std::string(70000, 'x'), "", "trois"});
  FPannes.EcrituresCourtes(0);
  EXPECT_GT(FPannes.EAgain(), 0);

  // A frame that comes one byte a read, each read on the channel's thread.
  TSocketBrute client = Connecter();
  const Octets frame = Encadre("goutte");
  const int lectures = FPannes.Lectures();
  for (uint8_t octet : frame) {
    const int avant = FPannes.Lectures();
    client.Ecrire(Octets{octet});
    for (int i = 0; i < 10000 && FPannes.Lectures() == avant; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(FPannes.Lectures() - lectures, static_cast<int>(frame.size()));
  AttendreQue([&] { return FAbonne->Contient("envoi 2 7"); });
  EXPECT_EQ(client.Lire(frame.size()), frame);
  EXPECT_EQ(FAbonne->Compter("réception 2 "), 1u);
  EXPECT_EQ(FAbonne->Compter("erreur"), 0u);
}

TEST_F(PannesSockets, AResetAtTheNthReadClosesTheChannelQuietlyAfterTheWholeMessagesBefore) {
  // Not echoed: an echo that comes after the close is refused with an error of its own.
  FAbonne->SurReception = [this](uint64_t ACanal, TBytes& ADonnees) {
    if (ACanal != 1) FService->DemanderEnvoiDonnees(ACanal, ADonnees, 7);
  };
  TSocketBrute client = Connecter();
  AttendreQue([&] { return FAbonne->Contient("ouverture 1"); });
  // The first read takes the first frame only; the second meets the reset. A channel reads
  // nothing before its peer sends, so that these are the channel's first two reads.
  FPannes.LecturesCourtes({Encadre("un").size()});
  FPannes.ResetALaLecture(2);
  Octets flux = Encadre("un");
  const Octets deux = Encadre("deux");
  flux.insert(flux.end(), deux.begin(), deux.end());
  client.Ecrire(flux);
  AttendreQue([&] { return FAbonne->Contient("fermeture 1"); });
  EXPECT_EQ(FAbonne->Compter("réception 1 "), 1u);
  const std::vector<std::string>& journal = FAbonne->Journal;
  auto rang = [&](const std::string& ALigne) {
    return std::find(journal.begin(), journal.end(), ALigne) - journal.begin();
  };
  EXPECT_LT(rang("réception 1 2"), rang("fermeture 1"))
      << "the message read before the reset comes before the close";
  EXPECT_EQ(FAbonne->Compter("erreur"), 0u) << "a peer's reset ends its channel quietly";
  Echo(2, {"après"});
}

TEST_F(PannesSockets, EMFileOnAcceptFailsThatOpeningAndTheNextOnesServeTheWaitingClients) {
  FPannes.EMFileALAcceptation();
  TSocketBrute enAttente = Connecter();
  enAttente.Ecrire(Encadre("attente"));
  AttendreQue([&] { return FAbonne->Contient("envoi 2 7"); });
  EXPECT_EQ(FAbonne->Journal.at(1),
            "erreur 1 0 Erreur de connexion (0x00000004) : Too many open files");
  EXPECT_TRUE(FAbonne->Contient("fermeture 1"));
  EXPECT_EQ(enAttente.Lire(Encadre("attente").size()), Encadre("attente"));
  Echo(3, {"suivant"});
}

}  // namespace
