#include "CommunProduits/Objets/Temps/DateSysteme.h"

#include <gtest/gtest.h>

#include <ctime>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/Support.h"

namespace {

constexpr int64_t kMsParJour = 86400000;

String ErreurInterne(const char16_t* AAppel) {
  return FormaterErreurWindows(kPatternErreurInterne, 87, AAppel);
}

}  // namespace

TEST(DateSysteme, EveryDayFrom1601To2500MatchesTheCLibraryCalendar) {
  // A time of day that exercises every field.
  const int64_t heure = ((13 * 60 + 47) * 60 + 29) * 1000 + 386;
  for (int64_t jour = 0; jour <= 328718; ++jour) {
    const int64_t ms = jour * kMsParJour + heure;
    const int64_t depuis1970 = ms - kEcartMs1601A1970;
    const time_t secondes =
        static_cast<time_t>(depuis1970 / 1000 - (depuis1970 % 1000 < 0 ? 1 : 0));
    tm attendu{};
    ASSERT_NE(gmtime_r(&secondes, &attendu), nullptr);
    const TSystemTime t = UTCMsEnSystemTime(ms);
    ASSERT_EQ(t.wYear, attendu.tm_year + 1900) << jour;
    ASSERT_EQ(t.wMonth, attendu.tm_mon + 1) << jour;
    ASSERT_EQ(t.wDay, attendu.tm_mday) << jour;
    ASSERT_EQ(t.wDayOfWeek, attendu.tm_wday) << jour;
    ASSERT_EQ(t.wHour, 13);
    ASSERT_EQ(t.wMinute, 47);
    ASSERT_EQ(t.wSecond, 29);
    ASSERT_EQ(t.wMilliseconds, 386);
    ASSERT_EQ(SystemTimeEnUTCMs(t), ms) << jour;
  }
}

TEST(DateSysteme, RangeEndsAreTheFileTimeOnes) {
  EXPECT_EQ(UTCMsEnSystemTime(0), (TSystemTime{1601, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(UTCMsEnSystemTime(922337203685477), (TSystemTime{30828, 9, 4, 14, 2, 48, 5, 477}));
  EXPECT_EQ(SystemTimeEnUTCMs({30827, 12, 0, 31, 23, 59, 59, 999}), 922314988799999);
}

TEST(DateSysteme, ValuesOutsideTheFileTimeRangeRaiseFileTimeToSystemTime) {
  for (int64_t ms : {int64_t{-1}, int64_t{922337203685478}, INT64_MIN, INT64_MAX})
    EXPECT_RAISES_MESSAGE(UTCMsEnSystemTime(ms), Exception, ErreurInterne(u"FileTimeToSystemTime"));
}

TEST(DateSysteme, ImpossibleDatesRaiseSystemTimeToFileTime) {
  const TSystemTime kCas[] = {
      {2024, 13, 0, 1, 0, 0, 0, 0}, {2024, 0, 0, 1, 0, 0, 0, 0},    {2024, 1, 0, 32, 0, 0, 0, 0},
      {2024, 1, 0, 0, 0, 0, 0, 0},  {2023, 2, 0, 29, 0, 0, 0, 0},   {1900, 2, 0, 29, 0, 0, 0, 0},
      {2024, 4, 0, 31, 0, 0, 0, 0}, {2024, 1, 0, 1, 24, 0, 0, 0},   {2024, 1, 0, 1, 0, 60, 0, 0},
      {2024, 1, 0, 1, 0, 0, 60, 0}, {2024, 1, 0, 1, 0, 0, 0, 1000}, {1600, 12, 0, 31, 0, 0, 0, 0},
      {30828, 1, 0, 1, 0, 0, 0, 0},
  };
  for (const auto& t : kCas)
    EXPECT_RAISES_MESSAGE(SystemTimeEnUTCMs(t), Exception, ErreurInterne(u"SystemTimeToFileTime"));
}

TEST(DateSysteme, LeapDaysOfLeapYearsAreAccepted) {
  EXPECT_EQ(UTCMsEnSystemTime(SystemTimeEnUTCMs({2000, 2, 0, 29, 0, 0, 0, 0})).wDay, 29);
  EXPECT_EQ(UTCMsEnSystemTime(SystemTimeEnUTCMs({2024, 2, 0, 29, 0, 0, 0, 0})).wDay, 29);
}

TEST(DateSysteme, DayOfWeekIsIgnoredOnInput) {
  EXPECT_EQ(SystemTimeEnUTCMs({1970, 1, 6, 1, 0, 0, 0, 0}), kEcartMs1601A1970);
}

TEST(FileTimeEnMs, DividesTheWholeUnsignedRangeDownwards) {
  EXPECT_EQ(FileTimeEnMs({130000000009999}), 13000000000);
  EXPECT_EQ(FileTimeEnMs({UINT64_MAX}), 1844674407370955);
}
