/*
 * Checks how the systemd manager calls systemctl and reads its answers, without touching the real
 * one. The fixture puts a shell script ahead on PATH that records its arguments and gives canned
 * replies; the tests compare that record and the parsed results. PATH is shared by the whole
 * process, so SetUp saves it and TearDown restores it, even after the test that replaces it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CommunProduits/GestionServices/GestionnaireSystemd.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// A fake systemctl first on PATH: it writes each argument it receives on a line of its own, and
// answers "show" with canned lines and "start" of echec.service with a failure.
class GestionnaireSystemctl : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Dossier());
    std::ofstream(Dossier() / "systemctl")
        << "#!/bin/sh\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << Journal().string() << "'; done\n"
           "echo --- >> '" << Journal().string() << "'\n"
           "case \"$1\" in\n"
           "  show) printf 'LoadState=loaded\\nActiveState=active\\nUnitFileState=enabled\\n"
           "ExecMainStatus=0\\nTimeoutStartUSec=1min 30s\\nTimeoutStopUSec=5s\\n';;\n"
           "  start) if [ \"$3\" = echec.service ]; then echo 'Job failed.' >&2; "
           "echo 'second line' >&2; exit 5; fi;;\n"
           "esac\n";
    // A newly written file has no execute permission, and the PATH search would pass over it.
    chmod((Dossier() / "systemctl").c_str(), 0755);
    FPath = getenv("PATH");
    setenv("PATH", (Dossier().string() + ":" + FPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", FPath.c_str(), 1);
    fs::remove_all(Dossier());
  }
  static fs::path Dossier() { return RacineTests() / "faux-systemctl"; }
  static fs::path Journal() { return Dossier() / "arguments"; }
  static std::string Arguments() {
    std::ifstream fichier(Journal());
    return {std::istreambuf_iterator<char>(fichier), {}};
  }

  std::string FPath;
};

TEST_F(GestionnaireSystemctl, ArgumentsPassesTelsQuelsEtReponsesLues) {
  IGestionnaireSystemd& systemd = GestionnaireSystemd();
  ASSERT_TRUE(systemd.Disponible());
  String erreur;
  // The space, semicolon, quote and $(...) must arrive as one argument; a shell in between would
  // split the name or run touch.
  EXPECT_EQ(systemd.Commande({u"start", u"--no-block", u"a b;$(touch x)'.service"}, erreur), 0u);
  EXPECT_EQ(erreur, u"");
  // The script's exit status 5 appears in the low bits of the result, with 0x20000000 added.
  EXPECT_EQ(systemd.Commande({u"start", u"--no-block", u"echec.service"}, erreur), 0x20000005u);
  // Only the first line of the error output is kept; "second line" is dropped.
  EXPECT_EQ(erreur, u"Job failed.");
  TypeEtatUniteSystemd etat;
  ASSERT_TRUE(systemd.LireEtat(u"VevezoQov", etat));
  EXPECT_TRUE(etat.Trouvee);
  EXPECT_EQ(etat.EtatActif, u"active");
  // The time-outs are read from text: "1min 30s" is 60000 + 30000 ms, and "5s" is 5000 ms.
  EXPECT_EQ(etat.DelaiDemarrageMs, 90000);
  EXPECT_EQ(etat.DelaiArretMs, 5000);
  // LireEtat adds .service to the name and puts -- before it, so that a name cannot be taken for
  // an option.
  EXPECT_EQ(Arguments(),
            "start\n--no-block\na b;$(touch x)'.service\n---\n"
            "start\n--no-block\nechec.service\n---\n"
            "show\n-p\nLoadState,ActiveState,UnitFileState,ExecMainStatus,TimeoutStartUSec,"
            "TimeoutStopUSec\n--\nVevezoQov.service\n---\n");
  EXPECT_FALSE(fs::exists("x"));
}

TEST_F(GestionnaireSystemctl, SansSystemctl) {
  setenv("PATH", (RacineTests() / "vide").c_str(), 1);
  IGestionnaireSystemd& systemd = GestionnaireSystemd();
  EXPECT_FALSE(systemd.Disponible());
  String erreur;
  EXPECT_EQ(systemd.Commande({u"daemon-reload"}, erreur), 2u);
  TypeEtatUniteSystemd etat;
  EXPECT_FALSE(systemd.LireEtat(u"x", etat));
}

}  // namespace
