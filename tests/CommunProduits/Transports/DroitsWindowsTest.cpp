#include "CommunProduits/Transports/DroitsWindows.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "CommunProduits/Transports/Memoire.h"
#include "tests/Support/Support.h"

TEST(CreerDroitsWindows, WellFormedTextsAreAcceptedAndKept) {
  for (const char16_t* sddl : {
           u"",
           u"D:NO_ACCESS_CONTROL",
           u"D:(D;;GA;;;NU)(A;;GA;;;WD)",
           u"O:BAG:SYD:PAI(A;OICI;FA;;;BA)(A;OICIIO;GA;;;CO)",
           u"D:(A;;0x1f01ff;;;S-1-5-32-545)(A;;1179817;;;S-1-1-0)",
           u"O:S-1-5-21-1-2-3-500D:(OA;;RP;bf967aba-0de6-11d0-a285-00aa003049e2;;AU)",
           u"S:(ML;;NW;;;LW)",
           u"D:(XA;;FX;;;S-1-1-0;(@User.Title == \"PM\"))",
       }) {
    IPtr<IDroitsWindows> droits = CreerDroitsWindows(sddl, true);
    ASSERT_NE(droits, nullptr) << EnUtf8(sddl);
    EXPECT_EQ(droits->GetSddl(), sddl);
    EXPECT_TRUE(droits->GetHeriterHandles());
  }
}

TEST(CreerDroitsWindows, MalformedTextsRaiseTheDescriptorMessageWith87) {
  for (const char16_t* sddl : {
           u"D:(X;;",
           u"D:(X;;GA;;;WD)",
           u"D:(A;;GA;;;XX)",
           u"D:(A;;GA;;WD)",
           u"D:(A;;QQ;;;WD)",
           u"D:(A;;;;;WD)",
           u"D:(A;ZZ;GA;;;WD)",
           u"D:(A;;GA;not-a-guid;;WD)",
           u"D:(A;;GA;;;S-1)",
           u"D:(A;;GA;;;S-2-5-32)",
           u"D:(A;;0x1FFFFFFFF;;;WD)",
           u"D:NO_ACCESS",
           u"X:BA",
           u"O:BAO:BA",
           u"D:(A;;GA;;;WD",
           u"O:",
           u" D:(A;;GA;;;WD)",
       }) {
    SCOPED_TRACE(EnUtf8(sddl));
    EXPECT_RAISES_MESSAGE(
        CreerDroitsWindows(sddl, false), Exception,
        u"Le descripteur de sécurité n'a pas pu être créé [0x00000057] : Invalid argument");
  }
}

namespace {

class AccesGroupe : public testing::Test {
 protected:
  void SetUp() override {
    FGroupe = GroupeAdministrateurs();
    DefinirGroupeAdministrateurs(DepuisUtf8(getgrgid(getegid())->gr_name));
    FDossier = std::filesystem::temp_directory_path() / ("kz-acces-" + std::to_string(getpid()));
    std::filesystem::create_directory(FDossier);
    chmod(FDossier.c_str(), 0700);
  }
  void TearDown() override {
    std::filesystem::remove_all(FDossier);
    DefinirGroupeAdministrateurs(FGroupe);
  }

  struct stat Etat(const std::filesystem::path& AChemin) {
    struct stat etat {};
    stat(AChemin.c_str(), &etat);
    return etat;
  }

  String FGroupe;
  std::filesystem::path FDossier;
};

}  // namespace

TEST_F(AccesGroupe, FolderGetsTheGroupWithReadWriteSearchAndSetgid) {
  ASSERT_EQ(AccorderControleTotalUtilisateurs(DepuisUtf8(FDossier.native()), false), 0u);
  const struct stat etat = Etat(FDossier);
  EXPECT_EQ(etat.st_gid, getegid());
  EXPECT_EQ(etat.st_mode & 07777, 02770u);
}

TEST_F(AccesGroupe, FolderAlreadySoIsLeftUnchangedUnlessForced) {
  ASSERT_EQ(AccorderControleTotalUtilisateurs(DepuisUtf8(FDossier.native()), false), 0u);
  // Others' bits are the owner's business: neither added nor removed.
  chmod(FDossier.c_str(), 02775);
  const struct stat avant = Etat(FDossier);
  ASSERT_EQ(AccorderControleTotalUtilisateurs(DepuisUtf8(FDossier.native()), false), 0u);
  const struct stat apres = Etat(FDossier);
  EXPECT_EQ(apres.st_ctim.tv_sec, avant.st_ctim.tv_sec);
  EXPECT_EQ(apres.st_ctim.tv_nsec, avant.st_ctim.tv_nsec);
  ASSERT_EQ(AccorderControleTotalUtilisateurs(DepuisUtf8(FDossier.native()), true), 0u);
  EXPECT_EQ(Etat(FDossier).st_mode & 07777, 02775u);
}

TEST_F(AccesGroupe, FileGetsGroupReadWriteAndNothingForOthers) {
  const auto fichier = FDossier / "f";
  std::ofstream(fichier) << "x";
  chmod(fichier.c_str(), 0600);
  ASSERT_EQ(AccorderControleTotalUtilisateurs(DepuisUtf8(fichier.native()), false), 0u);
  EXPECT_EQ(Etat(fichier).st_mode & 07777, 0660u);
}

TEST_F(AccesGroupe, FailuresComeBackAsCodes) {
  EXPECT_EQ(AccorderControleTotalUtilisateurs(DepuisUtf8((FDossier / "absent").native()), false),
            2u);
  DefinirGroupeAdministrateurs(u"kz-groupe-absent");
  EXPECT_EQ(AccorderControleTotalUtilisateurs(DepuisUtf8(FDossier.native()), false), 1332u);
}

TEST(EstMembreAdministrateurs, IsTheEffectiveRoot) {
  EXPECT_EQ(EstMembreAdministrateurs(), geteuid() == 0);
}

TEST(TMemory, ProcessMemoryCountsThePrivatePages) {
  const uint64_t avant = TMemory::ProcessMemory();
  EXPECT_GT(avant, 0u);
  std::vector<char> bloc(64 << 20, 1);
  EXPECT_GT(TMemory::ProcessMemory(), avant + (32 << 20)) << bloc[12345];
}
