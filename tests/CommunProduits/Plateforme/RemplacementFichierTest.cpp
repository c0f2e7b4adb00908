#include "CommunProduits/Plateforme/RemplacementFichier.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

class RemplacementFichier : public ::testing::Test {
 protected:
  void SetUp() override {
    FDossier = RacineTests() / ("remplacement-" + std::to_string(++FNumero));
    fs::create_directories(FDossier);
  }
  static uint32_t Remplacer(const fs::path& AChemin, const std::string& AContenu,
                            uint32_t AModeNouveau) {
    return RemplacerFichier(
        DepuisUtf8(AChemin.string()),
        std::span(reinterpret_cast<const uint8_t*>(AContenu.data()), AContenu.size()),
        AModeNouveau);
  }
  static struct stat Etat(const fs::path& AChemin) {
    struct stat etat {};
    EXPECT_EQ(stat(AChemin.c_str(), &etat), 0);
    return etat;
  }
  static std::string Contenu(const fs::path& AChemin) {
    std::ifstream f(AChemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path FDossier;
  static inline int FNumero = 0;
};

TEST_F(RemplacementFichier, ANewFileTakesTheModeGivenAReplacedOneKeepsItsOwnButNeverOthersWrite) {
  const fs::path chemin = FDossier / "liste.xml";
  ASSERT_EQ(Remplacer(chemin, "un", 0640), 0u);
  EXPECT_EQ(Etat(chemin).st_mode & 07777, 0640u);
  chmod(chemin.c_str(), 0666);
  ASSERT_EQ(Remplacer(chemin, "deux", 0600), 0u);
  EXPECT_EQ(Contenu(chemin), "deux");
  EXPECT_EQ(Etat(chemin).st_mode & 07777, 0664u);
  EXPECT_EQ(std::distance(fs::directory_iterator(FDossier), fs::directory_iterator()), 1);
}

TEST_F(RemplacementFichier, NewFilesAreSharedOnlyInFoldersThatTheGroupWrites) {
  chmod(FDossier.c_str(), 0700);
  EXPECT_EQ(ModeNouveauFichier(DepuisUtf8((FDossier / "a.xcfg").string())), 0600u);
  chmod(FDossier.c_str(), 02770);
  EXPECT_EQ(ModeNouveauFichier(DepuisUtf8((FDossier / "a.xcfg").string())), 0660u);
}

// A member of the file's group who is not its owner rewrites it: the group and mode stay, the
// owner becomes the writer (only root may give a file away), and root keeps the owner.
TEST_F(RemplacementFichier, AnotherMemberOfTheGroupRewritesTheFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  constexpr gid_t kGroupe = 42420;
  constexpr uid_t kProprietaire = 42421;
  constexpr uid_t kEcrivain = 42422;
  constexpr gid_t kGroupePrincipalEcrivain = 42423;
  fs::permissions(RacineTests(), fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(FDossier.parent_path(), fs::perms::others_exec, fs::perm_options::add);
  // Not setgid: the writer's new file must be given the group explicitly.
  ASSERT_EQ(chown(FDossier.c_str(), 0, kGroupe), 0);
  ASSERT_EQ(chmod(FDossier.c_str(), 0770), 0);
  const fs::path chemin = FDossier / "ListeServeursAdministrables.xml";
  ASSERT_EQ(Remplacer(chemin, "avant", 0660), 0u);
  ASSERT_EQ(chown(chemin.c_str(), kProprietaire, kGroupe), 0);

  const pid_t enfant = fork();
  if (enfant == 0) {
    const gid_t groupes[] = {kGroupe};
    if (setgroups(1, groupes) != 0 || setgid(kGroupePrincipalEcrivain) != 0 ||
        setuid(kEcrivain) != 0)
      _exit(2);
    _exit(Remplacer(chemin, "par un autre", 0600) == 0 ? 0 : 1);
  }
  int etat = 0;
  waitpid(enfant, &etat, 0);
  ASSERT_TRUE(WIFEXITED(etat));
  ASSERT_EQ(WEXITSTATUS(etat), 0);
  EXPECT_EQ(Contenu(chemin), "par un autre");
  struct stat apres = Etat(chemin);
  EXPECT_EQ(apres.st_mode & 07777, 0660u);
  EXPECT_EQ(apres.st_gid, kGroupe);
  EXPECT_EQ(apres.st_uid, kEcrivain);

  ASSERT_EQ(Remplacer(chemin, "par root", 0600), 0u);
  apres = Etat(chemin);
  EXPECT_EQ(apres.st_uid, kEcrivain) << "root keeps the owner";
  EXPECT_EQ(apres.st_gid, kGroupe);
  EXPECT_EQ(apres.st_mode & 07777, 0660u);
}

}  // namespace
