#include "CommunProduits/Plateforme/Fichiers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

class Fichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    FDossier = RacineTests() / ("fichiers-" + std::to_string(++FNumero));
    fs::create_directories(FDossier);
  }
  String Chemin(const char* ANom) const { return DepuisUtf8((FDossier / ANom).string()); }
  static std::string Contenu(const String& AChemin) {
    std::ifstream f(EnUtf8(AChemin), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path FDossier;
  static inline int FNumero = 0;
};

TEST_F(Fichiers, AWriterThatRefusesWritersExcludesAnotherWriterAndReadersShareTheFile) {
  const String chemin = Chemin("partage.txt");
  uint32_t erreur = 0;
  auto ecrivain = TFichier::Ouvrir(chemin, TypeOuvertureFichier::Creation,
                                   TypePartageFichier::RefuserEcriture, erreur);
  ASSERT_TRUE(ecrivain) << erreur;
  EXPECT_FALSE(TFichier::Ouvrir(chemin, TypeOuvertureFichier::Ecriture,
                                TypePartageFichier::RefuserEcriture, erreur));
  EXPECT_EQ(erreur, kErreurPartage);
  EXPECT_FALSE(TFichier::Ouvrir(chemin, TypeOuvertureFichier::Lecture,
                                TypePartageFichier::RefuserEcriture, erreur));
  ecrivain.reset();
  auto lecteur1 = TFichier::Ouvrir(chemin, TypeOuvertureFichier::Lecture,
                                   TypePartageFichier::RefuserEcriture, erreur);
  auto lecteur2 = TFichier::Ouvrir(chemin, TypeOuvertureFichier::Lecture,
                                   TypePartageFichier::RefuserEcriture, erreur);
  EXPECT_TRUE(lecteur1 && lecteur2);
  EXPECT_FALSE(TFichier::Ouvrir(chemin, TypeOuvertureFichier::Ecriture,
                                TypePartageFichier::RefuserEcriture, erreur));
}

TEST_F(Fichiers, ARefusedCreationDoesNotTruncateTheHeldFile) {
  const String chemin = Chemin("garde.txt");
  uint32_t erreur = 0;
  auto ecrivain = TFichier::Ouvrir(chemin, TypeOuvertureFichier::Creation,
                                   TypePartageFichier::RefuserEcriture, erreur);
  ASSERT_EQ(ecrivain->Ecrire("abc", 3), 3u);
  EXPECT_FALSE(TFichier::Ouvrir(chemin, TypeOuvertureFichier::Creation,
                                TypePartageFichier::RefuserEcriture, erreur));
  EXPECT_EQ(Contenu(chemin), "abc");
}

TEST_F(Fichiers, AnAppendingOpenCreatesTheFileAndWritesAtItsEndWhateverThePosition) {
  const String chemin = Chemin("ajout.log");
  uint32_t erreur = 0;
  for (const char* texte : {"abc", "de"}) {
    auto fichier = TFichier::Ouvrir(chemin, TypeOuvertureFichier::Ajout,
                                    TypePartageFichier::RefuserEcriture, erreur, 0640);
    ASSERT_TRUE(fichier) << erreur;
    fichier->SetPosition(0);
    EXPECT_EQ(fichier->Ecrire(texte, std::strlen(texte)), std::strlen(texte));
  }
  EXPECT_EQ(Contenu(chemin), "abcde");
  struct stat etat {};
  ASSERT_EQ(stat(EnUtf8(chemin).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0640u) << "the creation mode is kept";
}

TEST_F(Fichiers, AnAtomicWriteReplacesTheFileWholeWithItsModeAndLeavesNoTemporary) {
  const String chemin = Chemin("atomique.json");
  std::ofstream(EnUtf8(chemin)) << "ancien";
  const std::string nouveau = "nouveau contenu";
  ASSERT_EQ(EcrireFichierAtomique(
                chemin, std::span(reinterpret_cast<const uint8_t*>(nouveau.data()), nouveau.size()),
                0600),
            0u);
  EXPECT_EQ(Contenu(chemin), nouveau);
  struct stat etat;
  ASSERT_EQ(stat(EnUtf8(chemin).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(FDossier), fs::directory_iterator()), 1);
}

TEST_F(Fichiers, AFailedAtomicWriteKeepsTheOldFile) {
  const String chemin = Chemin("absent/fichier.txt");
  EXPECT_NE(EcrireFichierAtomique(chemin, {}, 0644), 0u);
  EXPECT_FALSE(FichierExiste(chemin));
}

TEST_F(Fichiers, MasksMatchEverythingOrAShellPatternIgnoringCase) {
  for (const char* nom : {"a.TXT", "b.txt", "c.log", "sansextension"})
    std::ofstream((FDossier / nom).string()) << "x";
  fs::create_directory(FDossier / "dossier.txt");
  const struct {
    const char16_t* Masque;
    std::vector<String> Noms;
  } cas[] = {
      {u"*.*", {u"a.TXT", u"b.txt", u"c.log", u"dossier.txt", u"sansextension"}},
      {u"*", {u"a.TXT", u"b.txt", u"c.log", u"dossier.txt", u"sansextension"}},
      {u"*.txt", {u"a.TXT", u"b.txt", u"dossier.txt"}},
      {u"?.LOG", {u"c.log"}},
  };
  for (const auto& c : cas) {
    std::vector<TEntreeDossier> entrees;
    ASSERT_EQ(ListerDossier(DepuisUtf8(FDossier.string()), c.Masque, entrees), 0u);
    std::vector<String> noms;
    for (const auto& e : entrees) noms.push_back(e.Nom);
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(noms, c.Noms) << EnUtf8(c.Masque);
  }
}

TEST_F(Fichiers, OnlyFilesOfATrustedOwnerWritableByTheirOwnerAloneAreTrusted) {
  const String chemin = Chemin("confiance.xml");
  std::ofstream(EnUtf8(chemin)) << "x";
  const std::string cheminUtf8 = EnUtf8(chemin);
  uint32_t erreur = 0;
  String raison;
  chmod(cheminUtf8.c_str(), 0644);
  EXPECT_TRUE(FichierDeConfiance(
      *TFichier::Ouvrir(chemin, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout, erreur),
      raison));
  chmod(cheminUtf8.c_str(), 0664);
  EXPECT_FALSE(FichierDeConfiance(
      *TFichier::Ouvrir(chemin, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout, erreur),
      raison));
  EXPECT_FALSE(raison.empty());
  if (geteuid() == 0) {
    chmod(cheminUtf8.c_str(), 0644);
    ASSERT_EQ(chown(cheminUtf8.c_str(), 54321, 54321), 0);
    EXPECT_FALSE(FichierDeConfiance(
        *TFichier::Ouvrir(chemin, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout, erreur),
        raison));
  }
}

TEST_F(Fichiers, AFolderFollowsTheSameTrustRuleAndALinkToOneIsRefused) {
  const fs::path dossier = FDossier / "magasin";
  fs::create_directory(dossier);
  String raison;
  fs::permissions(dossier, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_TRUE(DossierDeConfiance(DepuisUtf8(dossier.string()), raison));
  fs::permissions(dossier, fs::perms::group_write, fs::perm_options::add);
  EXPECT_FALSE(DossierDeConfiance(DepuisUtf8(dossier.string()), raison));
  EXPECT_EQ(raison, u"modifiable par d'autres que son propriétaire");
  fs::permissions(dossier, fs::perms::group_write, fs::perm_options::remove);
  fs::create_directory_symlink(dossier, FDossier / "lien");
  EXPECT_FALSE(DossierDeConfiance(Chemin("lien"), raison));
  EXPECT_FALSE(DossierDeConfiance(Chemin("absent"), raison));
}

TEST_F(Fichiers, DestructionOfAFileOrALinkItself) {
  std::ofstream(EnUtf8(Chemin("cible.txt"))) << "x";
  fs::create_symlink(FDossier / "cible.txt", FDossier / "lien.txt");
  EXPECT_EQ(DetruireFichier(Chemin("lien.txt")), 0u);
  EXPECT_TRUE(fs::exists(FDossier / "cible.txt"));
  EXPECT_EQ(DetruireFichier(Chemin("cible.txt")), 0u);
  EXPECT_EQ(DetruireFichier(Chemin("cible.txt")), CodesErreur::FichierIntrouvable);
}

TEST_F(Fichiers, ALinkIsRefusedWhenLinksAreNotFollowed) {
  const String cible = Chemin("cible.txt");
  std::ofstream(EnUtf8(cible)) << "x";
  fs::create_symlink(FDossier / "cible.txt", FDossier / "lien.txt");
  uint32_t erreur = 0;
  EXPECT_FALSE(TFichier::Ouvrir(Chemin("lien.txt"), TypeOuvertureFichier::Lecture,
                                TypePartageFichier::Tout, erreur, 0666, false));
  EXPECT_EQ(erreur, TFichier::kErreurLienRefuse);
}

TEST_F(Fichiers, SharedFoldersAreNeverWritableByOthers) {
  const String chemin = Chemin("a/b/c");
  ASSERT_EQ(CreerDossiersPartages(chemin), 0u);
  for (const char* sous : {"a", "a/b", "a/b/c"}) {
    struct stat etat;
    ASSERT_EQ(stat((FDossier / sous).c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0007, 0u) << sous;
  }
}

}  // namespace

TEST_F(Fichiers, ALockTakenWithoutWaitingIsSharedOrExclusiveAndChangesEitherWay) {
  const String chemin = DepuisUtf8((FDossier / "base.lock").string());
  uint32_t erreur = 0;
  auto premier = TVerrouFichier::EssayerPrendre(chemin, 0600, false, erreur);
  ASSERT_TRUE(premier);
  auto second = TVerrouFichier::EssayerPrendre(chemin, 0600, false, erreur);
  ASSERT_TRUE(second) << "two shared locks go together";
  EXPECT_FALSE(TVerrouFichier::EssayerPrendre(chemin, 0600, true, erreur));
  EXPECT_EQ(erreur, kErreurPartage);
  EXPECT_EQ(premier->Changer(true), kErreurPartage) << "the other shared lock stays";
  second.reset();
  EXPECT_EQ(premier->Changer(true), 0u);
  EXPECT_FALSE(TVerrouFichier::EssayerPrendre(chemin, 0600, false, erreur));
  EXPECT_EQ(erreur, kErreurPartage);
  EXPECT_EQ(premier->Changer(false), 0u);
  EXPECT_TRUE(TVerrouFichier::EssayerPrendre(chemin, 0600, false, erreur));
  struct stat etat {};
  ASSERT_EQ(stat(fs::path(EnUtf8(chemin)).c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
}
