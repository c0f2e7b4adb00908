// The console program's factory as a table of command lines, and its installer mode run in the
// test's process under the root override, on the console's settings file.
#include "console/application/CreationApplicationConsole.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Application/ApplicationFermetureApplicationSoeurs.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "console/application/ApplicationAdminServeurPourMaJ.h"
#include "console/application/ApplicationAdminVevezoQov.h"
#include "console/application/ApplicationConfigAdminWindows.h"
#include "console/application/ApplicationInstallationAdmin.h"
#include "console/configuration/AideConfigAdminWindows.h"
#include "tests/Support/ArgumentsEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/ParametresConsoleEssai.h"

namespace {

namespace fs = std::filesystem;

// Names the concrete class by trying casts in turn: the first that succeeds wins, so a class
// deriving from another one in the chain has to be tried before it. Null gives "aucune" and an
// unlisted class "autre", which keeps a wrong mode readable in a failure.
std::string Classe(TApplicationVesk* AApplication) {
  if (!AApplication) return "aucune";
  if (dynamic_cast<TApplicationAdminVevezoQov*>(AApplication)) return "TApplicationAdminVevezoQov";
  if (dynamic_cast<TApplicationConfigAdminWindows*>(AApplication))
    return "TApplicationConfigAdminWindows";
  if (dynamic_cast<TApplicationAideConfigAdminWindows*>(AApplication))
    return "TApplicationAideConfigAdminWindows";
  if (dynamic_cast<TApplicationAdminServeurPourMaJ*>(AApplication))
    return "TApplicationAdminServeurPourMaJ";
  if (dynamic_cast<TApplicationFermetureApplicationSoeurs*>(AApplication))
    return "TApplicationFermetureApplicationSoeurs";
  if (dynamic_cast<TApplicationInstallationAdmin*>(AApplication))
    return "TApplicationInstallationAdmin";
  return "autre";
}

class CreationApplicationConsoleTest : public TAvecArguments {
 protected:
  // The exit code belongs to the whole process, so it is reset on both sides of a test; otherwise
  // a mode that fails on purpose would leave its code to the next test or to the test program.
  CreationApplicationConsoleTest() { DefinirCodeSortieProcessus(0); }
  ~CreationApplicationConsoleTest() override { DefinirCodeSortieProcessus(0); }

  // Puts the executable's path at index 0, as on a real command line, then installs the list as
  // the process's arguments, where the factory reads them. The tables therefore hold only what
  // follows the program name.
  static std::unique_ptr<TApplicationVesk> Creer(const std::vector<String>& AArguments) {
    std::vector<String> arguments{CheminExecutable()};
    arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
    Arguments(arguments);
    return CreerApplicationConsole();
  }
};

TEST_F(CreationApplicationConsoleTest, FirstRuleThatHoldsChoosesTheMode) {
  // Rows that satisfy several rules fix the precedence: -maj beats FERMETUREAPPSOEURS and install,
  // yet CONFIG_ADMIN_WINDOWS followed by a parameter beats -maj, even when that parameter is
  // "-maj" itself. Case counts for FERMETUREAPPSOEURS but not for install and uninstall, and "maj"
  // without its dash selects nothing, which leaves the ordinary console.
  const struct {
    std::vector<String> Arguments;
    const char* Classe;
  } cas[] = {
      {{}, "TApplicationAdminVevezoQov"},
      {{u"-maj"}, "TApplicationAdminServeurPourMaJ"},
      {{u"FERMETUREAPPSOEURS", u"-maj"}, "TApplicationAdminServeurPourMaJ"},
      {{u"install", u"-serveur", u"-maj"}, "TApplicationAdminServeurPourMaJ"},
      {{u"CONFIG_ADMIN_WINDOWS", u"-maj"}, "TApplicationConfigAdminWindows"},
      {{u"CONFIG_ADMIN_WINDOWS", u"CAW3;", u"--sans-fenetre"},
       "TApplicationAideConfigAdminWindows"},
      {{u"config_admin_windows"}, "TApplicationAdminVevezoQov"},
      {{u"FERMETUREAPPSOEURS"}, "TApplicationFermetureApplicationSoeurs"},
      {{u"fermetureappsoeurs"}, "TApplicationAdminVevezoQov"},
      {{u"INSTALL"}, "TApplicationInstallationAdmin"},
      {{u"Uninstall", u"-admin"}, "TApplicationInstallationAdmin"},
      {{u"AdminDistance", u"maj"}, "TApplicationAdminVevezoQov"},
  };
  for (const auto& [arguments, classe] : cas) {
    const std::unique_ptr<TApplicationVesk> application = Creer(arguments);
    // The argument count is printed because several rows share their first word.
    EXPECT_EQ(Classe(application.get()), classe)
        << (arguments.empty() ? std::string() : EnUtf8(arguments[0])) << " " << arguments.size();
  }
}

TEST_F(CreationApplicationConsoleTest, ModesAreGivenTheirParametersAndTheConsoleTheForbiddenPorts) {
  {
    // Only the second argument is the serialised record; the trailing -maj neither joins it nor
    // changes the mode.
    const auto application = Creer({u"CONFIG_ADMIN_WINDOWS", u"CAW3;x", u"-maj"});
    // Casting to a reference throws std::bad_cast if the factory chose another class, so the test
    // fails there instead of going through a null pointer.
    EXPECT_EQ(
        EnUtf8(
            dynamic_cast<TApplicationConfigAdminWindows&>(*application).GetParametresSerialises()),
        "CAW3;x");
  }
  {
    const auto application = Creer({u"-maj"});
    EXPECT_EQ(dynamic_cast<TApplicationAdminServeurPourMaJ&>(*application).GetGenreCompatible(),
              TypeGenreApplicationVesk::GAI_Vevezo);
  }
  const auto application = Creer({});
  // Vector equality checks the order of the ports as well as their values.
  EXPECT_EQ(dynamic_cast<TApplicationAdminVevezoQov&>(*application).GetPortInterdits(),
            (std::vector<uint16_t>{49300, 49400, 49500, 49600}));
}

TEST_F(CreationApplicationConsoleTest, TheAdministrationToolRefusesAMalformedRecordAtItsStart) {
  DefinirCodeSortieProcessus(0);
  testing::internal::CaptureStderr();
  // Creation succeeds with this record; the refusal comes from Execute, as a message on the error
  // output and exit code 1. The temporary application lives until the end of the statement, so it
  // is still there while Execute runs.
  Creer({u"CONFIG_ADMIN_WINDOWS", u"CAW2;"})->Execute();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Paramètre incorrect"), std::string::npos);
  EXPECT_EQ(CodeSortieProcessus(), 1);
}

// The installer on the console's own settings file, the administrators' group being the test's.
class InstallationAdminTest : public CreationApplicationConsoleTest {
 protected:
  // A process may give its own files to its effective group without being root, which it could not
  // do for an arbitrary group.
  InstallationAdminTest() {
    DefinirGroupeAdministrateurs(DepuisUtf8(getgrgid(getegid())->gr_name));
  }

  static fs::path Fichier() {
    return FichierParametresConsoleEssai(CreerInformationApplicationConsole());
  }
};

// Leaves out the description and the two retained-address elements, so a rewritten node can be
// told from one left alone.
constexpr char kServeursStockes[] =
    "<SERVEURS><SERVEUR><NOMDOMAINE>relais.lycee.fr</NOMDOMAINE><PORTTCP>8193</PORTTCP>"
    "<NOM>Relais</NOM></SERVEUR></SERVEURS>";
// As the list writes them back with the flag: the whole node, each element in its place.
constexpr char kServeursEcrits[] =
    "<SERVEURS><SERVEUR><NOMDOMAINE>relais.lycee.fr</NOMDOMAINE><PORTTCP>8193</PORTTCP>"
    "<NOM>Relais</NOM><DESCRIPTION/><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE>"
    "<ADRESSERETENUE/></SERVEUR></SERVEURS>";

std::string NoeudListe(const std::string& AContenu) {
  return "<LISTESERVEURSADMINADISTANCE VERSION=\"1\">" + AContenu +
         "</LISTESERVEURSADMINADISTANCE>";
}

// Only a plain install touches the file, and only if the flag is not already exactly "true":
// "True" is rewritten, while "true" leaves every byte alone. With -serveur or -admin, or for
// uninstall, nothing is written, and no file is created where there was none.
TEST_F(InstallationAdminTest, StandardInstallTurnsOnTheRemoteModeAndKeepsTheStoredServers) {
  const std::string stockes = kServeursStockes;
  const std::string ecrits = kServeursEcrits;
  const struct {
    std::vector<String> Arguments;
    std::string Avant;  // the node; empty: no settings file
    std::string Apres;  // the node afterwards; "=": the file untouched, byte for byte
  } cas[] = {
      {{u"install"}, "", NoeudListe("<ACTIVE>true</ACTIVE><SERVEURS/>")},
      {{u"INSTALL"},
       NoeudListe("<ACTIVE>false</ACTIVE>" + stockes),
       NoeudListe("<ACTIVE>true</ACTIVE>" + ecrits)},
      // The flag goes first; the servers after it are kept.
      {{u"install"}, NoeudListe(stockes), NoeudListe("<ACTIVE>true</ACTIVE>" + ecrits)},
      {{u"install"},
       NoeudListe("<ACTIVE>True</ACTIVE>" + stockes),
       NoeudListe("<ACTIVE>true</ACTIVE>" + ecrits)},
      {{u"install"}, NoeudListe("<ACTIVE>true</ACTIVE>" + stockes), "="},
      {{u"install", u"-serveur"}, NoeudListe("<ACTIVE>false</ACTIVE>" + stockes), "="},
      {{u"install", u"-admin"}, NoeudListe("<ACTIVE>false</ACTIVE>" + stockes), "="},
      {{u"uninstall"}, NoeudListe("<ACTIVE>false</ACTIVE>" + stockes), "="},
      {{u"install", u"-serveur"}, "", "="},
  };
  for (const auto& [arguments, avant, apres] : cas) {
    // Sixty characters are enough to tell the rows apart: the node's opening tag takes 41, and the
    // 19 left reach past the value of the flag.
    const std::string trace =
        EnUtf8(arguments[0]) + " " + std::to_string(arguments.size()) + " " + avant.substr(0, 60);
    EcrireParametresConsoleEssai(Fichier(), avant);
    // Read back after writing, because the helper is given only the node while the comparison
    // below bears on the whole file.
    const std::string fichierAvant = fs::exists(Fichier()) ? LireFichierEssai(Fichier()) : "";
    // Reset for each row, so that a code left by one row cannot be blamed on the next.
    DefinirCodeSortieProcessus(0);
    Creer(arguments)->Execute();
    EXPECT_EQ(CodeSortieProcessus(), 0) << trace;
    if (apres == "=") {
      // Existence is compared first: without it, a file wrongly created empty would pass the
      // content check, which reads an absent file as an empty string.
      EXPECT_EQ(fs::exists(Fichier()), !avant.empty()) << trace;
      EXPECT_EQ(fs::exists(Fichier()) ? LireFichierEssai(Fichier()) : "", fichierAvant) << trace;
    } else {
      // Only this node is compared; the rest of the file is outside the check.
      EXPECT_EQ(NoeudParametresConsoleEssai(Fichier(), "LISTESERVEURSADMINADISTANCE"), apres)
          << trace;
    }
  }
}

}  // namespace
