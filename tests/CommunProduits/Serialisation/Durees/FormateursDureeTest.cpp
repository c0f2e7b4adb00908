/*
 * Durations are plain doubles counted in days, and these tests turn them into French texts and
 * back through the duration formatters. A test builds a formatter from its unit texts or thousands
 * separator, compares the written texts exactly, then mostly parses through Lire. That helper
 * folds both outcomes into one string, the number of units read or the error message, so a single
 * comparison covers success and failure. The fixture injects French regional settings around each
 * test body, and the expected texts use a decimal comma accordingly.
 */
#include "CommunProduits/Serialisation/Durees/FormateursDuree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// One day is 1, so an hour is 1/24 and a minute 1/1440.
constexpr double kMinuteDuree = 1.0 / 1440;
constexpr double kNaNDuree = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfDuree = std::numeric_limits<double>::infinity();

class FormateursDuree : public ::testing::Test {
 protected:
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
};

// Parses AChaine: the minutes read, or the message of the error.
std::string Lire(TCustomFormateurDuree& AFormateur, StringView AChaine,
                 double AUnite = kMinuteDuree) {
  // Starts at 0 so that the NaN expected after a failure must have been stored by the parser.
  double duree = 0;
  const IPtr<IErreur> erreur = AFormateur.TryChaineEnDuree(AChaine, duree);
  if (erreur) {
    EXPECT_TRUE(std::isnan(duree)) << EnUtf8(AChaine);
    return EnUtf8(erreur->GetMessage());
  }
  const double unites = duree / AUnite;
  // Rounding to a thousandth of a unit absorbs the floating-point error of the division, then the
  // text is cut to eight characters: 65 minutes give "65.000000", kept as "65.00000".
  return std::to_string(std::llround(unites * 1000) / 1000.0).substr(0, 8);
}

// Must round and cut exactly as Lire does, since the two strings are compared. The number is a
// count of whatever unit was passed to Lire, so the tests on seconds use it too.
std::string Minutes(double AMinutes) {
  return std::to_string(std::llround(AMinutes * 1000) / 1000.0).substr(0, 8);
}

TEST_F(FormateursDuree, HoursAndMinutesTexts) {
  TFormateurDureeEnHeuresEtMinutes h(u"h", u"", u"");
  EXPECT_EQ(h.DureeEnChaine(65 * kMinuteDuree), u"1h05");
  EXPECT_EQ(h.DureeEnChaine(0), u"0h00");
  EXPECT_EQ(h.DureeEnChaine(-65 * kMinuteDuree), u"- 1h05");
  // Three seconds are 0.05 minute, which rounds to 0h00 but keeps its minus sign.
  EXPECT_EQ(h.DureeEnChaine(-3.0 / 86400), u"- 0h00") << "the sign is taken before rounding";
  // About nine nanoseconds: so close to zero that no sign is written.
  EXPECT_EQ(h.DureeEnChaine(-1e-13), u"0h00");
  EXPECT_EQ(h.DureeEnChaine(1234 / 24.0), u"1234h00");
  EXPECT_EQ(h.DureeEnChaine(kNaNDuree), u"");
  EXPECT_EQ(h.DureeEnChaine(kInfDuree), u"");
  EXPECT_EQ(TFormateurDureeEnHeuresEtMinutes(u"h", u"", u".").DureeEnChaine(1234 / 24.0),
            u"1.234h00");
  EXPECT_EQ(TFormateurDureeEnHeuresEtMinutes(u"h", u"", u" ").DureeEnChaine(-1234567 / 24.0),
            u"- 1 234 567h00");
  // Beyond 64 bits the minutes saturate rather than overflow.
  EXPECT_FALSE(h.DureeEnChaine(1e300).empty());
  TFormateurDureeEnHeuresEtMinutesEtSecondes hms(u"h", u"mn", u"s", u"");
  EXPECT_EQ(hms.DureeEnChaine(3725.0 / 86400), u"1h 02mn 05s");
  EXPECT_EQ(hms.DureeEnChaine(-3725.0 / 86400), u"- 1h 02mn 05s");
  // The count of seconds stops at the lowest 64-bit integer: 2562047788015215 * 3600 + 30 * 60 + 8
  // is 2^63.
  EXPECT_EQ(hms.DureeEnChaine(-1e300), u"- 2562047788015215h 30mn 08s");
}

TEST_F(FormateursDuree, HoursAndMinutesParses) {
  TFormateurDureeEnHeuresEtMinutes h(u"h", u"", u".");
  // The accepted rows show that spaces, the case of the "h" and enclosing parentheses don't
  // matter, and that a lone number is minutes. Minutes of 60 or more are refused even without
  // hours, as "65" shows. The "." given as thousands separator is accepted in the hours but not in
  // the minutes.
  const struct {
    const char16_t* Texte;
    // Either the result of Minutes or the full error message, matching the two kinds of string
    // Lire returns.
    std::string Attendu;
  } cas[] = {
      {u"1h05", Minutes(65)},
      {u"(1h05)", Minutes(65)},
      {u"1 h 5", Minutes(65)},
      {u"5", Minutes(5)},
      {u"1H", Minutes(60)},
      {u"- 1h05", Minutes(-65)},
      {u"+-1h05", Minutes(65)},
      {u"1.234h", Minutes(1234 * 60)},
      {u"65",
       "Impossible de convertir en durée la chaîne \"65\". Nombre de minutes incorrect \"65\"."},
      {u"2h3h", "Impossible de convertir en durée la chaîne \"2h3h\"."},
      {u"5 2h", "Impossible de convertir en durée la chaîne \"5 2h\"."},
      {u"", "Impossible de convertir en durée la chaîne \"\"."},
      {u"1h05)x",
       "Impossible de convertir en durée la chaîne \"1h05)x\". Caractère inattendu \")\" après "
       "\"1h05\"."},
      {u"1h0.5",
       "Impossible de convertir en durée la chaîne \"1h0.5\". Caractère inattendu \".\" après "
       "\"1h0\"."},
      {u"1x05", "Impossible de convertir en durée la chaîne \"1x05\"."},
      {u"1hh05",
       "Impossible de convertir en durée la chaîne \"1hh05\". Séparateur horaire inconnu \"hh\" au "
       "lieu de \"h\"."},
      // Hours beyond 32 bits count as 0; totals are computed in 64 bits.
      {u"2147483647h59", Minutes(2147483647.0 * 60 + 59)},
      {u"99999999999h", Minutes(0)},
  };
  for (const auto& c : cas) EXPECT_EQ(Lire(h, c.Texte), c.Attendu) << EnUtf8(c.Texte);
  TFormateurDureeEnHeuresEtMinutes unites(u"h", u"mn", u"");
  EXPECT_EQ(Lire(unites, u"1h05mn"), Minutes(65));
  // "j" gets the general message, while "nm" below, whose letters all occur in the known units, is
  // reported as an unknown unit with the list of valid ones.
  EXPECT_EQ(Lire(unites, u"1 j"), "Impossible de convertir en durée la chaîne \"1 j\".");
  EXPECT_EQ(Lire(unites, u"1 nm"),
            "Impossible de convertir en durée la chaîne \"1 nm\". Unité inconnue \"nm\", les "
            "unités connues sont \"h\" et \"mn\".");
}

TEST_F(FormateursDuree, HoursMinutesAndSecondsParses) {
  TFormateurDureeEnHeuresEtMinutesEtSecondes hms(u"h", u"mn", u"s", u"");
  const double seconde = 1.0 / 86400;
  // 1 * 3600 + 2 * 60 + 5 = 3725 seconds.
  EXPECT_EQ(Lire(hms, u"1h 02mn 05s", seconde), Minutes(3725));
  EXPECT_EQ(Lire(hms, u"1h 02mn 05", seconde), Minutes(3725));
  // A number without a unit counts in the smallest unit, here seconds, whereas the hours and
  // minutes formatter reads it as minutes.
  EXPECT_EQ(Lire(hms, u"42", seconde), Minutes(42));
  EXPECT_EQ(Lire(hms, u"-2mn", seconde), Minutes(-120));
  EXPECT_EQ(Lire(hms, u"61mn", seconde),
            "Impossible de convertir en durée la chaîne \"61mn\". Nombre de minutes incorrect "
            "\"61\".");
  EXPECT_EQ(Lire(hms, u"60s", seconde),
            "Impossible de convertir en durée la chaîne \"60s\". Nombre de secondes incorrect "
            "\"60\".");
  // Units must go from the largest to the smallest, so seconds before minutes, or minutes before
  // hours, are refused.
  EXPECT_EQ(Lire(hms, u"5s 1mn", seconde),
            "Impossible de convertir en durée la chaîne \"5s 1mn\".");
  EXPECT_EQ(Lire(hms, u"1mn 2h", seconde),
            "Impossible de convertir en durée la chaîne \"1mn 2h\".");
  EXPECT_EQ(Lire(hms, u"1 sm", seconde),
            "Impossible de convertir en durée la chaîne \"1 sm\". Unité inconnue \"sm\", les "
            "unités connues sont \"h\", \"mn\" et \"s\".");
  // The hours are the largest signed 32-bit integer, so their total in seconds needs 64 bits.
  EXPECT_EQ(Lire(hms, u"2147483647h 59mn 59s", seconde),
            Minutes(2147483647.0 * 3600 + 59 * 60 + 59));
}

TEST_F(FormateursDuree, DecimalHoursHundredthsSequencesAndPlaces) {
  TFormateurDureeEnNombreDecimalDHeures decimales(u"");
  EXPECT_EQ(decimales.DureeEnChaine(90 * kMinuteDuree), u"1,50");
  EXPECT_EQ(Lire(decimales, u"1,5"), Minutes(90));
  EXPECT_EQ(Lire(decimales, u"1.5"), "Impossible de convertir en durée la chaîne \"1.5\".");
  TFormateurDureeEnNombreDecimalDHeures milliers(u" ");
  // The sign is attached to the number here, unlike the "- 1h05" of the hours and minutes form.
  EXPECT_EQ(milliers.DureeEnChaine(-1234.5 / 24), u"-1 234,50");
  EXPECT_EQ(Lire(milliers, u"1 234,5"), Minutes(1234.5 * 60));
  TFormateurDureeEnHeuresEtCentiemes centiemes(u"");
  EXPECT_EQ(centiemes.DureeEnChaine(61 * kMinuteDuree), u"1,02");
  // 1.02 hours are 61.2 minutes, read as 61, so the text written for 61 minutes comes back to the
  // same duration.
  EXPECT_EQ(Lire(centiemes, u"1,02"), Minutes(61));
  EXPECT_EQ(centiemes.DureeEnChaine(kNaNDuree), u"");
  TFormateurDureeEnHeuresEtCentiemesMinimise minimise(u"");
  EXPECT_EQ(minimise.DureeEnChaine(61 * kMinuteDuree), u"1,02");
  // The minimised form drops decimals that are both zero, but keeps "1,02" whole.
  EXPECT_EQ(minimise.DureeEnChaine(60 * kMinuteDuree), u"1");
  EXPECT_EQ(minimise.DureeEnChaine(-kInfDuree), u"");
  TFormateurDureeEnSequences sequences;
  sequences.DureeSequence = 55;
  EXPECT_EQ(sequences.DureeEnChaine(110 * kMinuteDuree), u"2,00");
  // One and a half sequences of 55 minutes are 82.5 minutes, read as 82.
  EXPECT_EQ(Lire(sequences, u"1,5"), Minutes(82));
  EXPECT_EQ(Lire(sequences, u"x"), "Impossible de convertir en durée la chaîne \"x\".");
  TFormateurDureeEnPlaces places;
  places.DureePlace = 30;
  places.NombrePlace = 2;
  // The unit is 2 places of 30 minutes, that is 60 minutes: 90 / 60 = 1.50, and 0,5 reads back as
  // 30 minutes.
  EXPECT_EQ(places.DureeEnChaine(90 * kMinuteDuree), u"1,50");
  EXPECT_EQ(Lire(places, u"0,5"), Minutes(30));
  // A zero divisor is the platform's division error, never a text of infinity.
  EXPECT_THROW(TFormateurDureeEnSequences().DureeEnChaine(1), EZeroDivide);
  EXPECT_THROW(TFormateurDureeEnPlaces().DureeEnChaine(1), EZeroDivide);
  // NaN gives an empty text before the zero divisor can raise its error.
  EXPECT_EQ(TFormateurDureeEnSequences().DureeEnChaine(kNaNDuree), u"");
  // The sign must not count as a digit, or three digits would already get a separator after the
  // minus.
  EXPECT_EQ(InsererSeparateurMilliers(u"-123", u".", u','), u"-123");
  // Grouping counts leftwards from the decimal separator and leaves the decimals alone.
  EXPECT_EQ(InsererSeparateurMilliers(u"-1234567,89", u"'", u','), u"-1'234'567,89");
}

TEST_F(FormateursDuree, DiagnosticTexts) {
  TFormateurDureePourDebogage debogage;
  EXPECT_EQ(debogage.DureeEnChaine(1.5), u"1.5 soit 1 jour 12 heures");
  EXPECT_EQ(debogage.DureeEnChaine(0), u"0 soit 0 milliseconde");
  // Parts equal to zero are left out, here the minutes, and the number itself has 15 significant
  // digits.
  EXPECT_EQ(debogage.DureeEnChaine(-(2 + 1.0 / 24 + 1.0 / 86400 + 2.0 / 86400000)),
            u"-2.04167826388889 soit - 2 jours 1 heure 1 seconde 2 millisecondes");
  EXPECT_EQ(debogage.DureeEnChaine(kNaNDuree), u"NAN");
  EXPECT_EQ(debogage.DureeEnChaine(kInfDuree), u"+ infini");
  EXPECT_EQ(debogage.DureeEnChaine(-kInfDuree), u"- infini");
  EXPECT_EQ(debogage.DureeEnChaine(2e8), u"200000000 jours");
  double duree = 0;
  // A null error means success, hence EXPECT_FALSE on a text that is read.
  EXPECT_FALSE(debogage.TryChaineEnDuree(u"NAN", duree));
  EXPECT_TRUE(std::isnan(duree));
  EXPECT_FALSE(debogage.TryChaineEnDuree(u"+ infini", duree));
  EXPECT_EQ(duree, kInfDuree);
  EXPECT_FALSE(debogage.TryChaineEnDuree(u"- infini", duree));
  EXPECT_EQ(duree, -kInfDuree);
  EXPECT_FALSE(debogage.TryChaineEnDuree(u"1.5 soit 1 jour 12 heures", duree));
  EXPECT_EQ(duree, 1.5);
  // This form uses a decimal point whatever the French settings, so a comma is an error.
  EXPECT_TRUE(debogage.TryChaineEnDuree(u"1,5", duree));
}

}  // namespace
