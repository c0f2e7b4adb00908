// The administration tool's own program (root at a desktop) as a process under the test root,
// with the stand-in update service on the root's socket.
#include "console/application/ApplicationConfigAdminWindows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/EcouteArretEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace ApplicationConfigAdminWindowsEssai {

constexpr int kDelaiMs = 60000;

// A console with an update client asks the tool to make itself known: the service gets the
// tool's own description while its window is open, and the tool still ends on the stop request.
TEST(ApplicationConfigAdminWindowsProcessus, MakesItselfKnownToTheUpdateService) {
  if (geteuid() != 0)
    GTEST_SKIP() << "another user's window first shows the read-only notice, modal";
  std::filesystem::create_directories(RacineTests());
  const std::filesystem::path scenario = RacineTests() / "scenario-config-admin.json";
  std::ofstream(scenario) << nlohmann::json{{"tube", EnUtf8(String(kTubeServiceMiseAJour))}}.dump();
  TProgrammeEnfantEssai service(KZ_SERVICE_MAJ_FACTICE, {scenario.string()});
  ASSERT_TRUE(service.Lance());
  ASSERT_TRUE(service.LireLigne(kDelaiMs)) << "the stand-in never listened";

  TypeParamConfigAdminWindows parametres;
  parametres.Affichages = 1 << cawServices;
  parametres.Titre = u"Administration";
  parametres.SignalementSvcMiseAJour = true;
  TProgrammeEnfantEssai outil(
      KZ_ADMINVEVEZOQOV,
      {"CONFIG_ADMIN_WINDOWS", EnUtf8(ParamConfigAdminWindowsEnTexte(parametres)), "-platform",
       "offscreen"});
  ASSERT_TRUE(outil.Lance());
  std::optional<nlohmann::json> info;
  while (!info) {
    const std::optional<std::string> ligne = service.LireLigne(kDelaiMs);
    ASSERT_TRUE(ligne) << "the update service never heard of the tool";
    const nlohmann::json lue = nlohmann::json::parse(*ligne);
    if (lue.contains("infoMaj")) info = lue["infoMaj"];
  }
  EXPECT_EQ((*info)["IdProcessus"].get<int64_t>(), outil.Pid());
  EXPECT_TRUE(std::string((*info)["NomExecutable"]).ends_with("AdminVevezoQov")) << info->dump();

  ASSERT_TRUE(AttendreEcouteArret(outil.Pid())) << "the tool's window never listened";
  TProgrammeEnfantEssai demande(KZ_DEMANDE_ARRET, {KZ_ADMINVEVEZOQOV});
  ASSERT_TRUE(demande.Lance());
  EXPECT_EQ(CodeSortieEnfant(demande.AttendreFin(20000)), 0);
  EXPECT_EQ(CodeSortieEnfant(outil.AttendreFin(kDelaiMs)), 0);
}

}  // namespace ApplicationConfigAdminWindowsEssai
