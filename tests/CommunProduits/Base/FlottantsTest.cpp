#include "CommunProduits/Base/Flottants.h"

#include <cmath>
#include <limits>
#include <vector>

#include "tests/Support/ParametresFrancais.h"
#include "tests/Support/Support.h"
#include "tests/Support/TextesCourts.h"

namespace {

using F = TypeFormatFlottant;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfini = std::numeric_limits<double>::infinity();

TParametresRegionaux Dollars(int AFormatMonetaire) {
  TParametresRegionaux p = TParametresRegionaux::Invariants();
  p.SymboleMonetaire = u"$";
  p.FormatMonetaire = AFormatMonetaire;
  return p;
}

TEST(FloatToStr, ShortestOfFixedAndScientificWith15Digits) {
  const struct {
    double Valeur;
    const char16_t* Attendu;
  } cas[] = {
      {0, u"0"},
      {-0.0, u"0"},
      {1.5, u"1.5"},
      {-2.5, u"-2.5"},
      {0.1, u"0.1"},
      {0.1 + 0.2, u"0.3"},
      {1.0 / 3, u"0.333333333333333"},
      {123456.789, u"123456.789"},
      {1e14, u"100000000000000"},
      {1e15, u"1E15"},
      {1e20, u"1E20"},
      {1234567890123456.0, u"1.23456789012346E15"},
      {999999999999999.9, u"1E15"},
      {0.0001, u"0.0001"},
      {0.00012345, u"0.00012345"},
      {0.00001, u"1E-5"},
      {-1.5e-20, u"-1.5E-20"},
      {5e-324, u"4.94065645841247E-324"},
      {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FloatToStr(c.Valeur, TParametresRegionaux::Invariants()), String(c.Attendu))
        << c.Valeur;
}

TEST(FloatToStr, UsesTheDecimalSeparatorOfTheSettings) {
  EXPECT_EQ(FloatToStr(1.5, ParametresFrancais()), u"1,5");
  EXPECT_EQ(FloatToStr(1234567890123456.0, ParametresFrancais()), u"1,23456789012346E15");
  EXPECT_EQ(FloatToStr(1234567.25, ParametresFrancais()), u"1234567,25");
}

TEST(FloatToStrF, NonFiniteValuesAreNamedInEveryFormat) {
  for (F format : {F::ffGeneral, F::ffExponent, F::ffFixed, F::ffNumber, F::ffCurrency}) {
    EXPECT_EQ(FloatToStrF(kNaN, format, 15, 2, ParametresFrancais()), u"NAN");
    EXPECT_EQ(FloatToStrF(kInfini, format, 15, 2, ParametresFrancais()), u"INF");
    EXPECT_EQ(FloatToStrF(-kInfini, format, 15, 2, ParametresFrancais()), u"-INF");
  }
}

struct CasFormat {
  double Valeur;
  F Format;
  int Precision;
  int Chiffres;
  const char16_t* Attendu;
};

void VerifierTable(const std::vector<CasFormat>& ACas, const TParametresRegionaux& AParametres) {
  for (const CasFormat& c : ACas)
    EXPECT_EQ(FloatToStrF(c.Valeur, c.Format, c.Precision, c.Chiffres, AParametres),
              String(c.Attendu))
        << c.Valeur << " format " << static_cast<int>(c.Format) << " " << c.Precision << " "
        << c.Chiffres;
}

TEST(FloatToStrF, ExponentAndGeneralFormats) {
  VerifierTable(
      {
          {1234.5, F::ffExponent, 4, 2, u"1.235E+03"},
          {1234.5, F::ffExponent, 15, 3, u"1.23450000000000E+003"},
          {0.000123, F::ffExponent, 3, 0, u"1.23E-4"},
          {-0.000123, F::ffExponent, 3, 9, u"-1.23E-0004"},
          {0, F::ffExponent, 3, 2, u"0.00E+00"},
          {9.9999, F::ffExponent, 3, 1, u"1.00E+1"},
          {1e-5, F::ffGeneral, 15, 3, u"1E-005"},
          {12345, F::ffGeneral, 3, 0, u"1.23E4"},
          {123, F::ffGeneral, 3, 0, u"123"},
          {0.5, F::ffGeneral, 15, 3, u"0.5"},
      },
      TParametresRegionaux::Invariants());
}

TEST(FloatToStrF, FixedDigitsAreCorrectlyRoundedWithExactHalvesAwayFromZero) {
  VerifierTable(
      {
          {1234.5678, F::ffFixed, 15, 2, u"1234.57"},
          {345.6789, F::ffFixed, 5, 3, u"345.680"},
          {0.125, F::ffFixed, 15, 2, u"0.13"},
          {-0.125, F::ffFixed, 15, 2, u"-0.13"},
          {2.5, F::ffFixed, 15, 0, u"3"},
          // 1.005 and 2.675 are stored just below the half.
          {1.005, F::ffFixed, 15, 2, u"1.00"},
          {2.675, F::ffFixed, 15, 2, u"2.67"},
          {999.96, F::ffFixed, 15, 1, u"1000.0"},
          // First digit past the decimals: rounds to nothing or to one unit.
          {0.006, F::ffFixed, 15, 2, u"0.01"},
          {0.0096, F::ffFixed, 15, 2, u"0.01"},
          {0.0049, F::ffFixed, 15, 2, u"0.00"},
          {0.0004, F::ffFixed, 15, 2, u"0.00"},
          {-0.004, F::ffFixed, 15, 2, u"0.00"},
          {12, F::ffFixed, 15, 0, u"12"},
          {123456, F::ffFixed, 3, 2, u"1.23E5"},
      },
      TParametresRegionaux::Invariants());
}

TEST(FloatToStrF, NumberAndCurrencyGroupThousandsWithTheSettings) {
  VerifierTable(
      {
          {1234567.891, F::ffNumber, 15, 2, u"1\u00A0234\u00A0567,89"},
          {-123456, F::ffNumber, 15, 0, u"-123\u00A0456"},
          {999.5, F::ffNumber, 15, 0, u"1\u00A0000"},
          {0.5, F::ffNumber, 15, 1, u"0,5"},
          {1e20, F::ffNumber, 18, 2, u"1E20"},
          {-1234.5, F::ffCurrency, 15, 2, u"-1\u00A0234,50 €"},
      },
      ParametresFrancais());
  EXPECT_EQ(FloatToStrF(1234.5, F::ffNumber, 15, 1, TParametresRegionaux::Invariants()),
            u"1,234.5");
  const char16_t* monetaires[] = {u"-$1,234.50", u"-1,234.50$", u"-$ 1,234.50", u"-1,234.50 $"};
  for (int f = 0; f < 4; ++f)
    EXPECT_EQ(FloatToStrF(-1234.5, F::ffCurrency, 15, 2, Dollars(f)), monetaires[f]) << f;
}

struct CasImage {
  const char16_t* Format;
  double Valeur;
  const char16_t* Attendu;
};

TEST(FormatFloat, PicturePlaceholdersSeparatorsAndRounding) {
  const std::vector<CasImage> cas{
      {u"0.00", 1234.567, u"1234,57"},
      {u"#,##0.00", 1234567.891, u"1\u00A0234\u00A0567,89"},
      {u"#,##0.00", 0.5, u"0,50"},
      {u"#,##0", 1e20, u"100\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000"},
      {u"0.##", 1.5, u"1,5"},
      {u"0.##", 2, u"2"},
      {u"#.##", 0.5, u",5"},
      {u"#", 0, u""},
      {u"00.0", 5.25, u"05,3"},
      {u"0", 2.5, u"3"},
      {u"0", -2.5, u"-3"},
      {u"0", 123456, u"123456"},
      {u"00-00", 1234, u"12-34"},
      {u"0.00", 0.125, u"0,13"},
      {u"0.00", 1.005, u"1,00"},
      {u"0.0", -0.04, u"0,0"},
      {u"0.0000000000", 1.0 / 3, u"0,3333333333"},
      {u"0.00.0", 1.25, u"1,250"},
  };
  for (const CasImage& c : cas)
    EXPECT_EQ(FormatFloat(c.Format, c.Valeur, ParametresFrancais()), String(c.Attendu))
        << EnUtf8(c.Format) << " " << c.Valeur;
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, TParametresRegionaux::Invariants()), u"1,234.50");
}

TEST(FormatFloat, ScientificSectionsLiteralsAndSpecialValues) {
  const std::vector<CasImage> cas{
      {u"0.00E+00", 1234.5, u"1,23E+03"},
      {u"0.00E+00", 0.00012, u"1,20E-04"},
      {u"0.00E+00", 0, u"0,00E+00"},
      {u"0.0e-0", 1234.5, u"1,2e3"},
      {u"0.0e-0", -0.05, u"-5,0e-2"},
      {u"00.0E+0", 1234.5, u"12,3E+2"},
      {u"0;(0);'zéro'", 5, u"5"},
      {u"0;(0);'zéro'", -5, u"(5)"},
      {u"0;(0);'zéro'", 0, u"zéro"},
      {u"0;(0);'zéro'", -0.2, u"zéro"},
      {u"0;;\"nul\"", -5, u"-5"},
      {u"'Total ; '0.00\" €\"", 12.5, u"Total ; 12,50 €"},
      {u"'0.#'0", 7, u"0.#7"},
      {u"", 1.5, u"1,5"},
      {u";(0)", 1e20, u"1E20"},
      {u"0.00", kNaN, u"NAN"},
      {u"0.00", -kInfini, u"-INF"},
  };
  for (const CasImage& c : cas)
    EXPECT_EQ(FormatFloat(c.Format, c.Valeur, ParametresFrancais()), String(c.Attendu))
        << EnUtf8(c.Format) << " " << c.Valeur;
}

// Picture formats come from translated texts: no short format reads out of bounds or fails.
TEST(FormatFloat, NoShortFormatCrashes) {
  const double valeurs[] = {0, -1.5, 123.456, 1e300, 5e-324};
  PourChaqueTexteCourt(u"0#.,E+-;'\"x", 4, [&](const String& AFormat) {
    for (double v : valeurs) EXPECT_LE(FormatFloat(AFormat, v, ParametresFrancais()).size(), 512u);
  });
}

}  // namespace

TEST(TryTexteEnFlottant, ReadsTheGivenSeparatorOnly) {
  const struct {
    const char16_t* Texte;
    char16_t Separateur;
    bool Lu;
    double Valeur;
  } cas[] = {
      {u"1,5", u',', true, 1.5},  {u" -1,5e2 ", u',', true, -150}, {u"+,5", u',', true, 0.5},
      {u"5,", u',', true, 5},     {u"1.5", u',', false, 0},        {u"1,5", u'.', false, 0},
      {u"1 000", u',', false, 0}, {u"", u',', false, 0},           {u",", u',', false, 0},
      {u"1e", u',', false, 0},    {u"--1", u',', false, 0},        {u"1e999", u'.', false, 0},
      {u"INF", u'.', false, 0},   {u"1,5x", u',', false, 0},
  };
  for (const auto& c : cas) {
    double valeur = 0;
    EXPECT_EQ(TryTexteEnFlottant(c.Texte, c.Separateur, valeur), c.Lu) << EnUtf8(c.Texte);
    EXPECT_EQ(valeur, c.Valeur) << EnUtf8(c.Texte);
  }
  double valeur = 0;
  EXPECT_FALSE(TryTexteEnFlottant(u" 1", u'.', valeur, {.Blancs = false}));
  ASSERT_TRUE(TryTexteEnFlottant(u"-inf", u'.', valeur, {.InfinisEtNaN = true}));
  EXPECT_EQ(valeur, -kInfini);
  ASSERT_TRUE(TryTexteEnFlottant(u"NAN", u'.', valeur, {.InfinisEtNaN = true}));
  EXPECT_TRUE(std::isnan(valeur));
}
