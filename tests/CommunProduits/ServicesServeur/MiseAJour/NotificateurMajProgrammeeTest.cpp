/*
 * Checks when a planned update is announced, announced again and cancelled, and how its hour
 * becomes a moment in time. A test sets the clock, plans an update with Planifier, moves the clock
 * on and then looks from two sides: Inactivite runs an idle pass and returns the notices it
 * produced, while Proche asks the notifier directly. The notifier is driven through the
 * application's idle service, so notices appear only when a pass is run. All wall-clock hours are
 * those of Paris.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/NotificateurMajProgrammee.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/FuseauHoraire.h"

namespace {

// One line per notice: "long 1800 2026.2.6", "court 300 2026.2.6", "annulee".
class TAbonneNotices : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
 public:
  KZ_CLASSE(TAbonneNotices, TObjetInterfacable)
  TAbonneNotices() : TImplemente(true) {}

  void SurArretPourMaj() override { Notices.push_back("arret"); }
  void SurMajProgrammee(TypeProduitMorvane, TypeGenreApplicationVesk, const TypeVersion& AVersion,
                        int32_t ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj ANatureDelai) override {
    Notices.push_back(std::string(ANatureDelai == ndmDelaiLong ? "long " : "court ") +
                      std::to_string(ANbSecondesAvantMaj) + " " + EnUtf8(AVersion.EnChaine()));
  }
  void SurMajAnnulee() override { Notices.push_back("annulee"); }

  std::vector<std::string> Prendre() {
    // Swapping hands over the notices and leaves the list empty, so a later call returns only what
    // came since.
    std::vector<std::string> notices;
    notices.swap(Notices);
    return notices;
  }

  std::vector<std::string> Notices;
};

using Notices = std::vector<std::string>;

class NotificateurMajProgrammee : public TEnvironnementApplication {
 protected:
  static constexpr int64_t kMinute = 60000;

  void Maintenant(const char16_t* AIso8601) { FHorloge.DefinirUTCMs(Iso8601EnUTCMs(AIso8601)); }
  // The hour is a number of minutes after local midnight: 15 * 60 is 15:00.
  void Planifier(int32_t AHeureMaj, const TypeVersion& AVersion = {2026, 2, 6}) {
    FNotificateur.SetProchaineMaj(TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
                                  AVersion, AHeureMaj);
  }
  // One idle pass of the application services, as the main loop runs them.
  Notices Inactivite() {
    TServicesApplication::Invoquer(dsiIdle);
    return FAbonne->Prendre();
  }
  // "court -120" or "" when no update is near.
  std::string Proche() const {
    TypeProduitMorvane produit{};
    TypeGenreApplicationVesk genre{};
    // Filled on purpose, so that the check below proves a negative answer clears the version.
    TypeVersion version{9};
    int32_t secondes = 0;
    TypeNatureDelaiAvantMaj nature{};
    if (!FNotificateur.MajProgrammee(produit, genre, version, secondes, nature)) {
      EXPECT_TRUE(version.Numeros.empty());
      return "";
    }
    EXPECT_EQ(produit, TypeProduitMorvane::PKW_QOV);
    EXPECT_EQ(genre, TypeGenreApplicationVesk::GAI_Vevezo);
    return std::string(nature == ndmDelaiLong ? "long " : "court ") + std::to_string(secondes);
  }

  // Declared before the notifier, so the Paris time zone is in place when it is built and is
  // restored only after it is gone.
  TFuseauHoraireTest FFuseau{kFuseauParis};
  IPtr<TAbonneNotices> FAbonne = CreerReference<TAbonneNotices>();
  // Built on FAbonne, which therefore has to be declared first; the fixture keeps its own
  // reference to read the notices.
  TNotificateurMajProgrammee FNotificateur{IPtr<IAbonneClientSvcMaj>(FAbonne.get())};
};

TEST_F(NotificateurMajProgrammee, LongThenShortNoticeOnceEach) {
  Maintenant(u"2026-02-06T13:30:00.000Z");  // 14:30 in Paris
  Planifier(15 * 60);
  EXPECT_EQ(Inactivite(), (Notices{"long 1800 2026.2.6"}));
  EXPECT_EQ(Inactivite(), Notices{});
  // 14:55, which leaves exactly 300 seconds. Four minutes later only 60 are left, but the short
  // notice has already been given.
  FHorloge.Avancer(25 * kMinute);
  EXPECT_EQ(Inactivite(), (Notices{"court 300 2026.2.6"}));
  FHorloge.Avancer(4 * kMinute);
  EXPECT_EQ(Inactivite(), Notices{});
}

TEST_F(NotificateurMajProgrammee, ThreeMinutesAheadGivesOnlyTheShortNotice) {
  Maintenant(u"2026-02-06T13:30:00.000Z");
  Planifier(14 * 60 + 33);
  // With 180 seconds left the short notice is already due, so the long one is skipped and does not
  // follow later.
  EXPECT_EQ(Inactivite(), (Notices{"court 180 2026.2.6"}));
  FHorloge.Avancer(2 * kMinute);
  EXPECT_EQ(Inactivite(), Notices{});
}

TEST_F(NotificateurMajProgrammee, PassedUpdateStaysNearThenDiesAndIsAnnounced) {
  Maintenant(u"2026-02-06T13:30:00.000Z");
  Planifier(14 * 60 + 33);
  EXPECT_EQ(Inactivite(), (Notices{"court 180 2026.2.6"}));
  FHorloge.Avancer(5 * kMinute);  // 2 minutes after the hour
  EXPECT_EQ(Proche(), "court -120");
  EXPECT_EQ(Inactivite(), Notices{});
  // Now 180 seconds past the hour: the update is dropped, and since it had been announced, the
  // next pass reports it cancelled, once.
  FHorloge.Avancer(kMinute);
  EXPECT_EQ(Proche(), "");
  EXPECT_EQ(Inactivite(), (Notices{"annulee"}));
  EXPECT_EQ(Inactivite(), Notices{});
}

TEST_F(NotificateurMajProgrammee, CancellationIsAnnouncedOnlyAfterANotice) {
  Maintenant(u"2026-02-06T13:30:00.000Z");
  Planifier(14 * 60 + 33);
  // 14:36, three minutes past the planned 14:33. No notice had gone out, so there is nothing to
  // take back.
  FHorloge.Avancer(6 * kMinute);  // dies before any idle pass
  EXPECT_EQ(Inactivite(), Notices{});

  Planifier(15 * 60);
  FNotificateur.AnnulerMaj();
  EXPECT_EQ(Inactivite(), Notices{});

  Planifier(15 * 60);
  // The clock still shows 14:36, so 15:00 is 24 minutes or 1440 seconds away.
  EXPECT_EQ(Inactivite(), (Notices{"long 1440 2026.2.6"}));
  FNotificateur.AnnulerMaj();
  EXPECT_EQ(Proche(), "");
  EXPECT_EQ(Inactivite(), (Notices{"annulee"}));
}

TEST_F(NotificateurMajProgrammee, SameHourTakesTheVersionAndRepeatsNothing) {
  Maintenant(u"2026-02-06T13:30:00.000Z");
  Planifier(15 * 60);
  EXPECT_EQ(Inactivite(), (Notices{"long 1800 2026.2.6"}));
  // The hour is unchanged, so the long notice is not given again, but the short one that follows
  // carries the new version.
  Planifier(15 * 60, {2026, 2, 7});
  EXPECT_EQ(Inactivite(), Notices{});
  FHorloge.Avancer(25 * kMinute);
  EXPECT_EQ(Inactivite(), (Notices{"court 300 2026.2.7"}));
}

TEST_F(NotificateurMajProgrammee, NewHourCancelsTheAnnouncedOne) {
  Maintenant(u"2026-02-06T13:30:00.000Z");
  Planifier(15 * 60);
  EXPECT_EQ(Inactivite(), (Notices{"long 1800 2026.2.6"}));
  Planifier(17 * 60);
  // 17:00 is 150 minutes away, too far for a notice of its own, so only the cancellation of 15:00
  // is heard.
  EXPECT_EQ(Inactivite(), (Notices{"annulee"}));
  // A notice due at once for the new hour stands in for the cancellation.
  Planifier(15 * 60);
  EXPECT_EQ(Inactivite(), (Notices{"long 1800 2026.2.6"}));
  Planifier(14 * 60 + 33);
  EXPECT_EQ(Inactivite(), (Notices{"court 180 2026.2.6"}));
}

// The target is the next local wall-clock time of the hour, whatever the offset does meanwhile.
struct TCasCible {
  const char16_t* Maintenant;
  int32_t HeureMaj;
  // Real seconds from Maintenant to the target, which is why a day with a clock change counts 21
  // or 23 hours from noon to 10:00.
  int64_t RestantS;
};

TEST_F(NotificateurMajProgrammee, TargetIsTheNextLocalTimeOfTheHour) {
  // For the skipped 02:30 of the spring night the winter offset applies: it becomes 01:30 UTC, two
  // hours after 23:30 UTC, hence 7200. For the repeated 02:30 in autumn the second one is meant,
  // again 01:30 UTC, three hours after 22:30 UTC, hence 10800.
  const TCasCible cas[] = {
      {u"2026-02-06T13:30:00.000Z", 15 * 60, 1800},         // today
      {u"2026-02-06T13:30:20.000Z", 14 * 60 + 30, 86380},   // the current minute: tomorrow
      {u"2026-02-06T22:30:00.000Z", 60, 5400},              // after midnight
      {u"2026-02-06T13:30:00.000Z", 1440 + 15 * 60, 88200}, // beyond a day
      {u"2026-03-28T11:00:00.000Z", 10 * 60, 75600},        // over the spring change: 21 h
      {u"2026-03-28T23:30:00.000Z", 3 * 60, 5400},          // spring day, 03:00 summer time
      {u"2026-03-28T23:30:00.000Z", 2 * 60 + 30, 7200},     // skipped: offset before the change
      {u"2026-10-24T22:30:00.000Z", 4 * 60, 16200},         // autumn day, 04:00 winter time
      {u"2026-10-24T22:30:00.000Z", 2 * 60 + 30, 10800},    // repeated: standard time
      {u"2026-10-24T10:00:00.000Z", 10 * 60, 82800},        // over the autumn change: 23 h
  };
  for (const TCasCible& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Maintenant) + " " + std::to_string(c.HeureMaj));
    // Starts the row without the plan left by the one before, which could otherwise influence the
    // new target.
    FNotificateur.AnnulerMaj();
    Maintenant(c.Maintenant);
    const int64_t tick = FHorloge.Tick();
    Planifier(c.HeureMaj);
    // Stops 300 seconds before the expected target; for the first row that is 1800000 - 300000, or
    // 25 minutes on.
    FHorloge.Avancer(c.RestantS * 1000 - 300000);
    EXPECT_EQ(Proche(), "court 300");
    // One millisecond earlier the wait is 300.001 seconds: it still shows as 300 but counts as
    // long. The limit is thus finer than a second, and the pair of checks pins the target to the
    // millisecond.
    FHorloge.Avancer(-1);
    EXPECT_EQ(Proche(), "long 300");
    // Maintenant sets the time of day for the next row; this step, which is negative, brings the
    // tick count back to where the row began.
    FHorloge.Avancer(tick - FHorloge.Tick());
  }
}

TEST_F(NotificateurMajProgrammee, FarUpdateIsNotNear) {
  Maintenant(u"2026-02-06T13:30:00.000Z");
  EXPECT_EQ(Proche(), "");
  Planifier(17 * 60);
  EXPECT_EQ(Proche(), "");
  EXPECT_EQ(Inactivite(), Notices{});
  // 15:01, with 119 minutes left: the update now counts as near, whereas at 150 minutes it did
  // not.
  FHorloge.Avancer(31 * kMinute);
  EXPECT_EQ(Proche(), "long 7140");
}

}  // namespace
