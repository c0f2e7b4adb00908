#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/IdentiteSysteme.h"
#include "CommunProduits/Plateforme/ModulesCode.h"
#include "CommunProduits/Plateforme/Volumes.h"

namespace {

TEST(IdentiteSysteme, KernelAndUserComeFromTheSystem) {
  String release, machine;
  LireNoyau(release, machine);
  utsname nom{};
  ASSERT_EQ(uname(&nom), 0);
  EXPECT_EQ(EnUtf8(release), nom.release);
  EXPECT_EQ(EnUtf8(machine), nom.machine);
  const passwd* entree = getpwuid(geteuid());
  ASSERT_NE(entree, nullptr);
  EXPECT_EQ(EnUtf8(NomConnexionUtilisateur()), entree->pw_name);
  uint32_t session = 1234;
  EXPECT_EQ(LireSessionAudit(session), 0u);
  EXPECT_NE(session, 0xFFFFFFFFu) << "the unset session must read as 0";
}

TEST(Volumes, LocalRemoteAndUnknownPaths) {
  EXPECT_FALSE(EstSystemeFichiersDistant(u""));
  EXPECT_FALSE(EstSystemeFichiersDistant(u"/proc"));
  EXPECT_TRUE(EstSystemeFichiersDistant(u"/chemin/qui/n/existe/pas"));
  EXPECT_EQ(IdentifiantSystemeFichiers(u"/chemin/qui/n/existe/pas"), 0u);
}

// A path's drive is its nearest existing folder; a drive named as such must exist.
TEST(Volumes, TheDriveOfAPathIsReadyWhenItsNearestFolderCanBeListed) {
  String message = u"inchangé";
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(u"/tmp/n/existe/pas/base", &message), 5u);
  EXPECT_EQ(message, u"inchangé");
  EXPECT_TRUE(TDisqueInfos::LeDisqueEstPret(u"base-relative"));
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(u"/n/existe/pas", &message, true), 3u);
  EXPECT_EQ(message, MessageErreurSysteme(CodesErreur::FichierIntrouvable) + u" (/n/existe/pas)");
  EXPECT_FALSE(TDisqueInfos::LeDisqueEstPret(u"/n/existe/pas", nullptr, true));
  EXPECT_EQ(TDisqueInfos::GetStatutDisque(u"/etc/passwd", &message, true), 3u)
      << "a file is no drive";
}

// Code of the test program itself, however the libraries are linked.
static void CodeDuProgrammeModules() {}

TEST(ModulesCode, AnAddressOfTheProgramGivesItsFileAndBase) {
  String nom;
  uintptr_t base = 0;
  const void* adresse = reinterpret_cast<const void*>(&CodeDuProgrammeModules);
  ASSERT_TRUE(ModuleDeAdresse(adresse, nom, base));
  EXPECT_EQ(nom, u"tests_plateforme");
  EXPECT_LE(base, reinterpret_cast<uintptr_t>(adresse));
  EXPECT_FALSE(ModuleDeAdresse(reinterpret_cast<const void*>(0x10), nom, base));
  EXPECT_FALSE(ModuleDeAdresse(nullptr, nom, base));
}

}  // namespace
