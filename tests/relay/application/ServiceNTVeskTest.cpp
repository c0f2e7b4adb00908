/*
 * Drives the TSingletonServiceNTVesk singleton through start, status changes, controls and
 * finalisation, and checks what it reports to a service manager. The fixture plays that manager:
 * it binds a datagram socket, names it in NOTIFY_SOCKET and sets service arguments before a test
 * calls Demarrer, and Recus() then drains the reports. Stop requests are counted by an object
 * handed over inside the service parameters. The singleton, the environment and the process exit
 * code are shared by the whole process, so the fixture resets them around each test.
 */
#include "relay/application/ServiceNTVesk.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/ArgumentsEssai.h"
#include "tests/Support/Support.h"

namespace {

class TArretCompte final : public TImplemente<TObjetInterfacable, IGestionArretApp> {
 public:
  KZ_CLASSE(TArretCompte, TObjetInterfacable)
  TArretCompte() : TImplemente(true) {}
  void DemanderArret(uint32_t, uint32_t, uint32_t) override { ++Demandes; }
  int Demandes = 0;
};

// The service manager's side of NOTIFY_SOCKET: a datagram socket of its own, set for the test.
class TServiceNTVeskTest : public TAvecArguments {
 protected:
  TServiceNTVeskTest() {
    FSocket = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::snprintf(adresse.sun_path, sizeof(adresse.sun_path), "%s", FChemin.c_str());
    // bind fails when the path already exists, so a socket file left by an earlier process with
    // the same pid has to go first.
    unlink(FChemin.c_str());
    EXPECT_EQ(bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
    setenv("NOTIFY_SOCKET", FChemin.c_str(), 1);
    Arguments({CheminExecutable(), u"-Serveur", u"abc", u"/SvC"});
    DefinirCodeSortieProcessus(0);
    FArret = CreerReference<TArretCompte>();
    FParametres =
        ParametresServiceVevezo(TypeVersion{2026, 512}, FArret, u"abc", CheminExecutable(), {}, {});
  }
  // Finalises before the socket closes, so a test that stopped early still ends its service while
  // the path is bound.
  ~TServiceNTVeskTest() override {
    TSingletonServiceNTVesk::Finaliser();
    DefinirCodeSortieProcessus(0);
    unsetenv("NOTIFY_SOCKET");
    close(FSocket);
    unlink(FChemin.c_str());
  }

  // The datagrams received so far, each as sent.
  std::vector<std::string> Recus() {
    std::vector<std::string> recus;
    std::array<char, 512> tampon{};
    for (;;) {
      // Without waiting: recv returns -1 once the queue is empty, which ends the loop. A datagram
      // over 512 bytes would be cut short.
      const ssize_t lus = recv(FSocket, tampon.data(), tampon.size(), MSG_DONTWAIT);
      if (lus < 0) return recus;
      recus.emplace_back(tampon.data(), static_cast<size_t>(lus));
    }
  }

  // Bounded by real time, since the manual clock moves only when a test advances it. A failed
  // ASSERT_LT leaves this helper only; the calling test goes on.
  static void AttendreSommeils(const THorlogeManuelle& AHorloge, size_t ANombre) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (AHorloge.Sommeils().size() < ANombre) {
      ASSERT_LT(std::chrono::steady_clock::now(), limite);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  const std::string FChemin = "/tmp/kz-notif-" + std::to_string(getpid());
  int FSocket = -1;
  IPtr<TArretCompte> FArret;
  IPtr<IParametresServicesNT> FParametres;
};

using Reports = std::vector<std::string>;

TEST_F(TServiceNTVeskTest, ReportsStatesOnceAndStopsOnTheStopControlOnly) {
  THorlogeManuelle horloge(0, 0, TypeSommeilHorlogeManuelle::Bloquant);
  TSubstitutionHorloge substitution(horloge);
  TSingletonServiceNTVesk::Demarrer(FParametres, 0);
  EXPECT_TRUE(TSingletonServiceNTVesk::EstLance());
  TSingletonServiceNTVesk::SetStatutDemarre();
  EXPECT_EQ(Recus(), (Reports{"STATUS=START_PENDING", "READY=1\nSTATUS=RUNNING"}));

  EXPECT_EQ(TSingletonServiceNTVesk::TraiterControle(ControleServiceDepuisSignal(SIGHUP)), 120u);
  EXPECT_EQ(TSingletonServiceNTVesk::TraiterControle(kControleServiceInterrogation), 0u);
  EXPECT_EQ(FArret->Demandes, 0);
  EXPECT_EQ(Recus(), Reports{});

  EXPECT_EQ(TSingletonServiceNTVesk::TraiterControle(ControleServiceDepuisSignal(SIGTERM)), 0u);
  EXPECT_EQ(TSingletonServiceNTVesk::TraiterControle(ControleServiceDepuisSignal(SIGINT)), 0u);
  // A start reported after the stop request must not send READY=1 again; the single STOPPING
  // datagram below shows it.
  TSingletonServiceNTVesk::SetStatutDemarre();
  EXPECT_EQ(FArret->Demandes, 2) << "the stop request is repeated";
  EXPECT_EQ(Recus(), Reports{"STOPPING=1\nSTATUS=STOP_PENDING"}) << "reported once";

  AttendreSommeils(horloge, 1);
  horloge.Avancer(1001);
  // The second sleep proves that the thread has finished the turn begun by the advance, so its
  // beat is already queued when Recus() reads.
  AttendreSommeils(horloge, 2);
  EXPECT_EQ(Recus(), Reports{"EXTEND_TIMEOUT_USEC=5000000"});
  TSingletonServiceNTVesk::Finaliser();
  EXPECT_EQ(Recus(), Reports{});
  EXPECT_EQ(CodeSortieProcessus(), 0);
}

TEST_F(TServiceNTVeskTest, StatusThreadBeatsUntilItsDeadlineWithTheLargerHint) {
  THorlogeManuelle horloge(0, 0, TypeSommeilHorlogeManuelle::Bloquant);
  TSubstitutionHorloge substitution(horloge);
  TSingletonServiceNTVesk::Demarrer(FParametres, 0);
  TSingletonServiceNTVesk::SetStatutArretEnCours(7000);
  // Drops the start and stop reports so that only beats are counted.
  Recus();
  size_t battements = 0;
  for (size_t sommeils = 1;; ++sommeils) {
    AttendreSommeils(horloge, sommeils);
    horloge.Avancer(1001);
    const std::vector<std::string> recus = Recus();
    // A beat may arrive after this turn's read; the next turn or the final read then counts it, so
    // only the total is exact.
    battements += recus.size();
    for (const std::string& recu : recus) EXPECT_EQ(recu, "EXTEND_TIMEOUT_USEC=7000000");
    // Leaves after the 200th advance: 199 x 1001 = 199199 ms is still within the deadline, 200 x
    // 1001 = 200200 ms is past it. Waiting for a 201st sleep would run into the 30 s limit.
    if (sommeils > 199) break;
  }
  // Real time for a surplus beat or sleep to show up before the counts are checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  battements += Recus().size();
  // One beat per 1001 ms while the tick stays within 200000 ms of the thread's start.
  EXPECT_EQ(battements, 199u);
  EXPECT_EQ(horloge.Sommeils().size(), 200u) << "no sleep after the deadline";
  TSingletonServiceNTVesk::Finaliser();  // joins the thread before the clock goes
}

TEST_F(TServiceNTVeskTest, NamesOfTheServiceOfContextAbc) {
  EXPECT_EQ(FParametres->GetIdentifiant(), u"VevezoQov20262Service1C57DB13");
  EXPECT_EQ(FParametres->GetTitre(), u"Vevezo QOV 20262  (1C57DB13)");
}

TEST_F(TServiceNTVeskTest, StopReasonBecomesTheExitCodeOfTheProcess) {
  TSingletonServiceNTVesk::Demarrer(FParametres, 0);
  // A code set beforehand shows that the stop reason replaces it.
  DefinirCodeSortieProcessus(1);
  TSingletonServiceNTVesk::SignalerRaisonArret(
      TypeRaisonArretServiceNT::RA_ServeurMemeContexteExecution);
  TSingletonServiceNTVesk::Finaliser();
  EXPECT_EQ(CodeSortieProcessus(), 1002);
  // A POSIX exit status keeps 8 bits, where 1002 would be cut to 234; the conversion gives 102
  // instead.
  EXPECT_EQ(StatutSortieProcessus(CodeSortieProcessus()), 102);
}

TEST_F(TServiceNTVeskTest, WithoutServiceManagerTheStartFails) {
  unsetenv("NOTIFY_SOCKET");
  EXPECT_RAISES_MESSAGE(TSingletonServiceNTVesk::Demarrer(FParametres, 0), Exception,
                        u"Erreur d'initialisation du service.");
}

TEST_F(TServiceNTVeskTest, OutsideAServiceNothingIsReported) {
  // NOTIFY_SOCKET stays set, so the silence comes from the missing service arguments. A stop
  // control still reaches the stop object.
  Arguments({CheminExecutable()});
  EXPECT_FALSE(TSingletonServiceNTVesk::EstLance());
  TSingletonServiceNTVesk::Demarrer(FParametres, 0);
  EXPECT_FALSE(TSingletonServiceNTVesk::EstLance());
  TSingletonServiceNTVesk::SetStatutDemarre();
  TSingletonServiceNTVesk::SignalerRaisonArret(TypeRaisonArretServiceNT::RA_MiseAJour);
  EXPECT_EQ(TSingletonServiceNTVesk::TraiterControle(kControleServiceArret), 0u);
  EXPECT_EQ(FArret->Demandes, 1);
  TSingletonServiceNTVesk::Finaliser();
  EXPECT_EQ(Recus(), Reports{});
  EXPECT_EQ(CodeSortieProcessus(), 0);
}

TEST_F(TServiceNTVeskTest, FaultInjectionFileBesideTheProgram) {
  String nom = CheminExecutable();
  // Keeps what follows the last slash; without one, npos + 1 is 0 and nothing is erased.
  nom.erase(0, nom.find_last_of(u'/') + 1);
  const std::filesystem::path fichier =
      EnUtf8(CombinerChemin(GetDossierBin(true), nom + u".TestServiceWindows", false));
  struct TCas {
    const char* Contenu;
    // Null when the start must succeed; an empty text still expects an exception, with an empty
    // message.
    const char16_t* Message;
    int32_t Code;
  };
  for (const TCas& cas : {
           TCas{"[AvantDemarrage]\nDeclencherException=1\n", u"GestionTestsLancementServiceWindows",
                0},
           TCas{"[ApresDemarrage]\nRaisonArret=RA_TropInstancesLancees\n", u"", 1001},
           TCas{"[ApresDemarrage]\nTempsSleep=1\nDeclencherException=0\n", nullptr, 0},
       }) {
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // Demarrer runs; each case overwrites the previous one.
    std::ofstream(fichier) << cas.Contenu;
    if (cas.Message)
      EXPECT_RAISES_MESSAGE(TSingletonServiceNTVesk::Demarrer(FParametres, 0), Exception,
                            cas.Message);
    else
      TSingletonServiceNTVesk::Demarrer(FParametres, 0);
    TSingletonServiceNTVesk::Finaliser();
    EXPECT_EQ(CodeSortieProcessus(), cas.Code) << cas.Contenu;
    // Keeps the 1001 of one case from showing up in the next.
    DefinirCodeSortieProcessus(0);
  }
  std::filesystem::remove(fichier);
}

}  // namespace
