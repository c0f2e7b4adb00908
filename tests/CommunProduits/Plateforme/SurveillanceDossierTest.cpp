#include "CommunProduits/Plateforme/SurveillanceDossier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/Support/HorlogeAttentesInstantanees.h"
#include "tests/Support/RacineTests.h"

namespace {

TEST(SurveillanceDossier, AttenteLimiteeArretEtNotification) {
  const std::filesystem::path dossier = RacineTests() / "surveillance";
  std::filesystem::create_directories(dossier);
  TSurveillanceDossier surveillance;
  ASSERT_EQ(surveillance.CodeErreurCreation(), 0u);
  StringView appel;
  ASSERT_EQ(
      surveillance.Surveiller(DepuisUtf8(dossier.string()),
                              FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME, appel),
      0u);
  uint32_t erreur = 0;
  EXPECT_EQ(surveillance.Attendre(0, erreur, appel), TypeReveilSurveillance::Delai);
  EXPECT_EQ(surveillance.Attendre(5, erreur, appel), TypeReveilSurveillance::Delai);

  // Two stops before the wait make one wake-up.
  surveillance.Arreter();
  surveillance.Arreter();
  EXPECT_EQ(surveillance.Attendre(60000, erreur, appel), TypeReveilSurveillance::Arret);
  EXPECT_EQ(surveillance.Attendre(0, erreur, appel), TypeReveilSurveillance::Delai);

  std::ofstream(dossier / "fichier") << "x";
  EXPECT_EQ(surveillance.Attendre(60000, erreur, appel), TypeReveilSurveillance::Notification);
  surveillance.FermerSurveillance();
}

// On a clock that lets descriptor waits pass at once, the limited wait ends at once: by a
// time-out that moved the tick, or by what is ready without moving it.
TEST(SurveillanceDossier, AttenteLimiteeSurHorlogeAuxAttentesInstantanees) {
  const std::filesystem::path dossier = RacineTests() / "surveillance-manuelle";
  std::filesystem::create_directories(dossier);
  THorlogeManuelle manuelle(1000000, 0);
  THorlogeAttentesInstantanees horloge(manuelle);
  TSubstitutionHorloge substitution(horloge);
  TSurveillanceDossier surveillance;
  StringView appel;
  ASSERT_EQ(surveillance.Surveiller(DepuisUtf8(dossier.string()), FILE_NOTIFY_CHANGE_FILE_NAME,
                                    appel),
            0u);
  uint32_t erreur = 0;
  EXPECT_EQ(surveillance.Attendre(10000, erreur, appel), TypeReveilSurveillance::Delai);
  EXPECT_GE(horloge.Tick(), 1010000);
  EXPECT_LE(horloge.Tick(), 1010001);
  EXPECT_EQ(horloge.Attentes(), std::vector<int64_t>{10000});

  surveillance.Arreter();
  EXPECT_EQ(surveillance.Attendre(10000, erreur, appel), TypeReveilSurveillance::Arret);
  std::ofstream(dossier / "fichier") << "x";
  EXPECT_EQ(surveillance.Attendre(10000, erreur, appel), TypeReveilSurveillance::Notification);
  EXPECT_LE(horloge.Tick(), 1010001);
}

}  // namespace
