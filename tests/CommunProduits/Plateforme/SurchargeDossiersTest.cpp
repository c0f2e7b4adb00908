#include "CommunProduits/Plateforme/SurchargeDossiers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "tests/Support/RacineTests.h"

namespace {

class SurchargeDossiers : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKLM)));
  }
  void TearDown() override { SetUp(); }
};

TEST_F(SurchargeDossiers, WithoutOverrideTheInternalFolderIsUnderTheMachineDataFolder) {
  EXPECT_EQ(DossierInterneApplication(u"/usr/lib/vevezoqov/VevezoQov.bin"),
            DepuisUtf8(RacineTests().string()) +
                u"/var/lib/vevezoqov/Morvane/_Interne/Applications/#usr#lib#vevezoqov#VevezoQov/");
  EXPECT_EQ(DossierInterneApplication(u"/opt/a.b/prog"),
            DepuisUtf8(RacineTests().string()) +
                u"/var/lib/vevezoqov/Morvane/_Interne/Applications/#opt#a.b#prog/");
}

TEST_F(SurchargeDossiers, AValueNamedAfterTheExecutableWinsOverTheCommonOne) {
  const String executable = CheminExecutable();
  const String nom = executable.substr(executable.rfind(u'/') + 1);
  ASSERT_EQ(TMagasinCles::EcrireValeur(TypeRucheCles::HKLM, kCleSurchargeRepertoires,
                                       kSurchargeDonneesCommunes, TValeurCles::Chaine(u"/commun")),
            0u);
  EXPECT_EQ(DossierInterneApplication(u"/a/b"), u"/commun/Morvane/_Interne/Applications/#a#b/");
  ASSERT_EQ(TMagasinCles::EcrireValeur(TypeRucheCles::HKLM, kCleSurchargeRepertoires, nom,
                                       TValeurCles::Chaine(u"/propre/")),
            0u);
  EXPECT_EQ(DossierInterneApplication(u"/a/b"), u"/propre/Morvane/_Interne/Applications/#a#b/");
  String commun;
  String documents;
  LireSurchargesRepertoires(commun, documents);
  EXPECT_EQ(commun, u"/propre/");
  EXPECT_EQ(documents, u"");
}

}  // namespace
