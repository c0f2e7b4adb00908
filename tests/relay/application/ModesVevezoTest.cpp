/*
 * Checks how the program picks its mode from the command line, when the relay may start at all,
 * and how its registry key is built. The first test feeds each row's arguments through Arguments()
 * and compares the mode and context that ChoisirModeVevezo then returns. The last one follows the
 * registry from creation to release; it is state shared by the process, so the test first checks
 * that none exists and frees it at the end.
 */
#include "relay/application/ModesVevezo.h"

#include <gtest/gtest.h>

#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Base/Exception.h"
#include "tests/Support/ArgumentsEssai.h"

namespace {

class ModesVevezo : public TAvecArguments {};

TEST_F(ModesVevezo, TheModeAndContextComeFromTheArgumentsInTheirOrder) {
  using enum TypeModeVevezo;
  // The program's default name, which its path gives.
  const char16_t* const defaut = nullptr;
  // A null Contexte stands for the default name; an empty one is expected literally. The rows fix
  // precedence and case: -maj wins over install but not over INSTALLATION_HB, install matches in
  // either case while -MAJ and -serveur do not match, and install after -svc still runs the relay.
  struct TCas {
    std::vector<String> Arguments;
    TypeModeVevezo Mode;
    const char16_t* Contexte;
  } cas[] = {
      {{}, Relais, defaut},
      {{u"-Serveur", u"ctx"}, Relais, u"ctx"},
      {{u"/Serveur", u"-svc"}, Relais, defaut},
      {{u"-serveur", u"ctx"}, Relais, defaut},
      {{u"INSTALLATION_HB", u"CIHB3;x", u"-maj"}, InstallationHebergee, u""},
      {{u"installation_hb", u"CIHB3;x"}, Relais, defaut},
      {{u"FERMETUREAPPSOEURS", u"-maj"}, ClientMiseAJour, defaut},
      {{u"install", u"/maj", u"-Serveur", u"ctx"}, ClientMiseAJour, u"ctx"},
      {{u"-MAJ"}, Relais, defaut},
      {{u"maj"}, Relais, defaut},
      {{u"FERMETUREAPPSOEURS"}, FermetureApplicationsSoeurs, u""},
      {{u"SIGNALEMENT_APPADMIN"}, SignalementAppAdmin, defaut},
      {{u"install"}, InstallationService, defaut},
      {{u"INSTALL", u"-Serveur", u"ctx"}, InstallationService, u"ctx"},
      {{u"UnInstall"}, InstallationService, defaut},
      {{u"-svc", u"install"}, Relais, defaut},
      {{u"--", u"-maj"}, Relais, defaut},
  };
  for (const TCas& c : cas) {
    std::vector<String> arguments{u"/opt/vevezoqov/VevezoQov"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    Arguments(arguments);
    const TypeChoixModeVevezo choix = ChoisirModeVevezo();
    const std::string texte = EnUtf8(arguments.size() > 1 ? arguments[1] : u"");
    EXPECT_EQ(choix.Mode, c.Mode) << texte;
    EXPECT_EQ(choix.NomContexte, c.Contexte ? String(c.Contexte) : NomContexteParDefaut()) << texte;
  }
  Arguments({u"/opt/vevezoqov/VevezoQov", u"INSTALLATION_HB", u"CIHB3;x"});
  EXPECT_EQ(ChoisirModeVevezo().ParametreInstallation, u"CIHB3;x");
}

TEST_F(ModesVevezo, TheRelayRunsOutsideItsServiceOnlyWhenSomethingAllowsIt) {
  try {
    VerifierLancementEnService({});
    FAIL() << "the relay started outside its service";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Cette application doit fonctionner en tant que service systemd.\r\nPour la "
              u"piloter, utilisez l'application d'administration accessible depuis votre menu "
              u"des applications.");
  }
  // Each flag alone is enough to allow the start; the empty conditions above set none.
  for (const TypeConditionsLancementVevezo& conditions :
       {TypeConditionsLancementVevezo{true, false, false},
        {false, true, false},
        {false, false, true}})
    EXPECT_NO_THROW(VerifierLancementEnService(conditions));
}

TEST_F(ModesVevezo, TheRegistryKeyNamesTheReleaseAndLivesUntilFreed) {
  // The second version number counts in steps of 256: 2 gives 2026.0 and 256 gives 2025.1.
  EXPECT_EQ(CheminCleRegistreApplication(u"QOV", TypeVersion{2026, 2, 6}),
            u"Software\\Morvane\\QOV\\2026.0\\");
  EXPECT_EQ(CheminCleRegistreApplication(u"QOV", TypeVersion{2025, 256}),
            u"Software\\Morvane\\QOV\\2025.1\\");
  EXPECT_FALSE(RegistreExiste());
  InitialiserRegistre(u"QOV", TypeVersion{2026, 2, 6});
  EXPECT_TRUE(RegistreExiste() && RegistreApplication());
  EXPECT_EQ(CleRegistreApplication(), u"Software\\Morvane\\QOV\\2026.0\\");
  LibererRegistre();
  EXPECT_FALSE(RegistreExiste());
  EXPECT_EQ(CleRegistreApplication(), u"");
}

}  // namespace
