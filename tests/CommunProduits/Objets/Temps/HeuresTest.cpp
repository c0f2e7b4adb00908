#include "CommunProduits/Objets/Temps/Heures.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "CommunProduits/Objets/Temps/FormatDate.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

constexpr double kJeudi12Mars2026 = 46093;
constexpr double kHeureEnJours = 1.0 / 24;
constexpr double kMinuteEnJours = kHeureEnJours / 60;

class TextesHeuresFrancais : public ::testing::Test {
 protected:
  TextesHeuresFrancais() { TCustomTime::InitialiserParametres(); }
  ~TextesHeuresFrancais() override { TCustomTime::InitialiserParametres(); }

  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
};

class TextesHeuresAnglais : public TextesHeuresFrancais {
 protected:
  TextesHeuresAnglais() {
    DefinirParametresRegionaux(TParametresRegionaux::DepuisLocale("en_US"));
    TCustomTime::InitialiserParametres();
  }
};

TEST_F(TextesHeuresFrancais, HundredthsAndMinutesWithTheirSeparators) {
  const struct {
    int32_t Valeur;
    bool EnCentiemes, Format;
    const char16_t* Separateur;
    const char16_t* Attendu;
  } cas[] = {
      {150, false, true, u"", u"1h30"},   {150, true, true, u"", u"1,50"},
      {-5, true, true, u"", u"-0,05"},    {-5, false, true, u"", u"-0h03"},
      {-1, false, true, u"", u"-0h01"},   {-1, true, false, u"", u"-001"},
      {199, false, false, u"", u"159"},   {150, false, true, u":", u"1:30"},
      {-100, false, true, u"", u"-1h00"}, {INT32_MIN, true, true, u"", u"-21474836,48"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(EnUtf8(TCustomTime::HeureEnChaine(c.Valeur, c.EnCentiemes, c.Format, c.Separateur)),
              EnUtf8(c.Attendu))
        << c.Valeur;
}

TEST_F(TextesHeuresFrancais, ConversionsOfMinutesAndCentihours) {
  EXPECT_EQ(TCustomTime::CentihourToString(150, true), u"1,5");
  EXPECT_EQ(TCustomTime::CentihourToString(200, true), u"2");
  EXPECT_EQ(TCustomTime::CentihourToString(205, false), u"2,05");
  EXPECT_EQ(TCustomTime::CentihourToString(205, true), u"2,05");
  EXPECT_EQ(TCustomTime::CentihourToString(-200, false), u"-2,00");
  EXPECT_EQ(TCustomTime::MinuteToString(-75, false), u"-1h15");
  EXPECT_EQ(TCustomTime::MinuteToString(60 * 1234567 + 5, true), u"1 234 567h05");
  EXPECT_EQ(TCustomTime::MinuteToCentihour(75), 125);
  EXPECT_EQ(TCustomTime::MinuteToCentihour(-75), -125);
  EXPECT_EQ(TCustomTime::MinuteToCentihour(1), 2);  // 1.67 rounds up
  EXPECT_EQ(TCustomTime::GrouperMilliersEspace(1000), u"1 000");
  EXPECT_EQ(TCustomTime::GrouperMilliersEspace(999), u"999");
  EXPECT_EQ(TCustomTime::GrouperMilliersEspace(-1234567), u"-1 234 567");
  EXPECT_EQ(TCustomTime::GrouperMilliersEspace(INT64_MIN), u"-9 223 372 036 854 775 808");
  EXPECT_EQ(TCustomTime::FormatHeure(kJeudi12Mars2026 + 9 * kHeureEnJours + 5 * kMinuteEnJours),
            u"09h05");
}

TEST_F(TextesHeuresAnglais, DecimalSeparatorIsTheLocalesAtInitialisation) {
  EXPECT_EQ(TCustomTime::HeureEnChaine(150, true, true, u""), u"1.50");
  EXPECT_EQ(TCustomTime::CentihourToString(150, true), u"1.5");
}

TEST_F(TextesHeuresFrancais, EntryMasksFollowTheShortDateFormat) {
  const TMasquesSaisieDate francais = MasquesSaisieDate();
  EXPECT_EQ(francais.Format, u"dd/mm/yyyy");
  EXPECT_EQ(francais.Masque, u"!90\\/90\\/0000;1;0");
  EXPECT_EQ(francais.TexteVide, u"00/00/0000");
  TParametresRegionaux iso = ParametresFrancais();
  iso.FormatDateCourte = u"yyyy-MM-dd";
  iso.SeparateurDate = u'-';
  const TMasquesSaisieDate annee = MasquesSaisieDate(iso);
  EXPECT_EQ(annee.Format, u"yyyy/mm/dd");
  EXPECT_EQ(annee.Masque, u"!0000\\-90\\-90;1;0");
  EXPECT_EQ(annee.TexteVide, u"0000-00-00");
  EXPECT_EQ(MasquesSaisieDate(TParametresRegionaux::Invariants()).Format, u"mm/dd/yyyy");
}

TEST_F(TextesHeuresFrancais, TypedDatesAreReadInTheLocalesOrder) {
  const struct {
    const char16_t* Texte;
    bool Lu;
    int32_t Jour, Mois, Annee;
  } cas[] = {
      {u"3/4", true, 3, 4, 0},      {u"45/13/2024", true, 31, 12, 2024},
      {u"x/4", false, -1, -1, -1},  {u"0/4", false, -1, -1, -1},
      {u"", false, -1, -1, -1},     {u"7", true, 7, 0, 0},
      {u"7/x/2024", true, 7, 0, 0}, {u"7/2/20/24", true, 7, 2, 0},
      {u"-3/-4", true, 1, 1, 0},    {u"99999999999/1", false, -1, -1, -1},
  };
  for (const auto& c : cas) {
    int32_t annee = -1, mois = -1, jour = -1;
    EXPECT_EQ(DecoderDateSaisie(c.Texte, annee, mois, jour), c.Lu) << EnUtf8(c.Texte);
    EXPECT_EQ(jour, c.Jour) << EnUtf8(c.Texte);
    EXPECT_EQ(mois, c.Mois) << EnUtf8(c.Texte);
    EXPECT_EQ(annee, c.Annee) << EnUtf8(c.Texte);
  }
  TParametresRegionaux americain = ParametresFrancais();
  americain.FormatDateCourte = u"M/d/yyyy";
  int32_t annee = 0, mois = 0, jour = 0;
  ASSERT_TRUE(DecoderDateSaisie(u"3/4/2025", annee, mois, jour, americain));
  EXPECT_EQ(mois, 3);
  EXPECT_EQ(jour, 4);
}

TEST_F(TextesHeuresFrancais, DateTextsAndIntervals) {
  const double debut = kJeudi12Mars2026 + 8 * kHeureEnJours;
  EXPECT_EQ(DateEnChaine(debut, 0), u"12/03");
  EXPECT_EQ(DateEnChaine(debut, dfAnnee4Digits), u"12/03/2026");
  EXPECT_EQ(DateEnChaine(debut, dfAnnee2Digits | dfPrefixeNomJour), u"jeu. 12/03/26");
  EXPECT_EQ(DateEnChaine(debut, dfPrefixeNomJourLong | dfAvecHeures), u"jeudi 12/03 à 08:00");
  EXPECT_EQ(DateEnChaine(debut, dfAvecSecondes), u"12/03 à 08:00:00");
  EXPECT_EQ(IntervalleDatesEnChaine(debut, debut + 2.5 * kHeureEnJours, dfAvecHeures),
            u"12/03 de 08:00 à 10:30");
  EXPECT_EQ(IntervalleDatesEnChaine(debut, debut + 2, 0), u"du 12/03 au 14/03");
  EXPECT_EQ(IntervalleDatesEnChaine(debut, debut, dfAvecHeures), u"12/03 à 08:00");
  EXPECT_EQ(IntervalleDatesEnChaine(debut, debut + kHeureEnJours, 0), u"12/03");
  EXPECT_EQ(HeuresCumuleesEnChaine(1 + kHeureEnJours + 3 * kMinuteEnJours + 7 * kMinuteEnJours / 60,
                                   dfAvecSecondes),
            u"25h03mn07s");
  EXPECT_EQ(HeuresCumuleesEnChaine(1 + kHeureEnJours + 3 * kMinuteEnJours, 0), u"25h03");
}

TEST_F(TextesHeuresFrancais, YearFirstFormatDropsTheYearBeforeTheSeparator) {
  TParametresRegionaux iso = ParametresFrancais();
  iso.FormatDateCourte = u"yyyy-MM-dd";
  iso.SeparateurDate = u'-';
  DefinirParametresRegionaux(iso);
  EXPECT_EQ(DateEnChaine(kJeudi12Mars2026, 0), u"03-12");
  EXPECT_EQ(DateEnChaine(kJeudi12Mars2026, dfAnnee4Digits), u"2026-03-12");
}

}  // namespace
