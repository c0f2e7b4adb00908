#include "CommunProduits/Objets/Durees/Duree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kUneMinute = 1.0 / 1440;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Duree, WholeUnitsRoundHalvesUpWithinTheTolerance) {
  EXPECT_EQ(DureeEnNombreEntier(1.5 * kUneMinute, kMinutesParJour), 2);
  EXPECT_EQ(DureeEnNombreEntier(-1.5 * kUneMinute, kMinutesParJour), -1);
  EXPECT_EQ(DureeEnNombreEntier(0.4999999999995 * kUneMinute, kMinutesParJour), 1);
  EXPECT_EQ(DureeEnNombreEntier(0.49 * kUneMinute, kMinutesParJour), 0);
  EXPECT_EQ(DureeEnNombreEntier(-2.6 * kUneMinute, kMinutesParJour), -3);
  EXPECT_EQ(DureeEnNombreEntier(1.5, kMillisecondesParJour), 129600000);
  // Undefined and unbounded conversions in C++: NaN gives 0, the rest saturates.
  EXPECT_EQ(DureeEnNombreEntier(kNaN, kMinutesParJour), 0);
  EXPECT_EQ(DureeEnNombreEntier(kInf, kMinutesParJour), INT64_MAX);
  EXPECT_EQ(DureeEnNombreEntier(-kInf, kMinutesParJour), INT64_MIN);
  EXPECT_EQ(DureeEnNombreEntier(1e300, kMinutesParJour), INT64_MAX);
  EXPECT_EQ(DureeEnNombreEntier(-1e300, kMinutesParJour), INT64_MIN);
  EXPECT_EQ(NombreEntierEnDuree(kMinutesParJour, 90), 90 * kUneMinute);
  EXPECT_EQ(NombreEnDuree(24, 1.5), 1.5 / 24);
  EXPECT_EQ(DureeFoisNombre(0.5, 3), 1.5);
}

TEST(Duree, SignsPeriodsAndSpecialValues) {
  EXPECT_FALSE(DureeNegative(-0.0));
  EXPECT_FALSE(DureeNegative(-1e-13));
  EXPECT_TRUE(DureeNegative(-1e-11));
  EXPECT_FALSE(DureeNegative(kNaN));
  EXPECT_EQ(NombreDePeriodes(90 * kUneMinute, 30 * kUneMinute), 3);
  EXPECT_EQ(NombreDePeriodes(89 * kUneMinute, 30 * kUneMinute), 2);
  EXPECT_EQ(NombreDePeriodes(90 * kUneMinute, 0), 2147483647);
  EXPECT_EQ(NombreDePeriodes(1e300, kUneMinute), 2147483647);
  EXPECT_EQ(NombreDePeriodes(kNaN, kUneMinute), 0);
  EXPECT_TRUE(DureeIndefinie(kNaN));
  EXPECT_FALSE(DureeIndefinie(kInf));
  EXPECT_TRUE(DureeInfinie(-kInf));
  EXPECT_TRUE(DureeMoinsInfinie(-kInf));
  EXPECT_FALSE(DureeMoinsInfinie(kInf));
  EXPECT_TRUE(DureePlusInfinie(kInf));
  EXPECT_FALSE(DureePlusInfinie(kNaN));
}

TEST(Duree, HundredthsOfWholeMinutes) {
  const struct {
    int Minutes;
    int64_t Centiemes;
  } cas[] = {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {4, 7}, {5, 8}, {60, 100}, {61, 102}, {-1, -2}};
  for (const auto& c : cas)
    EXPECT_EQ(DureeEnCentiemes(c.Minutes * kUneMinute), c.Centiemes) << c.Minutes;
  EXPECT_TRUE(std::isnan(DureeVersCentiemes(kNaN)));
  EXPECT_TRUE(std::isnan(CentiemesVersDuree(kNaN)));
  EXPECT_EQ(DureeVersCentiemes(kInf), kInf);
  EXPECT_EQ(CentiemesVersDuree(-kInf), -kInf);
  EXPECT_EQ(DureeVersCentiemes(1e300), 1e300);
  EXPECT_EQ(DureeEnCentiemes(kNaN), 0);
}

TEST(Duree, MappingIsIncreasingAndRoundTripsEveryWholeMinute) {
  double precedent = -std::numeric_limits<double>::infinity();
  for (int m = -100000; m <= 100000; ++m) {
    const double duree = m * kUneMinute;
    const double centiemes = DureeVersCentiemes(duree);
    ASSERT_EQ(DureeEnNombreEntier(CentiemesVersDuree(centiemes), kMinutesParJour), m);
    ASSERT_NEAR(CentiemesVersDuree(centiemes), duree, 1e-12) << m;
    ASSERT_GT(centiemes, precedent) << m;
    // Whole minutes land on whole hundredths.
    ASSERT_NEAR(centiemes * kCentiemesParJour, std::round(centiemes * kCentiemesParJour), 1e-6)
        << m;
    precedent = centiemes;
  }
  // Between whole minutes too.
  precedent = DureeVersCentiemes(0);
  for (int quart = 1; quart < 48; ++quart) {
    const double centiemes = DureeVersCentiemes(quart * kUneMinute / 16);
    EXPECT_GT(centiemes, precedent) << quart;
    precedent = centiemes;
  }
}

}  // namespace
