#include "CommunProduits/Plateforme/EntreesSystemeFichiers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

TEST(PointsMontageDisques, RootFirstThenBlockDevicesInOrderEachEndingWithASlashOnce) {
  const char* table =
      "/dev/sda2 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /srv/donnees\\040partagees xfs rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sda1 /boot/ vfat rw 0 0\n"
      "/dev/sdb1 /srv/donnees\\040partagees xfs rw 0 0\n"
      "incomplete\n";
  EXPECT_EQ(PointsMontageDisques(table),
            (std::vector<String>{u"/", u"/srv/donnees partagees/", u"/boot/"}));
  EXPECT_EQ(PointsMontageDisques("").front(), u"/");
  EXPECT_EQ(PointsMontageDisques().front(), u"/");
}

class EntreesSystemeFichiers : public ::testing::Test {
 protected:
  EntreesSystemeFichiers() {
    fs::remove_all(FDossier);
    fs::create_directories(FDossier / "a" / "dedans");
    fs::create_directories(FDossier / "b");
  }
  ~EntreesSystemeFichiers() override { fs::remove_all(FDossier); }
  String Chemin(const char* ARelatif) { return DepuisUtf8((FDossier / ARelatif).string()); }

  const fs::path FDossier = RacineTests() / "entrees";
};

TEST_F(EntreesSystemeFichiers, RenamingNeverReplacesAnExistingEntry) {
  EXPECT_EQ(RenommerSansRemplacer(Chemin("a"), Chemin("b")), CodeErreurDepuisErrno(EEXIST));
  EXPECT_TRUE(fs::exists(FDossier / "a" / "dedans"));
  EXPECT_EQ(RenommerSansRemplacer(Chemin("a"), Chemin("c")), 0u);
  EXPECT_TRUE(fs::exists(FDossier / "c" / "dedans"));
}

TEST_F(EntreesSystemeFichiers, TheProbeFileIsRemovedAndNeverGoesThroughALinkOrOverAFile) {
  EXPECT_EQ(EssayerCreerFichier(Chemin("b/sonde")), 0u);
  EXPECT_TRUE(fs::is_empty(FDossier / "b"));
  std::ofstream(FDossier / "b" / "pris");
  EXPECT_NE(EssayerCreerFichier(Chemin("b/pris")), 0u);
  EXPECT_TRUE(fs::exists(FDossier / "b" / "pris"));
  fs::create_symlink(FDossier / "b" / "cible", FDossier / "b" / "lien");
  EXPECT_NE(EssayerCreerFichier(Chemin("b/lien")), 0u);
  EXPECT_FALSE(fs::exists(FDossier / "b" / "cible"));
}

TEST_F(EntreesSystemeFichiers, TheStatusOfALinkIsItsOwnUnlessFollowed) {
  std::ofstream(FDossier / "b" / "f") << "1234";
  fs::permissions(FDossier / "b" / "f", fs::perms::owner_read);
  fs::create_symlink(FDossier / "b" / "f", FDossier / "b" / "lien");
  TStatutEntree statut;
  ASSERT_EQ(LireStatutEntree(Chemin("b/lien"), false, statut), 0u);
  EXPECT_TRUE(statut.EstLien);
  EXPECT_FALSE(statut.SansEcriture);
  ASSERT_EQ(LireStatutEntree(Chemin("b/lien"), true, statut), 0u);
  EXPECT_FALSE(statut.EstLien);
  EXPECT_TRUE(statut.SansEcriture);
  EXPECT_EQ(statut.Taille, 4);
  ASSERT_EQ(LireStatutEntree(Chemin("a"), false, statut), 0u);
  EXPECT_TRUE(statut.EstDossier);
  EXPECT_EQ(statut.Taille, 0);
  EXPECT_EQ(LireStatutEntree(Chemin("absent"), false, statut), CodesErreur::FichierIntrouvable);
}

}  // namespace
