#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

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

TEST(ModulesCode, AnAddressOfTheProgramGivesItsFileAndBase) {
  String nom;
  uintptr_t base = 0;
  const void* adresse = reinterpret_cast<const void*>(&LireNoyau);
  ASSERT_TRUE(ModuleDeAdresse(adresse, nom, base));
  EXPECT_EQ(nom, u"tests_plateforme");
  EXPECT_LE(base, reinterpret_cast<uintptr_t>(adresse));
  EXPECT_FALSE(ModuleDeAdresse(reinterpret_cast<const void*>(0x10), nom, base));
  EXPECT_FALSE(ModuleDeAdresse(nullptr, nom, base));
}

}  // namespace
