/*
 * Checks the folder paths computed for an application from its kind, version, country, execution
 * context and command line. Expected paths are spelled out in full under the tests' root, and some
 * tests then look at the disk for what was created and with which permissions. Dossiers builds the
 * object under test, while Arguments replaces the command line shared by the whole process. The
 * order of the two calls is free, since the line is read when a path is asked for.
 */
#include "CommunProduits/Application/DossierSpecial.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "tests/Support/RacineTests.h"

namespace {

using B = TypeBaseDossierSpecial;
using N = TypeNiveauDossierSpecial;

String Donnees() { return DepuisUtf8(RacineTests().string()) + u"/var/lib/vevezoqov/"; }

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. stat
// follows links, so a link would give its target's mode.
uint32_t Mode(const String& AChemin) {
  struct stat etat {};
  EXPECT_EQ(stat(EnUtf8(AChemin).c_str(), &etat), 0) << EnUtf8(AChemin);
  return etat.st_mode & 07777;
}

class DossierSpecial : public ::testing::Test {
 protected:
  void SetUp() override { Arguments({}); }
  // The command line outlives the test, so an -instance left there would add a folder to the paths
  // of the next one.
  void TearDown() override { Arguments({}); }
  static void Arguments(std::vector<String> AArguments) {
    // The program's path takes the first place, as in argv, so tests give just the switches.
    AArguments.insert(AArguments.begin(), CheminExecutable());
    TLigneDeCommande::DefinirArguments(std::move(AArguments));
  }
  static IPtr<IDossierSpecial> Dossiers(TypeGenreApplicationVesk AGenre,
                                        TypeVersion AVersion = {2026, 2, 6},
                                        const IPtr<IContexteExecution>& AContexte = {}) {
    auto information = CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        TypeProduitMorvane::PKW_QOV, AGenre, AVersion, TypePlateforme::win64,
        TypePaysDistribution::FRANCE);
    return CreerReference<IDossierSpecial, TDossierSpecial>(information, AContexte);
  }
};

TEST_F(DossierSpecial, ApplicationFoldersOfTheConsoleAndOfAnInstanceOfTheRelay) {
  const String console =
      Dossiers(TypeGenreApplicationVesk::GAI_AdminVevezo)->GetDossierApplication();
  EXPECT_EQ(console, Donnees() + u"Morvane/QOV/ADMINVEVEZO/VERSION 2026-0/FR/");
  EXPECT_TRUE(DossierExiste(console));
  // 0702 keeps the owner's three bits and the write bit of others; the group's rights and the
  // reading rights of others are left free.
  EXPECT_EQ(Mode(console) & 0702, 0700u) << "the owner's, never world-writable";

  Arguments({u"-instance", u"B2"});
  EXPECT_EQ(Dossiers(TypeGenreApplicationVesk::GAI_Vevezo)->GetDossierApplication(),
            Donnees() + u"Morvane/QOV/VEVEZO/VERSION 2026-0/FR/B2/");
  // The slashes become %2F, so the whole value is one folder name, "..%2F..%2Fx", and cannot climb
  // out of FR.
  Arguments({u"-instance", u"../../x"});
  EXPECT_EQ(Dossiers(TypeGenreApplicationVesk::GAI_Vevezo)->GetDossierApplication(),
            Donnees() + u"Morvane/QOV/VEVEZO/VERSION 2026-0/FR/..%2F..%2Fx/");
  Arguments({u"-instance"});
  EXPECT_EQ(Dossiers(TypeGenreApplicationVesk::GAI_Vevezo)->GetDossierApplication(),
            Donnees() + u"Morvane/QOV/VEVEZO/VERSION 2026-0/FR/")
      << "the switch without a value adds nothing";
}

TEST_F(DossierSpecial, LevelsOptionsAndSubFolders) {
  IPtr<IDossierSpecial> dossiers = Dossiers(TypeGenreApplicationVesk::GAI_Vevezo, {12, 0});
  EXPECT_EQ(dossiers->CheminDossier(B::bdsDonneesCommunes, N::NDS_AppliVersionnee, 0, u""),
            Donnees() + u"Morvane/QOV/VEVEZO/VERSION 12-0 (2006)/");
  // The company level skips product, application and version; odsPays adds the country, and the
  // sub-folder comes last.
  EXPECT_EQ(dossiers->CheminDossier(B::bdsDonneesCommunes, N::NDS_Societe, odsPays, u"Journaux"),
            Donnees() + u"Morvane/FR/Journaux/");
  EXPECT_EQ(dossiers->CheminDossier(B::bdsDonneesCommunes, N::NDS_Produit, 0, u""),
            Donnees() + u"Morvane/QOV/");
  // The given name takes the place of the application's own, and the level shared by versions has
  // a fixed folder instead of a number.
  EXPECT_EQ(dossiers->CheminDossierNomme(u"AUTRE", B::bdsDonneesCommunes, N::NDS_ApplicationCommun,
                                         0, u""),
            Donnees() + u"Morvane/QOV/AUTRE/TOUTES VERSIONS/");
  EXPECT_EQ(dossiers->CheminDossier(B::bdsDocuments, N::NDS_Societe, 0, u""),
            DepuisUtf8(RacineTests().string()) + u"/home/Documents/Morvane/");
  EXPECT_EQ(dossiers->CheminDossier(B::bdsDonneesCommunes, N::NDS_Societe, odsPays, u"/ailleurs/x"),
            u"/ailleurs/x/")
      << "an absolute sub-folder replaces the computed path";
  // Set after dossiers was created and still taken into account. The instance is added even after
  // an absolute sub-folder.
  Arguments({u"-instance", u"B2"});
  EXPECT_EQ(dossiers->CheminDossier(B::bdsDonneesCommunes, N::NDS_Societe, odsPays, u"/ailleurs/x"),
            u"/ailleurs/x/B2/");
}

// The kind picks the parent folder: 0 Serveurs, 1 Plannings, 2 Installations; 3 has none and stops
// at the version, without the country. Names are encoded into a single folder: P/1 gives P%2F1,
// and "..", which has no slash to encode, gives %2E%2E.
TEST_F(DossierSpecial, ContextFoldersCreateOnlyTheVersionFolder) {
  const String version = Donnees() + u"Morvane/QOV/ADMINVEVEZO/VERSION 2026-0/";
  const struct {
    uint8_t Genre;
    const char16_t* Nom;
    String Attendu;
  } cas[] = {
      {0, u"S1", version + u"FR/Serveurs/S1/"},
      {1, u"P/1", version + u"FR/Plannings/P%2F1/"},
      {2, u"..", version + u"FR/Installations/%2E%2E/"},
      {3, u"X", version},
  };
  for (const auto& c : cas) {
    auto contexte = CreerReference<IContexteExecution, TContexteExecution>(c.Genre, c.Nom);
    IPtr<IDossierSpecial> dossiers =
        Dossiers(TypeGenreApplicationVesk::GAI_AdminVevezo, {2026, 2, 6}, contexte);
    EXPECT_EQ(dossiers->GetDossierApplication(), c.Attendu);
    // The context's own folder is computed but not created; for kind 3 the path is the version
    // folder itself, which exists.
    EXPECT_EQ(DossierExiste(c.Attendu), c.Genre == 3) << EnUtf8(c.Attendu);
  }
  EXPECT_TRUE(DossierExiste(version + u"FR/"));
}

TEST_F(DossierSpecial, TemporaryFoldersArePrivateAndALinkIsNotFollowed) {
  IPtr<IDossierSpecial> dossiers = Dossiers(TypeGenreApplicationVesk::GAI_Vevezo);
  const String prive = dossiers->CheminDossier(B::bdsTemporaire, N::NDS_Produit, odsCreer, u"");
  EXPECT_EQ(prive, DepuisUtf8(RacineTests().string()) + u"/home/tmp/Morvane/QOV/");
  EXPECT_EQ(Mode(prive), 0700u);

  const std::filesystem::path cible = RacineTests() / "cible";
  std::filesystem::create_directories(cible);
  // The link sits inside the private folder and points to cible. Creating lien/dedans through it
  // would make a folder in cible, so its absence there shows that creation stopped at the link.
  std::filesystem::create_directory_symlink(cible, EnUtf8(prive) + "lien");
  dossiers->CheminDossier(B::bdsTemporaire, N::NDS_Produit, odsCreer, u"lien/dedans");
  EXPECT_FALSE(std::filesystem::exists(cible / "dedans"));
}

TEST_F(DossierSpecial, SetFolderCreatesIt) {
  IPtr<IDossierSpecial> dossiers = Dossiers(TypeGenreApplicationVesk::GAI_Vevezo);
  // Given without a final slash, which the getter adds.
  const String choisi = Donnees() + u"choisi";
  EXPECT_TRUE(dossiers->SetDossierApplication(choisi));
  EXPECT_EQ(dossiers->GetDossierApplication(), choisi + u"/");
  EXPECT_TRUE(DossierExiste(choisi));
}

}  // namespace
