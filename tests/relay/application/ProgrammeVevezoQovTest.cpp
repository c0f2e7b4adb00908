// The relay program as a process: alone, in the foreground, and under hote-service, the stand-in for
// systemd, which prints each state the relay notifies.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Plateforme/Processus.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/application/ParametresEcouteEssai.h"
#include "tests/relay/application/RelaisEssai.h"

namespace {

using Lignes = std::vector<std::string>;

const std::string kVevezoQov = KZ_VEVEZOQOV;
const std::string kHoteService = KZ_HOTE_SERVICE;
constexpr int kDelaiMs = 30000;

// The test's environment without NOTIFY_SOCKET: a relay run by the test is no service.
std::vector<String> EnvironnementSansService() {
  // The list environ points to ends with a null pointer, which stops the loop. The name is matched
  // at position 0 with its equals sign, so a variable whose name merely begins the same way is
  // kept.
  std::vector<String> variables;
  for (char** variable = environ; *variable; ++variable)
    if (std::string_view(*variable).rfind("NOTIFY_SOCKET=", 0) != 0)
      variables.push_back(DepuisUtf8(*variable));
  return variables;
}

// A run to its end, its standard error kept.
TSortiesProcessus Executer(const std::string& AProgramme,
                           const std::vector<std::string>& AArguments) {
  // The program's path is both the file to run and the first argument, as argv[0] is by
  // convention.
  std::vector<String> arguments{DepuisUtf8(AProgramme)};
  for (const std::string& argument : AArguments) arguments.push_back(DepuisUtf8(argument));
  TSortiesProcessus sorties;
  // A failure here is recorded but does not end the function, which has a value to return; the
  // caller then goes on with whatever was captured.
  EXPECT_EQ(ExecuterProcessusCapture(arguments.front(), arguments, false, 1 << 16, sorties,
                                     {.Entree = std::nullopt,
                                      .Environnement = EnvironnementSansService(),
                                      .DelaiMs = kDelaiMs}),
            0);
  return sorties;
}

// The signals a process blocks, from /proc.
bool SignalBloque(pid_t APid, int ASignal) {
  // If the process has already gone, the file does not open, the loop reads nothing and the answer
  // is false.
  std::ifstream statut("/proc/" + std::to_string(APid) + "/status");
  // The mask is hexadecimal, with signal n at bit n - 1: SIGTERM, 15, is bit 14, so a mask of 4000
  // shifted right by 14 gives 1. The tab after the label is skipped by stoull.
  for (std::string ligne; std::getline(statut, ligne);)
    if (ligne.rfind("SigBlk:", 0) == 0)
      return (std::stoull(ligne.substr(7), nullptr, 16) >> (ASignal - 1)) & 1;
  return false;
}

// The relay started by hote-service: its only child.
pid_t Relais(pid_t AHote) {
  std::ifstream enfants("/proc/" + std::to_string(AHote) + "/task/" + std::to_string(AHote) +
                        "/children");
  // With no child listed, or no such file, the extraction leaves -1. Callers must check for a
  // positive value before kill, since kill(-1) signals every process the test may reach.
  pid_t pid = -1;
  enfants >> pid;
  return pid;
}

// Free ports for the relay of context AContexte, so that no test takes the product's.
void PortsLibresRelais(const std::string& AContexte) {
  const std::vector<uint16_t> ports = PortsLibresEssai(2);
  TypeVersion version;
  EcrireParametresEcouteEssai(FichierParametresRelais(AContexte, version), version, ports[0],
                              ports[1]);
}

// The search resumes one character after each match, so overlapping matches count: "aa" is found
// twice in "aaa".
size_t Occurrences(const std::string& ATexte, const std::string& AMotif) {
  size_t nombre = 0;
  for (size_t position = ATexte.find(AMotif); position != std::string::npos;
       position = ATexte.find(AMotif, position + 1))
    ++nombre;
  return nombre;
}

// A wait that timed out and a death by signal both give -1, which no real exit code (0 to 255) can
// equal.
int CodeSortie(const std::optional<int>& AStatut) {
  return AStatut && WIFEXITED(*AStatut) ? WEXITSTATUS(*AStatut) : -1;
}

// A copy of the program and its files in a folder of its own, the distribution file unless told.
std::filesystem::path CopieProgramme(const std::string& ANom, bool AAvecDistrib) {
  // The folder is not emptied first, so a copy with the distribution file and one without it need
  // different names.
  const std::filesystem::path dossier = RacineTests() / ANom;
  std::filesystem::create_directories(dossier);
  const std::filesystem::path original = kVevezoQov;
  for (const char* extension : {"", ".lng", ".ressources", ".distrib"}) {
    if (!AAvecDistrib && std::string_view(extension) == ".distrib") continue;
    std::filesystem::copy_file(original.string() + extension,
                               dossier / ("VevezoQov" + std::string(extension)),
                               std::filesystem::copy_options::overwrite_existing);
  }
  return dossier / "VevezoQov";
}

TEST(ProgrammeVevezoQov, ModesThatEndBeforeTheRelayRuns) {
  struct TCas {
    std::string Programme;
    std::vector<std::string> Arguments;
    int Code;
    std::string Erreurs;  // found in standard error
  };
  // The service case runs with NOTIFY_SOCKET removed by Executer, so it asks for service mode with
  // no service manager to notify.
  const TCas cas[] = {
      {kVevezoQov,
       {},
       64,
       "Lancement impossible\nCette application doit fonctionner en tant que service systemd.\n"
       "Pour la piloter, utilisez l'application d'administration accessible depuis votre menu "
       "des applications.\n"},
      {kVevezoQov, {"-Serveur", "modes", "/SVC"}, 1, "Erreur d'initialisation du service."},
      {CopieProgramme("sans-distrib", false), {"-svc"}, 1, "Installation incorrecte."},
      {kVevezoQov,
       {"INSTALLATION_HB", "CIHB3;GAIH_Aucune;;;;;0;;0;;"},
       64,
       "Lancement impossible\nParamètre incorrect"},
  };
  for (const TCas& c : cas) {
    const TSortiesProcessus sorties = Executer(c.Programme, c.Arguments);
    EXPECT_EQ(sorties.Fin.CodeSortie, static_cast<uint32_t>(c.Code)) << sorties.Erreurs;
    EXPECT_NE(sorties.Erreurs.find(c.Erreurs), std::string::npos) << sorties.Erreurs;
  }
}

// Each test starts its relays through the fixture, which keeps no state: the returned pointer owns
// the host process.
class ProgrammeVevezoQovService : public ::testing::Test {
 protected:
  // hote-service running the relay of context AContexte as a service, once it is ready.
  std::unique_ptr<TProgrammeEnfantEssai> DemarrerService(
      const std::string& AContexte, const std::string& AProgramme = kVevezoQov) {
    // The ports must be in the settings file before the process is launched.
    PortsLibresRelais(AContexte);
    auto hote = std::make_unique<TProgrammeEnfantEssai>(
        kHoteService, std::vector<std::string>{AProgramme, "-Serveur", AContexte, "-svc"});
    EXPECT_TRUE(hote->Lance());
    // These reads also consume the start notifications, so the next line a test reads belongs to
    // what it did afterwards.
    EXPECT_EQ(hote->LireLigne(kDelaiMs), "STATUS=START_PENDING");
    EXPECT_EQ(hote->LireLigne(kDelaiMs), "READY=1");
    EXPECT_EQ(hote->LireLigne(kDelaiMs), "STATUS=RUNNING");
    return hote;
  }
};

TEST_F(ProgrammeVevezoQovService, StopSignalsStopItOnceAndAHangUpDoesNot) {
  for (int signal : {SIGTERM, SIGINT}) {
    const auto hote = DemarrerService("notifications");
    const pid_t relais = Relais(hote->Pid());
    // Guards the kill calls below against the -1 that Relais gives when it finds no child.
    ASSERT_GT(relais, 0);
    kill(relais, SIGHUP);
    EXPECT_EQ(hote->LireLigne(500), std::nullopt) << "a hang-up is no stop";
    kill(relais, signal);
    // The second signal arrives while the relay may already be stopping. The exact list below
    // fails if it causes a second STOPPING or STOP_PENDING.
    kill(relais, signal);
    EXPECT_EQ(hote->LireLignes(kDelaiMs), (Lignes{"STOPPING=1", "STATUS=STOP_PENDING"}));
    EXPECT_EQ(CodeSortie(hote->AttendreFin(kDelaiMs)), 0) << signal;
  }
}

TEST_F(ProgrammeVevezoQovService, ASecondRelayOfTheSameContextEndsWith102) {
  const auto premier = DemarrerService("meme-contexte");
  // Started directly rather than with DemarrerService, which would rewrite the ports in the
  // settings shared with the first relay and expect a READY that does not come.
  TProgrammeEnfantEssai second(kHoteService, {kVevezoQov, "-Serveur", "meme-contexte", "-svc"});
  EXPECT_EQ(CodeSortie(second.AttendreFin(kDelaiMs)), 102);
  EXPECT_EQ(premier->AttendreFin(200), std::nullopt) << "the first keeps running";
  premier->Signaler(SIGTERM);
  EXPECT_EQ(CodeSortie(premier->AttendreFin(kDelaiMs)), 0);
}

TEST_F(ProgrammeVevezoQovService, FaultInjectionBesideTheProgram) {
  struct TCas {
    const char* Contenu;
    int Code;
    std::string Erreurs;
  };
  const TCas cas[] = {
      {"[AvantDemarrage]\nDeclencherException=1\n", 1, "GestionTestsLancementServiceWindows"},
      {"[ApresDemarrage]\nRaisonArret=RA_TropInstancesLancees\n", 101, ""},
  };
  // The injection file is written beside this copy, so runs of kVevezoQov do not find it next to
  // their program.
  const std::filesystem::path programme = CopieProgramme("injection", true);
  for (const TCas& c : cas) {
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before the launch; opening it again truncates the previous case.
    std::ofstream(programme.string() + ".TestServiceWindows") << c.Contenu;
    const TSortiesProcessus sorties =
        Executer(kHoteService, {programme.string(), "-Serveur", "injection", "-svc"});
    EXPECT_EQ(sorties.Fin.CodeSortie, static_cast<uint32_t>(c.Code)) << c.Contenu;
    EXPECT_NE(sorties.Erreurs.find(c.Erreurs), std::string::npos) << sorties.Erreurs;
  }
}

TEST(ProgrammeVevezoQov, TheOptionLetsItRunInTheForegroundUntilAStopSignal) {
  const std::filesystem::path fichier = AutoriserRelaisPremierPlan();
  PortsLibresRelais("premier-plan");
  // The three lives share one context and so one journal, whose entries add up: after the third
  // life, three starts and three stops are expected.
  size_t vies = 0;
  for (int signal : {SIGINT, SIGHUP, SIGTERM}) {
    TProgrammeEnfantEssai relais(kVevezoQov, {"-Serveur", "premier-plan"});
    ASSERT_TRUE(relais.Lance());
    // No notification tells when a foreground relay is ready, so the test waits until it blocks
    // the signal. Sent earlier, the signal would kill it by default action and CodeSortie would
    // give -1; once blocked, it stays pending until the relay takes it. Past the limit it is sent
    // anyway, and the exit code shows the result.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!SignalBloque(relais.Pid(), signal) && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    relais.Signaler(signal);
    EXPECT_EQ(CodeSortie(relais.AttendreFin(kDelaiMs)), 0) << signal;
    ++vies;
    const std::string journal = JournalOperationsRelais("premier-plan");
    EXPECT_EQ(Occurrences(journal, "<MESSAGE>Lancement du relais</MESSAGE>"), vies) << signal;
    EXPECT_EQ(Occurrences(journal, "<MESSAGE>Arrêt du relais</MESSAGE>"), vies) << signal;
  }
  // The option belongs to the program and not to one context, so it would otherwise also apply to
  // later runs, such as the one that expects a launch without arguments to be refused.
  std::filesystem::remove(fichier);
}

}  // namespace
