#include "CommunProduits/Plateforme/Horloge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <thread>

#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/InstantsCalendrier.h"

namespace {

int64_t MsDe(clockid_t AHorloge) {
  timespec t{};
  clock_gettime(AHorloge, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

constexpr int64_t kHeure = 3600000;

}  // namespace

TEST(HorlogeSysteme, TickIsBoottimeAndUtcIsRealtimeSince1601) {
  THorlogeSysteme horloge;
  const int64_t tickAvant = MsDe(CLOCK_BOOTTIME);
  const int64_t tick = horloge.Tick();
  EXPECT_LE(tickAvant, tick);
  EXPECT_LE(tick, MsDe(CLOCK_BOOTTIME));

  const int64_t utcAvant = MsDe(CLOCK_REALTIME) + kEcartMs1601A1970;
  const int64_t utc = horloge.UTCMs();
  EXPECT_LE(utcAvant, utc);
  EXPECT_LE(utc, MsDe(CLOCK_REALTIME) + kEcartMs1601A1970);
}

TEST(Horloge, SubstitutionsNestAndRestoreThePreviousClock) {
  IHorloge& systeme = Horloge();
  THorlogeManuelle exterieure(1000, 5000);
  {
    TSubstitutionHorloge s1(exterieure);
    EXPECT_EQ(&Horloge(), &exterieure);
    THorlogeManuelle interieure(7, 8);
    {
      TSubstitutionHorloge s2(interieure);
      EXPECT_EQ(Horloge().Tick(), 7);
    }
    EXPECT_EQ(&Horloge(), &exterieure);
  }
  EXPECT_EQ(&Horloge(), &systeme);
}

TEST(HorlogeManuelle, SettingTheWallClockLeavesTheTickAlone) {
  THorlogeManuelle horloge(1000, 5000);
  horloge.Avancer(250);
  EXPECT_EQ(horloge.Tick(), 1250);
  EXPECT_EQ(horloge.UTCMs(), 5250);
  horloge.DefinirUTCMs(99);
  EXPECT_EQ(horloge.Tick(), 1250);
  EXPECT_EQ(horloge.UTCMs(), 99);
}

TEST(HorlogeSysteme, TimedEventWaitEndsOnlyOnceTheTickHasPassedTheDelay) {
  THorlogeSysteme horloge;
  TEvenement evenement;
  for (int64_t delai : {1, 2, 3}) {
    const int64_t debut = horloge.Tick();
    EXPECT_FALSE(horloge.AttendreEvenement(evenement, delai));
    EXPECT_GT(horloge.Tick(), debut + delai) << delai;
  }
  evenement.Signaler();
  EXPECT_TRUE(horloge.AttendreEvenement(evenement, 0));
}

TEST(HorlogeManuelle, SleepsAreRecordedAndMoveTheClockPastTheirEnd) {
  THorlogeManuelle horloge(1000, 5000);
  TEvenement evenement;
  EXPECT_FALSE(horloge.AttendreEvenement(evenement, 200));
  EXPECT_EQ(horloge.Tick(), 1201);
  EXPECT_EQ(horloge.UTCMs(), 5201);
  evenement.Signaler();
  EXPECT_TRUE(horloge.AttendreEvenement(evenement, 0)) << "a set event ends any sleep at once";
  EXPECT_EQ(horloge.Tick(), 1201);
  EXPECT_EQ(horloge.Sommeils(), (std::vector<int64_t>{200, 0}));
}

TEST(HorlogeManuelle, UnlimitedSleepThatNothingCanEndFailsTheTest) {
  THorlogeManuelle horloge(1000, 5000);
  TEvenement evenement;
  EXPECT_THROW(horloge.AttendreEvenement(evenement, 0), ESommeilSansFin);
  EXPECT_THROW(horloge.AttendreEvenement(evenement, -1), ESommeilSansFin);
  EXPECT_EQ(horloge.Tick(), 1000);
}

// Waits, in real time, until the blocking clock has recorded ANombre sleeps.
void AttendreSommeils(const THorlogeManuelle& AHorloge, size_t ANombre) {
  while (AHorloge.Sommeils().size() < ANombre) std::this_thread::yield();
}

TEST(HorlogeManuelleBloquante, ATimedSleepEndsOnlyWhenTheTickPassesItsDeadline) {
  THorlogeManuelle horloge(1000, 5000, TypeSommeilHorlogeManuelle::Bloquant);
  TEvenement evenement;
  std::atomic<int> resultat{-1};
  std::thread dormeur([&] { resultat = horloge.AttendreEvenement(evenement, 200); });
  AttendreSommeils(horloge, 1);
  horloge.Avancer(200);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(resultat, -1) << "the deadline is reached, not passed";
  horloge.Avancer(1);
  dormeur.join();
  EXPECT_EQ(resultat, 0);
  EXPECT_EQ(horloge.Tick(), 1201) << "the sleep itself moves no time";
}

TEST(HorlogeManuelleBloquante, SettingTheEventEndsATimedOrUnlimitedSleep) {
  THorlogeManuelle horloge(1000, 5000, TypeSommeilHorlogeManuelle::Bloquant);
  for (int64_t delai : {int64_t{500}, int64_t{0}}) {
    TEvenement evenement;
    std::atomic<int> resultat{-1};
    const size_t avant = horloge.Sommeils().size();
    std::thread dormeur([&] { resultat = horloge.AttendreEvenement(evenement, delai); });
    AttendreSommeils(horloge, avant + 1);
    if (delai == 0) horloge.Avancer(1000000);  // no deadline: time alone never ends it
    evenement.Signaler();
    dormeur.join();
    EXPECT_EQ(resultat, 1) << delai;
    EXPECT_FALSE(evenement.Consommer()) << "the wait resets the event";
  }
  EXPECT_EQ(horloge.Sommeils(), (std::vector<int64_t>{500, 0}));
}

class HeureLocaleParis : public ::testing::Test {
 protected:
  TFuseauHoraireTest FFuseau{kFuseauParis};
};

TEST_F(HeureLocaleParis, UtcToLocalFollowsWinterSummerAndTheChanges) {
  struct Cas {
    int64_t Utc;
    int64_t Locale;
  } const kCas[] = {
      {MsCalendrier(2024, 1, 15, 12, 0), MsCalendrier(2024, 1, 15, 13, 0)},
      {MsCalendrier(2024, 7, 15, 12, 0), MsCalendrier(2024, 7, 15, 14, 0)},
      {MsCalendrier(2024, 3, 31, 0, 59, 59, 999), MsCalendrier(2024, 3, 31, 1, 59, 59, 999)},
      {MsCalendrier(2024, 3, 31, 1, 0), MsCalendrier(2024, 3, 31, 3, 0)},
      {MsCalendrier(2024, 10, 27, 0, 30), MsCalendrier(2024, 10, 27, 2, 30)},
      {MsCalendrier(2024, 10, 27, 1, 30), MsCalendrier(2024, 10, 27, 2, 30)},
  };
  for (const auto& c : kCas) EXPECT_EQ(UTCMsEnHeureLocale(c.Utc), c.Locale) << c.Utc;
}

TEST_F(HeureLocaleParis, RepeatedHourIsStandardTimeAndSkippedHourKeepsTheOldOffset) {
  EXPECT_EQ(HeureLocaleEnUTCMs(MsCalendrier(2024, 10, 27, 2, 30)),
            MsCalendrier(2024, 10, 27, 1, 30));
  EXPECT_EQ(HeureLocaleEnUTCMs(MsCalendrier(2024, 3, 31, 2, 30)), MsCalendrier(2024, 3, 31, 1, 30));
}

TEST_F(HeureLocaleParis, LocalTimeRoundTripsEveryQuarterHourOfAYear) {
  const int64_t quartDHeure = kHeure / 4;
  for (int64_t utc = MsCalendrier(2024, 1, 1, 0, 0); utc < MsCalendrier(2025, 1, 1, 0, 0);
       utc += quartDHeure) {
    // The first pass through the repeated hour is summer time, which reads back as standard.
    if (utc >= MsCalendrier(2024, 10, 27, 0, 0) && utc < MsCalendrier(2024, 10, 27, 1, 0)) continue;
    ASSERT_EQ(HeureLocaleEnUTCMs(UTCMsEnHeureLocale(utc)), utc) << utc;
  }
}

TEST_F(HeureLocaleParis, InstantsAtTheEndsOfTheRangeSaturateInsteadOfOverflowing) {
  EXPECT_EQ(UTCMsEnHeureLocale(INT64_MAX), INT64_MAX);
  EXPECT_EQ(HeureLocaleEnUTCMs(INT64_MIN), INT64_MIN);
}
