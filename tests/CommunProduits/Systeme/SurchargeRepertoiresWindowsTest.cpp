#include "CommunProduits/Systeme/SurchargeRepertoiresWindows.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CommunProduits/Plateforme/MagasinCles.h"
#include "tests/Support/RacineTests.h"

namespace {

TEST(SurchargeRepertoiresWindows, APresentNameIsNotReplacedAndTheOverridesAreStored) {
  std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKLM)));
  auto surcharges = CreerReference<TSurchargeRepertoireWindows>();
  const IPtr<ISurchargeRepertoiresWindows> garde(surcharges);
  EXPECT_TRUE(surcharges->AjouterSurcharge(u"CSIDL_COMMON_APPDATA", u"/donnees"));
  EXPECT_FALSE(surcharges->AjouterSurcharge(u"CSIDL_COMMON_APPDATA", u"/autre"));
  EXPECT_TRUE(surcharges->AjouterSurcharge(u"CSIDL_MYDOCUMENTS", u"/documents"));
  EXPECT_EQ(surcharges->GetSurcharge(u"CSIDL_COMMON_APPDATA"), u"/donnees");
  EXPECT_THROW(surcharges->GetSurcharge(u"absente"), EListError);
  EXPECT_EQ(surcharges->GetNomsSurcharges().size(), 2u);
  EnregistrerSurchargesRepertoires(*surcharges);
  String donnees;
  String documents;
  LireSurchargesRepertoires(donnees, documents);
  EXPECT_EQ(donnees, u"/donnees");
  EXPECT_EQ(documents, u"/documents");
  EXPECT_EQ(DossierInterneApplication(u"/a/b"), u"/donnees/Morvane/_Interne/Applications/#a#b/");
  std::filesystem::remove(EnUtf8(TMagasinCles::CheminRuche(TypeRucheCles::HKLM)));
}

}  // namespace
