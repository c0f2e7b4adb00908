#include "CommunProduits/Objets/Temps/Horodatage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/Support.h"

namespace {

constexpr int64_t kHeure = 3600000;
constexpr int64_t kInstant = 13000000000000;  // 2012-12-14T23:06:40.000Z

// Tick 5000 is kInstant.
class HorodatageHorlogeManuelle : public ::testing::Test {
 protected:
  THorlogeManuelle FHorloge{5000, kInstant};
  TSubstitutionHorloge FSubstitution{FHorloge};
};

void ExpectDateIncorrecte(const String& ATexte) {
  try {
    Iso8601EnUTCMs(ATexte);
    ADD_FAILURE() << "accepté : " << EnUtf8(ATexte);
  } catch (const Exception& e) {
    EXPECT_EQ(e.NomClasse(), u"Exception");
    EXPECT_EQ(e.Message(),
              u"'" + ATexte + u"' ne correspond pas à une date et une heure correctes");
  }
}

}  // namespace

TEST(Iso8601, TextRoundTripsWithThreeFractionDigitsAndZ) {
  const String texte = UTCMsEnIso8601(kInstant + 7);
  EXPECT_EQ(texte, u"2012-12-14T23:06:40.007Z");
  EXPECT_EQ(Iso8601EnUTCMs(texte), kInstant + 7);
  EXPECT_EQ(Iso8601EnUTCMs(UTCMsEnIso8601(kInstant)), kInstant);
}

TEST(Iso8601, KnownInstantsGiveTheirText) {
  EXPECT_EQ(UTCMsEnIso8601(0), u"1601-01-01T00:00:00.000Z");
  EXPECT_EQ(UTCMsEnIso8601(kEcartMs1601A1970), u"1970-01-01T00:00:00.000Z");
  EXPECT_EQ(Iso8601EnUTCMs(u"2000-02-29T23:59:59.999Z"), 12596342399999);
}

TEST(Iso8601, TextsNotOfTheOneFormRaiseTheDateMessage) {
  for (const char16_t* texte : {
           u"2012-12-14T23:06:40.00Z",    // 23 characters
           u"2012-12-14T23:06:40.0000Z",  // 25 characters
           u"2012-12-14T23:06:40+01:00",  // offset in place of Z
           u"2012-12-14T23:06:40.000+01:00",
           u"2012-12-14 23:06:40.000Z",  // blank in place of T
           u"2012-12-14t23:06:40.000Z",
           u"2012-12-14T23:06:40.000z",
           u"2012-12-14T23:06:40,000Z",
           u"2012/12/14T23:06:40.000Z",
           u"2012-12-14T23-06-40.000Z",
           u"",
       })
    ExpectDateIncorrecte(texte);
}

TEST(Iso8601, FieldThatIsNotAnIntegerRaisesConvertError) {
  EXPECT_RAISES_MESSAGE(Iso8601EnUTCMs(u"2012-1A-14T23:06:40.000Z"), EConvertError,
                        u"'1A' n'est pas une valeur entière correcte");
  EXPECT_RAISES_MESSAGE(Iso8601EnUTCMs(u"2012-12-14T23:06:40.-01Z"), EConvertError,
                        u"'-01' n'est pas une valeur entière correcte");
  EXPECT_RAISES_MESSAGE(Iso8601EnUTCMs(u"2012- 1-14T23:06:40.000Z"), EConvertError,
                        u"' 1' n'est pas une valeur entière correcte");
}

TEST(Iso8601, ImpossibleDateRaisesTheSystemTimeToFileTimeError) {
  const String message = FormaterErreurWindows(kPatternErreurInterne, 87, u"SystemTimeToFileTime");
  EXPECT_RAISES_MESSAGE(Iso8601EnUTCMs(u"2012-13-14T23:06:40.000Z"), Exception, message);
  EXPECT_RAISES_MESSAGE(Iso8601EnUTCMs(u"2011-02-29T23:06:40.000Z"), Exception, message);
  EXPECT_RAISES_MESSAGE(Iso8601EnUTCMs(u"1600-12-31T23:59:59.999Z"), Exception, message);
}

TEST(DateTime, Origin1601IsMinus109205Days) {
  EXPECT_EQ(UTCMsEnDateTime(0, true), -109205.0);
  EXPECT_EQ(DateTimeEnUTCMs(-109205.0, true), 0);
  EXPECT_EQ(DateTimeEnUTCMs(0.0, true), 109205 * 86400000LL);
  EXPECT_EQ(UTCMsEnDateTime(109205 * 86400000LL + 18 * kHeure, true), 0.75);
}

TEST(DateTime, MillisecondsRoundTripThroughTheDayCount) {
  for (int64_t ms :
       {kInstant + 1, kInstant + 999, int64_t{1}, int64_t{-1}, int64_t{922337203685477}})
    EXPECT_EQ(DateTimeEnUTCMs(UTCMsEnDateTime(ms, true), true), ms) << ms;
}

TEST(DateTime, DayCountBeyondTheMillisecondRangeRaisesRangeError) {
  for (double valeur : {double{NAN}, double{INFINITY}, -double{INFINITY}, 1e300, 2e14})
    EXPECT_RAISES_MESSAGE(DateTimeEnUTCMs(valeur, true), ERangeError,
                          u"Erreur de vérification d'étendue");
}

TEST(DateTime, LocalTimeFollowsTheProcessTimeZone) {
  TFuseauHoraireTest fuseau(kFuseauParis);
  const int64_t hiver = Iso8601EnUTCMs(u"2024-01-15T12:00:00.000Z");
  const int64_t ete = Iso8601EnUTCMs(u"2024-07-15T12:00:00.000Z");
  EXPECT_EQ(UTCMsEnDateTime(hiver, false), UTCMsEnDateTime(hiver + kHeure, true));
  EXPECT_EQ(UTCMsEnDateTime(ete, false), UTCMsEnDateTime(ete + 2 * kHeure, true));
  EXPECT_EQ(DateTimeEnUTCMs(UTCMsEnDateTime(ete, false), false), ete);
  EXPECT_EQ(DateTimeEnUTCMs(UTCMsEnDateTime(hiver, false), false), hiver);
}

TEST_F(HorodatageHorlogeManuelle, NowReadsTheCurrentClock) {
  EXPECT_EQ(MaintenantTick(), 5000);
  EXPECT_EQ(MaintenantUTCMs(), kInstant);
}

TEST_F(HorodatageHorlogeManuelle, TickAndUtcConvertThroughTheClocksDifference) {
  EXPECT_EQ(TickEnUTCMs(6000), kInstant + 1000);
  EXPECT_EQ(UTCMsEnTick(kInstant - 500), 4500);
  // Time passing moves both clocks: an instant keeps its tick.
  FHorloge.Avancer(10000);
  EXPECT_EQ(TickEnUTCMs(6000), kInstant + 1000);
  // Setting the wall clock moves only the UTC side.
  FHorloge.DefinirUTCMs(FHorloge.UTCMs() + kHeure);
  EXPECT_EQ(TickEnUTCMs(6000), kInstant + 1000 + kHeure);
  EXPECT_EQ(UTCMsEnTick(kInstant + 1000 + kHeure), 6000);
}

TEST_F(HorodatageHorlogeManuelle, TickConvertsToAndFromTextAndDateTime) {
  EXPECT_EQ(TickEnIso8601(5007), u"2012-12-14T23:06:40.007Z");
  EXPECT_EQ(Iso8601EnTick(u"2012-12-14T23:06:41.000Z"), 6000);
  EXPECT_EQ(TickEnDateTime(5000, true), UTCMsEnDateTime(kInstant, true));
  EXPECT_EQ(DateTimeEnTick(UTCMsEnDateTime(kInstant + 250, true), true), 5250);
}

TEST_F(HorodatageHorlogeManuelle, FarValuesSaturateInsteadOfOverflowing) {
  EXPECT_EQ(TickEnUTCMs(INT64_MAX), INT64_MAX);
  EXPECT_EQ(UTCMsEnTick(INT64_MIN), INT64_MIN);
}

TEST(DelaiOuInfini, ZeroOrLessAndBeyond32BitsAreInfinite) {
  struct Cas {
    int64_t Ms;
    uint32_t Attendu;
  } const kCas[] = {
      {0, INFINITE}, {-5, INFINITE},           {INT64_MIN, INFINITE},  {1, 1},
      {1500, 1500},  {0xFFFFFFFE, 0xFFFFFFFE}, {0xFFFFFFFF, INFINITE}, {0x100000005, INFINITE},
  };
  for (const auto& c : kCas) EXPECT_EQ(DelaiOuInfini(c.Ms), c.Attendu) << c.Ms;
}
