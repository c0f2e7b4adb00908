// serveur-appels and client-appels in two processes, over a local socket and over TCP loopback:
// what only real processes show (byte order, frames split across reads, keys installed on the
// wrong channel, lifetimes at disconnection).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/Support/ProgrammeEnfantEssai.h"

namespace {

constexpr int kDelaiMs = 60000;

const std::vector<std::string> kScenarios = {"proxies",
                                             "sans_cle",
                                             "cle_de_canal",
                                             "synchrone",
                                             "exception_enregistree",
                                             "exception_etrangere",
                                             "drapeaux_refuses",
                                             "notifications",
                                             "asynchrone",
                                             "authentification"};

// A server per test, over the transport of the parameter; its root folder is the test program's,
// inherited with the environment.
class AppelsDeuxProcessus : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Serveur.Lance());
    const std::optional<std::string> pret = Serveur.LireLigne(kDelaiMs);
    ASSERT_TRUE(pret) << "serveur-appels n'a pas écrit sa ligne";
    Pret = nlohmann::json::parse(*pret);
  }

  // The client's results by scenario name ({"ok":..., "detail":...}), its order of scenarios and
  // its wait status.
  struct TResultats {
    std::map<std::string, nlohmann::json> Scenarios;
    std::vector<std::string> Ordre;
    std::vector<nlohmann::json> Mesures;
    std::optional<int> Statut;
  };
  // The client's arguments towards the server, over the parameter's transport.
  std::vector<std::string> Arguments(std::vector<std::string> AArguments) {
    if (std::string(GetParam()) == "tcp")
      AArguments.insert(AArguments.begin(), {"--tcp", std::to_string(Pret["port"].get<int>())});
    else
      AArguments.insert(AArguments.begin(), {"--tube", Pret["tube"].get<std::string>()});
    return AArguments;
  }
  static void Noter(const std::string& ALigne, TResultats& AResultats) {
    const nlohmann::json resultat = nlohmann::json::parse(ALigne);
    if (resultat.contains("scenario")) {
      AResultats.Ordre.push_back(resultat["scenario"]);
      AResultats.Scenarios[resultat["scenario"]] = resultat;
    } else if (resultat.contains("mesure")) {
      AResultats.Mesures.push_back(resultat);
    } else {
      ADD_FAILURE() << ALigne;
    }
  }
  TResultats Client(const std::vector<std::string>& AArguments) {
    TProgrammeEnfantEssai client(KZ_CLIENT_APPELS, Arguments(AArguments));
    EXPECT_TRUE(client.Lance());
    TResultats resultats;
    for (const std::string& ligne : client.LireLignes(kDelaiMs)) Noter(ligne, resultats);
    resultats.Statut = client.AttendreFin(kDelaiMs);
    return resultats;
  }
  static void ExpectTousReussis(const TResultats& AResultats) {
    for (const auto& [nom, resultat] : AResultats.Scenarios)
      EXPECT_TRUE(resultat["ok"].get<bool>()) << nom << ": " << resultat["detail"];
  }
  static bool FinNormale(const std::optional<int>& AStatut) {
    return AStatut && WIFEXITED(*AStatut) && WEXITSTATUS(*AStatut) == 0;
  }

  TProgrammeEnfantEssai Serveur{KZ_SERVEUR_APPELS, {}};
  nlohmann::json Pret;
};

TEST_P(AppelsDeuxProcessus, EveryScenarioOfARemoteCallHoldsBetweenTwoProcesses) {
  const TResultats resultats = Client({"--scenarios"});
  EXPECT_EQ(resultats.Ordre, kScenarios);
  ExpectTousReussis(resultats);
  EXPECT_TRUE(FinNormale(resultats.Statut));

  // The first client's channel is gone: a second one gets its own key and calls.
  const TResultats charge = Client({"--charge", "3"});
  EXPECT_EQ(charge.Mesures.size(), 3u);
  EXPECT_TRUE(FinNormale(charge.Statut));

  // The end of its input stops the server, and it leaves nothing behind (LeakSanitizer would
  // change its exit code).
  Serveur.FermerEntree();
  EXPECT_TRUE(FinNormale(Serveur.AttendreFin(kDelaiMs)));
}

// The server holds both channels at once: each key must go to its own. The second client's calls
// fail before its key (the first one's is not on its channel), and the first client still calls
// under its own key afterwards.
TEST_P(AppelsDeuxProcessus, TwoClientsAtOnceKeepEachTheirOwnChannelKey) {
  TProgrammeEnfantEssai premier(KZ_CLIENT_APPELS, Arguments({"--scenarios", "--attendre"}));
  ASSERT_TRUE(premier.Lance());
  TResultats avant;
  for (std::optional<std::string> ligne; (ligne = premier.LireLigne(kDelaiMs));) {
    if (*ligne == "{\"attente\":true}") break;
    Noter(*ligne, avant);
  }
  EXPECT_EQ(avant.Ordre, kScenarios);
  ExpectTousReussis(avant);

  const TResultats second = Client({"--scenarios"});
  EXPECT_EQ(second.Ordre, kScenarios);
  ExpectTousReussis(second);

  premier.FermerEntree();
  TResultats apres;
  for (const std::string& ligne : premier.LireLignes(kDelaiMs)) Noter(ligne, apres);
  EXPECT_EQ(apres.Ordre, std::vector<std::string>{"apres_attente"});
  ExpectTousReussis(apres);
  EXPECT_TRUE(FinNormale(premier.AttendreFin(kDelaiMs)));
}

TEST_P(AppelsDeuxProcessus, ACallEndsWithTheChannelsClosingWhenTheServerDiesDuringIt) {
  const TResultats resultats = Client({"--mourir"});
  ASSERT_TRUE(resultats.Scenarios.contains("mort_du_serveur"));
  EXPECT_EQ(resultats.Scenarios.at("mort_du_serveur")["detail"],
            "Le canal de communication a été fermé.");
  EXPECT_TRUE(FinNormale(resultats.Statut));
  const std::optional<int> statut = Serveur.AttendreFin(kDelaiMs);
  ASSERT_TRUE(statut);
  EXPECT_TRUE(WIFSIGNALED(*statut) && WTERMSIG(*statut) == SIGKILL);
}

// The server's language module holds English for that message alone: each caller's languages,
// carried with its call, choose the text, whatever the server's own languages are.
TEST_P(AppelsDeuxProcessus, AFailingServicesMessageComesOutInEachCallersLanguage) {
  const std::pair<const char*, const char*> cas[] = {
      {"0409", "The service failed on purpose."},
      {"040C", "Le service a échoué à dessein."},
      {"0409", "The service failed on purpose."},
  };
  for (const auto& [langue, attendu] : cas) {
    const TResultats resultats = Client({"--langue", langue});
    ASSERT_TRUE(resultats.Scenarios.contains("message_traduit")) << langue;
    EXPECT_EQ(resultats.Scenarios.at("message_traduit")["detail"], attendu) << langue;
    EXPECT_TRUE(FinNormale(resultats.Statut)) << langue;
  }
}

TEST_P(AppelsDeuxProcessus, SigtermStopsTheServerCleanly) {
  Serveur.Signaler(SIGTERM);
  EXPECT_TRUE(FinNormale(Serveur.AttendreFin(kDelaiMs)));
}

INSTANTIATE_TEST_SUITE_P(Transports, AppelsDeuxProcessus, testing::Values("tcp", "tube"));

}  // namespace
