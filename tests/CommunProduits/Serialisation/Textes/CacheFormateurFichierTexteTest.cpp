#include "CommunProduits/Serialisation/Textes/CacheFormateurFichierTexte.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

namespace fs = std::filesystem;

class CacheFormateurFichierTexte : public ::testing::Test {
 protected:
  void SetUp() override {
    FDossier = fs::temp_directory_path() / ("kz-cache-" + std::to_string(getpid()));
    fs::create_directories(FDossier);
  }
  void TearDown() override { fs::remove_all(FDossier); }
  String Chemin(const char* ANom) const { return DepuisUtf8((FDossier / ANom).string()); }
  std::string Contenu(const char* ANom) const {
    std::ifstream f((FDossier / ANom).string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path FDossier;
};

TEST_F(CacheFormateurFichierTexte, OneFileStaysOpenForOneNameAndLinesGoOnAtItsEnd) {
  std::ofstream((FDossier / "journal.txt").string()) << "avant\r\n";
  TCacheFormateurFichierTexte cache(u"ENTETE\r\n");
  IFormatter& premier = cache.GetFormateur(Chemin("journal.txt"));
  premier.EcrireChaine(u"un");
  IFormatter& second = cache.GetFormateur(Chemin("journal.txt"));
  EXPECT_EQ(&premier, &second);
  second.EcrireEntier32(2);
  uint32_t erreur = 0;
  EXPECT_FALSE(TFichier::Ouvrir(Chemin("journal.txt"), TypeOuvertureFichier::Ecriture,
                                TypePartageFichier::RefuserEcriture, erreur));
  EXPECT_EQ(Contenu("journal.txt"), "avant\r\nun\r\n2\r\n");
}

TEST_F(CacheFormateurFichierTexte, ANewFileGetsTheHeaderOnceAndANameDifferingInCaseReopens) {
  TCacheFormateurFichierTexte cache(u"ENTETE\r\n");
  cache.GetFormateur(Chemin("neuf.txt")).EcrireChaine(u"a");
  cache.GetFormateur(Chemin("NEUF.txt")).EcrireChaine(u"b");
  EXPECT_EQ(cache.NomFichier(), Chemin("NEUF.txt"));
  cache.GetFormateur(Chemin("neuf.txt")).EcrireChaine(u"c");
  EXPECT_EQ(Contenu("neuf.txt"), "ENTETE\r\na\r\nc\r\n");
  EXPECT_EQ(Contenu("NEUF.txt"), "ENTETE\r\nb\r\n");
}

TEST_F(CacheFormateurFichierTexte, AfterAFailedOpenTheNextRequestOpensAgain) {
  TCacheFormateurFichierTexte cache(u"");
  cache.GetFormateur(Chemin("a.txt")).EcrireChaine(u"1");
  EXPECT_THROW(cache.GetFormateur(Chemin("absent/b.txt")), EFCreateError);
  EXPECT_EQ(cache.NomFichier(), u"");
  cache.GetFormateur(Chemin("a.txt")).EcrireChaine(u"2");
  EXPECT_EQ(Contenu("a.txt"), "1\r\n2\r\n");
}

}  // namespace
