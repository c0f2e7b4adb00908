// Product clients that reach the stand-in main server through the real relay, three processes on
// loopback: the relay's journal, the main server among the clients' routes, and the notice of the
// relay's stop before their connections close.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/Support/RacineTests.h"
#include "tests/relay/application/TroisProcessusEssai.h"

// Named: the file shares a unity batch with the program's other process tests.
namespace TroisProcessusEssai {

using TJson = nlohmann::json;

const TProgrammesTroisProcessus kProgrammes{KZ_SERVEUR_PRINCIPAL, KZ_VEVEZOQOV, KZ_CLIENT_APPELS};
constexpr int kDelaiMs = TTroisProcessusEssai::kDelaiMs;

// The client's next JSON line; null when none came within the delay.
TJson LigneClient(TProgrammeEnfantEssai& AClient, int ADelaiMs = kDelaiMs) {
  const std::optional<std::string> ligne = AClient.LireLigne(ADelaiMs);
  return ligne ? TJson::parse(*ligne, nullptr, false) : TJson();
}

class TroisProcessus : public ::testing::Test {
 protected:
  std::unique_ptr<TTroisProcessusEssai> Demarrer(const std::string& AContexte,
                                                 const std::string& AAutresNoeuds = "") {
    auto essai = std::make_unique<TTroisProcessusEssai>(
        kProgrammes, RacineTests() / ("trois-" + AContexte), AContexte, AAutresNoeuds);
    EXPECT_EQ(essai->Erreur(), "");
    return essai;
  }
};

TEST_F(TroisProcessus, ClientsReachTheMainServerThroughTheRelayAndHearOfItsStopFirst) {
  const auto essai = Demarrer("trois");
  ASSERT_EQ(essai->Erreur(), "");
  const std::string journal = essai->JournalOperations();
  EXPECT_NE(journal.find("HIST"), std::string::npos) << journal;
  EXPECT_NE(journal.find("<STATUT>0</STATUT>" + essai->MiseEnService()), std::string::npos)
      << journal;

  std::vector<std::unique_ptr<TProgrammeEnfantEssai>> clients;
  for (int i = 0; i < 2; ++i) {
    clients.push_back(essai->Client({"--attendre"}));
    EXPECT_EQ(LigneClient(*clients.back()), (TJson{{"pret", true}, {"via_relais", true}}));
    EXPECT_EQ(LigneClient(*clients.back()), (TJson{{"attente", true}}));
  }

  const std::optional<int> statut = essai->ArreterRelais();
  EXPECT_TRUE(statut && WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0);
  for (const auto& client : clients) {
    EXPECT_EQ(LigneClient(*client), (TJson{{"notice", "SurDeconnexionImminente"}, {"mode", 3}}));
    EXPECT_EQ(LigneClient(*client), (TJson{{"ferme", true}}));
  }
}

// Each client keys its channel either from the login answer's secret or through the echo service's
// own key exchange; through the relay the stand-in sends that key to the relay, which installs it on
// its channel to the client. Deflated frames (0x400) are inflated and deflated again at the relay.
TEST_F(TroisProcessus, EchoesCrossTheRelayAndGoDirectUnderTheClientsKey) {
  const auto essai = Demarrer("echos");
  ASSERT_EQ(essai->Erreur(), "");
  const std::vector<std::string> login{"--login", kLoginClientEssai + ":" + kMotDePasseClientEssai};
  const struct {
    bool ViaRelais;
    bool Login;
    bool Compression = false;
  } cas[] = {{true, true}, {true, false}, {false, true}, {false, false}, {true, false, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.ViaRelais ? "relais" : "direct") + (c.Login ? " login" : " cle") +
                 (c.Compression ? " compression" : ""));
    std::vector<std::string> arguments{"--echos", "64,4096,262144"};
    if (c.Login) arguments.insert(arguments.end(), login.begin(), login.end());
    if (c.Compression) arguments.push_back("--compression");
    const auto client = essai->Client(
        arguments, c.ViaRelais ? std::nullopt : std::optional<uint16_t>(essai->PortServeur));
    EXPECT_EQ(LigneClient(*client), (TJson{{"pret", true}, {"via_relais", c.ViaRelais}}));
    if (c.Login) {
      const TJson ligne = LigneClient(*client);
      EXPECT_TRUE(ligne.value("ok", false)) << ligne.dump();
    }
    for (const std::string taille : {"64", "4096", "262144"})
      EXPECT_EQ(LigneClient(*client), (TJson{{"scenario", "echo_" + taille}, {"ok", true}}));
    const std::optional<int> fin = client->AttendreFin(kDelaiMs);
    EXPECT_TRUE(fin && WIFEXITED(*fin) && WEXITSTATUS(*fin) == 0);
  }
}

// A client has no say over the relay's channel to the main server: a key it sends for that channel
// changes nothing, and a close ends only the client's own channel (the sender of a close closes its
// side); the client's calls and the next client's go on over the same link.
TEST_F(TroisProcessus, AClientsKeyOrCloseForTheRelaysLinkChangesNothing) {
  const auto essai = Demarrer("forge");
  ASSERT_EQ(essai->Erreur(), "");
  const std::string login = kLoginClientEssai + ":" + kMotDePasseClientEssai;
  for (const std::string forge : {"cle", "fermeture"}) {
    SCOPED_TRACE(forge);
    std::vector<std::string> arguments{"--forger", forge, "--login", login};
    if (forge == "cle") arguments.insert(arguments.end(), {"--echos", "64"});
    const auto faussaire = essai->Client(arguments);
    EXPECT_EQ(LigneClient(*faussaire), (TJson{{"pret", true}, {"via_relais", true}}));
    EXPECT_EQ(LigneClient(*faussaire).value("ok", false), true);
    EXPECT_EQ(LigneClient(*faussaire), (TJson{{"forge", forge}, {"envoye", true}}));
    if (forge == "cle") {
      EXPECT_EQ(LigneClient(*faussaire), (TJson{{"scenario", "echo_64"}, {"ok", true}}));
    }
    EXPECT_TRUE(faussaire->AttendreFin(kDelaiMs));

    const auto suivant = essai->Client({"--login", login, "--echos", "64"});
    EXPECT_EQ(LigneClient(*suivant), (TJson{{"pret", true}, {"via_relais", true}}));
    EXPECT_EQ(LigneClient(*suivant).value("ok", false), true);
    EXPECT_EQ(LigneClient(*suivant), (TJson{{"scenario", "echo_64"}, {"ok", true}}));
  }
  EXPECT_EQ(essai->AppelsServeur("SignalerNouvellePasserelleLogin"), 1u);
}

}  // namespace TroisProcessusEssai
