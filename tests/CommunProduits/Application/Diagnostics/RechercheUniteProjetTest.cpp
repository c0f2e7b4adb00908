/*
 * Checks how a unit name is turned into source files of the project that contains a starting
 * folder. The fixture writes a small project to disk, and the search climbs from the build folder
 * to the project's root, then resolves the name and reads the includes there. Results come back in
 * a TSearchPathUses, which FichierConstructeur then uses to find the source file defining a
 * class's constructor. The last test runs the same search on the real source tree.
 */
#include "CommunProduits/Application/Diagnostics/RechercheUniteProjet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Modele/Objet.h"
#include "tests/Support/FichiersEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// A project whose program is built in app/build/bin, under a CMakeLists.txt of its own that
// declares no project, beside a folder outside it.
class RechercheUniteProjetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EcrireFichierEssai(FRacine / "CMakeLists.txt",
                       "cmake_minimum_required(VERSION 3.25)\nproject(Essai LANGUAGES CXX)\n");
    // Climbing from app/build/bin meets this CMakeLists.txt first. It has no project() line, so
    // the search must go on up to FRacine; stopping here would make module/Unite unreachable.
    EcrireFichierEssai(FRacine / "app/CMakeLists.txt", "add_executable(essai main.cpp)\n");
    fs::create_directories(FDepart);
    // One line for each rule: <vector> is a system header, absent/Rien.h does not exist and
    // ../hors/Secret.h exists but lies outside the project, so all three are dropped. The indented
    // "// Dessin" stands between includes and is kept, without its leading spaces.
    EcrireFichierEssai(FRacine / "module/Unite.h",
                       "#pragma once\n\n// What the unit does: not among its includes\n"
                       "#include <vector>\n#include \"module/Base.h\"\n  // Dessin\n"
                       "#include \"module/Dessin.h\"\n#include \"absent/Rien.h\"\n"
                       "#include \"../hors/Secret.h\"\n// after the includes\nclass TUnite {};\n");
    EcrireFichierEssai(FRacine / "module/Unite.cpp",
                       "#include \"module/Unite.h\"\n\n#include \"module/Base.h\"\n");
    EcrireFichierEssai(FRacine / "module/Base.h", "#pragma once\n");
    EcrireFichierEssai(FRacine / "module/Dessin.h", "#pragma once\n");
    EcrireFichierEssai(FRacine / "module/Dessin.cpp", "TDessin::TDessin() {}\n");
    EcrireFichierEssai(FRacine / "module/Seule.cpp", "#include \"module/Base.h\"\n");
    EcrireFichierEssai(RacineTests() / "hors/Secret.h", "#pragma once\n");
    EcrireFichierEssai(RacineTests() / "hors/Secret.cpp", "TSecret::TSecret() {}\n");
  }

  String Chemin(const std::string& ARelatif) const {
    return DepuisUtf8((FRacine / ARelatif).string());
  }

  // FDepart is built from FRacine, so FRacine must stay declared first: members are initialised in
  // declaration order.
  const fs::path FRacine = RacineTests() / "projet";
  const fs::path FDepart = FRacine / "app/build/bin";
};

TEST_F(RechercheUniteProjetTest, UnitFoundWithItsIncludesAndCommentGroups) {
  TSearchPathUses recherche;
  ASSERT_TRUE(
      RechercherUniteDepuis(DepuisUtf8(FDepart.string()), u"module/Unite", recherche, true));
  EXPECT_EQ(recherche.ErrorNotFound, u"");
  EXPECT_EQ(recherche.DossierProjet, DepuisUtf8(FRacine.string()));
  EXPECT_EQ(recherche.FilePath, Chemin("module/Unite.h"));
  // The system's and missing files left out, the comment before the includes and after them too.
  EXPECT_EQ(recherche.UsesInterfaces, (std::vector<String>{Chemin("module/Base.h"), u"// Dessin",
                                                           Chemin("module/Dessin.h")}));
  EXPECT_EQ(recherche.UsesImplementation,
            (std::vector<String>{Chemin("module/Unite.h"), Chemin("module/Base.h")}));

  // The same result object is used again with the includes not asked for, so the lists filled by
  // the first call must be emptied.
  ASSERT_TRUE(
      RechercherUniteDepuis(DepuisUtf8(FDepart.string()), u"module/Unite", recherche, false));
  EXPECT_TRUE(recherche.UsesInterfaces.empty());
  EXPECT_TRUE(recherche.UsesImplementation.empty());

  // Without a header, FilePath falls back to the .cpp, and its includes go to the implementation
  // list.
  ASSERT_TRUE(
      RechercherUniteDepuis(DepuisUtf8(FDepart.string()), u"module/Seule", recherche, true));
  EXPECT_EQ(recherche.FilePath, Chemin("module/Seule.cpp"));
  EXPECT_TRUE(recherche.UsesInterfaces.empty());
  EXPECT_EQ(recherche.UsesImplementation, std::vector<String>{Chemin("module/Base.h")});
}

// Names from a class never reach a file outside the project, though it exists.
TEST_F(RechercheUniteProjetTest, UnitsOutsideTheProjectAreNotFound) {
  // The absolute path names a unit that does exist in the project, yet it is refused, since names
  // are taken relative to the root.
  const String absolu = Chemin("module/Unite");
  for (const StringView unite :
       {StringView(u"module/Absente"), StringView(u"../hors/Secret"),
        StringView(u"module/../../hors/Secret"), StringView(absolu), StringView(u"")}) {
    TSearchPathUses recherche;
    // A value left from an earlier search must not survive a failed one, or a caller could open
    // the wrong file.
    recherche.FilePath = u"ancien";
    EXPECT_FALSE(RechercherUniteDepuis(DepuisUtf8(FDepart.string()), unite, recherche, true));
    EXPECT_EQ(recherche.ErrorNotFound,
              u"Cette unité n'est pas référencée dans le dpr de cet exécutable");
    EXPECT_EQ(recherche.FilePath, u"");
    EXPECT_TRUE(recherche.UsesInterfaces.empty());
  }
}

TEST_F(RechercheUniteProjetTest, ConstructorFoundInTheCppBesideAnIncludedHeader) {
  TSearchPathUses recherche;
  ASSERT_TRUE(
      RechercherUniteDepuis(DepuisUtf8(FDepart.string()), u"module/Unite", recherche, true));
  // Dessin.h holds no constructor. The search goes from the included header to the .cpp of the
  // same name beside it, which contains TDessin::TDessin.
  EXPECT_EQ(FichierConstructeur(recherche, u"TDessin"), Chemin("module/Dessin.cpp"));
  EXPECT_EQ(FichierConstructeur(recherche, u"TAbsente"), u"");
  // An include leaving the project is never read.
  recherche.UsesInterfaces.push_back(DepuisUtf8((RacineTests() / "hors/Secret.h").string()));
  // hors/Secret.cpp does contain TSecret::TSecret, so the empty result comes from where the file
  // lies, not from missing text.
  EXPECT_EQ(FichierConstructeur(recherche, u"TSecret"), u"");
}

TEST_F(RechercheUniteProjetTest, NoProjectAboveTheStart) {
  fs::create_directories(RacineTests() / "hors/bin");
  TSearchPathUses recherche;
  // SetUp has created hors/Secret.h, so the failure is due to the missing project, and the message
  // differs from the one for an unknown unit.
  EXPECT_FALSE(RechercherUniteDepuis(DepuisUtf8((RacineTests() / "hors/bin").string()),
                                     u"hors/Secret", recherche, true));
  EXPECT_EQ(recherche.ErrorNotFound, u"Le dpr n'est pas à l'endroit attendu");
}

// The test program is built under the source tree: a class's unit names its header there.
TEST(RechercheUniteProjet, ClassUnitFoundAboveTheExecutable) {
  TSearchPathUses recherche;
  ASSERT_TRUE(RechercherUniteDansProjet(TObject::Classe().Unite(), recherche, true))
      << EnUtf8(recherche.ErrorNotFound);
  // The unit of a class is its header's path from the project root, without the extension.
  EXPECT_EQ(recherche.FilePath, recherche.DossierProjet + u"/CommunProduits/Objets/Modele/Objet.h");
  EXPECT_FALSE(recherche.UsesInterfaces.empty());
}

}  // namespace
