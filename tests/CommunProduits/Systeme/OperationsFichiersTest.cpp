#include "CommunProduits/Systeme/OperationsFichiers.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

class OperationsFichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    FDossier = RacineTests() / ("ops-" + std::to_string(++FNumero));
    fs::create_directories(FDossier);
  }
  String Chemin(const fs::path& ASous = {}) const {
    return DepuisUtf8((ASous.empty() ? FDossier : FDossier / ASous).string());
  }
  fs::path FDossier;
  static inline int FNumero = 0;
};

TEST_F(OperationsFichiers, EmptyingRemovesReadOnlyEntriesAndSpecialOnesWithoutFollowingLinks) {
  const fs::path dehors = RacineTests() / ("dehors-" + std::to_string(FNumero));
  fs::create_directories(dehors);
  std::ofstream((dehors / "precieux.txt").string()) << "x";
  const fs::path cible = FDossier / "cible";
  fs::create_directories(cible / "sous");
  std::ofstream((cible / "lecture-seule.txt").string()) << "x";
  chmod((cible / "lecture-seule.txt").c_str(), 0444);
  std::ofstream((cible / "sous" / "f.txt").string()) << "x";
  chmod((cible / "sous").c_str(), 0555);
  fs::create_directory_symlink(dehors, cible / "lien");
  ASSERT_EQ(mkfifo((cible / "fifo").c_str(), 0600), 0);
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::strncpy(adresse.sun_path, (cible / "s.sock").c_str(), sizeof adresse.sun_path - 1);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  close(s);
  EXPECT_TRUE(ViderDossier(Chemin("cible"), u"*.*"));
  EXPECT_TRUE(fs::is_empty(cible));
  EXPECT_TRUE(fs::exists(dehors / "precieux.txt"));
  EXPECT_TRUE(SupprimerDossier(Chemin("cible"), false));
}

TEST_F(OperationsFichiers, AMaskSelectsTheEntriesToRemove) {
  for (const char* nom : {"a.log", "b.LOG", "c.txt"})
    std::ofstream((FDossier / nom).string()) << "x";
  EXPECT_TRUE(ViderDossier(Chemin(), u"*.log"));
  EXPECT_TRUE(fs::exists(FDossier / "c.txt"));
  EXPECT_FALSE(fs::exists(FDossier / "a.log"));
  EXPECT_FALSE(fs::exists(FDossier / "b.LOG"));
}

TEST_F(OperationsFichiers, RemovingANonEmptyFolderWithoutRecursionFails) {
  std::ofstream((FDossier / "f.txt").string()) << "x";
  EXPECT_FALSE(SupprimerDossier(Chemin(), false));
  EXPECT_TRUE(SupprimerDossier(Chemin(), true));
  EXPECT_FALSE(fs::exists(FDossier));
}

TEST_F(OperationsFichiers, FolderChecksAndOpening) {
  EXPECT_FALSE(CreerDossierEtVerifier(u""));
  EXPECT_TRUE(CreerDossierEtVerifier(Chemin("x/y/z")));
  EXPECT_TRUE(fs::is_directory(FDossier / "x/y/z"));
  EXPECT_TRUE(DossierAccessibleEnEcriture(Chemin()));
  EXPECT_FALSE(DossierAccessibleEnEcriture(Chemin("absent")));
  EXPECT_EQ(std::distance(fs::directory_iterator(FDossier), fs::directory_iterator()), 1);
  String message;
  EXPECT_FALSE(EssayerOuvrirEnEcriture(Chemin("absent.txt"), message));
  EXPECT_EQ(message.rfind(u"Impossible d'ouvrir le fichier \"", 0), 0u);
  std::ofstream((FDossier / "f.txt").string()) << "x";
  EXPECT_TRUE(EssayerOuvrirEnEcriture(Chemin("f.txt"), message));
}

TEST_F(OperationsFichiers, SmallPathHelpers) {
  EXPECT_EQ(CheminCompletSiNomSeul(u"a/b.txt"), u"a/b.txt");
  EXPECT_EQ(CheminCompletSiNomSeul(u"b.txt"), DepuisUtf8((fs::current_path() / "b.txt").string()));
  EXPECT_FALSE(TFabriqueurAdresseCollection::SplitAdresse(u""));
  EXPECT_EQ(*TFabriqueurAdresseCollection::SplitAdresse(u"a..b"),
            (std::vector<String>{u"a", u"", u"b"}));
}

}  // namespace
