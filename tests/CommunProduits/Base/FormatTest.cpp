#include "CommunProduits/Base/Format.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/ParametresFrancais.h"
#include "tests/Support/Support.h"
#include "tests/Support/TextesCourts.h"

namespace {

struct CasFormat {
  const char16_t* Pattern;
  std::vector<ArgFormat> Args;
  const char16_t* Attendu;
};

void VerifierTable(const std::vector<CasFormat>& ACas, const TParametresRegionaux& AParametres) {
  for (const CasFormat& c : ACas)
    EXPECT_EQ(Format(c.Pattern, c.Args, AParametres), String(c.Attendu)) << EnUtf8(c.Pattern);
}

TEST(Format, IndexSpecifiersReorderReuseAndContinueFromTheIndex) {
  VerifierTable(
      {
          {u"%0:s : %1:s", {u"Clé", u"valeur"}, u"Clé : valeur"},
          {u"%1:s – La nouvelle version %0:s est disponible.",
           {u"2.3", u"Poste"},
           u"Poste – La nouvelle version 2.3 est disponible."},
          {u"%0:s%1:s/%2:s (%0:s)", {u"a", u"b", u"c"}, u"ab/c (a)"},
          {u"%0:d %1:s sont connectés.", {3, u"utilisateurs"}, u"3 utilisateurs sont connectés."},
          // After "%1:s" the next plain specifier takes argument 2.
          {u"%1:s %s", {u"a", u"b", u"c"}, u"b c"},
          {u"%2:s%0:s", {u"x", u"y", u"z"}, u"zx"},
          {u"%0:s, %1:.2d %2:s %3:.4d %4:.2d:%5:.2d:%6:.2d",
           {u"Tue", 5, u"Mar", 2024, 7, 8, 9},
           u"Tue, 05 Mar 2024 07:08:09"},
      },
      TParametresRegionaux::Invariants());
}

TEST(Format, HexadecimalIsUpperCaseAndNegative32BitValuesKeep32Bits) {
  const int32_t accesRefuse = static_cast<int32_t>(0x80070005u);
  VerifierTable(
      {
          {u"Erreur interne (%2:s, 0x%0:.8x) : %1:s",
           {accesRefuse, u"Accès refusé", u"CreateFile"},
           u"Erreur interne (CreateFile, 0x80070005) : Accès refusé"},
          {u"%.8x", {255}, u"000000FF"},
          {u"0x%0:.8x", {-1}, u"0xFFFFFFFF"},
          {u"%x", {int64_t{-1}}, u"FFFFFFFFFFFFFFFF"},
          {u"%x", {uint8_t{0xab}}, u"AB"},
          {u"#%.6x", {0x12ab}, u"#0012AB"},
          {u"%.2x_%.8x_%.2x", {1, 0xdeadbeefu, 0x1ff}, u"01_DEADBEEF_1FF"},
          {u"%X", {0xabcdef}, u"ABCDEF"},
      },
      TParametresRegionaux::Invariants());
}

TEST(Format, DecimalPrecisionPadsDigitsAfterTheSign) {
  VerifierTable(
      {
          {u"%.4d", {-5}, u"-0005"},
          {u"%.4d", {12345}, u"12345"},
          {u"%.02d:%.02d", {7, 5}, u"07:05"},
          {u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
           {2024, 3, 5, 7, 8, 9, 10},
           u"2024-03-05T07:08:09.010Z"},
          {u"%d", {std::numeric_limits<int64_t>::min()}, u"-9223372036854775808"},
          {u"%d", {std::numeric_limits<uint64_t>::max()}, u"18446744073709551615"},
          {u"%u", {-1}, u"4294967295"},
          {u"%D", {42}, u"42"},
      },
      TParametresRegionaux::Invariants());
}

TEST(Format, WidthsPadLeftOrRightAndStarTakesAnArgument) {
  VerifierTable(
      {
          {u"[ %5d ] ", {42}, u"[    42 ] "},
          {u"%-5d|", {42}, u"42   |"},
          {u"%13s : %s", {u"Port", u"49600"}, u"         Port : 49600"},
          {u"%0:-6s|", {u"ab"}, u"ab    |"},
          {u"%2d", {12345}, u"12345"},
          {u"%*d", {5, 42}, u"   42"},
          {u"%-*s|", {4, u"ab"}, u"ab  |"},
          {u"%.*s", {2, u"abcdef"}, u"ab"},
          {u"%.3s", {u"abcdef"}, u"abc"},
          {u"%s", {u'x'}, u"x"},
      },
      TParametresRegionaux::Invariants());
}

TEST(Format, PercentSignsAndArgumentsAreNotReinterpreted) {
  VerifierTable(
      {
          {u"%d%%", {50}, u"50%"},
          {u"%%.%df", {2}, u"%.2f"},
          {u"%%", {}, u"%"},
          {u"%s", {u"%d %s %"}, u"%d %s %"},
          {u"sans argument", {}, u"sans argument"},
      },
      TParametresRegionaux::Invariants());
}

TEST(Format, FloatsFollowTheSettingsAndRoundHalvesAwayFromZero) {
  VerifierTable(
      {
          {u"%n", {1234567.891}, u"1\u00A0234\u00A0567,89"},
          {u"%.1f", {0.25}, u"0,3"},
          {u"%.2f%%", {12.5}, u"12,50%"},
          {u"RAM: %.fMo", {12.6}, u"RAM: 13Mo"},
          {u"%m", {-1234.5}, u"-1\u00A0234,50 €"},
          {u"%.0m", {2.5}, u"3 €"},
          {u"%e", {1234.5}, u"1,23450000000000E+003"},
          {u"%.3e", {-0.000123}, u"-1,23E-004"},
          {u"%g", {0.5}, u"0,5"},
          {u"%f", {1.0f}, u"1,00"},
      },
      ParametresFrancais());
  EXPECT_EQ(Format(TParametresRegionaux::Invariants(), u"%.2f", {3.14159}), u"3.14");
}

TEST(Format, PointersAreSixteenHexDigits) {
  VerifierTable({{u"transaction %p",
                  {reinterpret_cast<const void*>(0x1234abcd)},
                  u"transaction 000000001234ABCD"},
                 {u"%p", {static_cast<const void*>(nullptr)}, u"0000000000000000"}},
                TParametresRegionaux::Invariants());
}

TEST(Format, WrongPatternsRaiseConvertErrorWithTheFrenchMessage) {
  const auto& p = TParametresRegionaux::Invariants();
  const String incorrect = u"incorrect ou incompatible avec l'argument";
  EXPECT_RAISES_MESSAGE(Format(p, u"%", {1}), EConvertError, u"Format '%' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"abc%-", {1}), EConvertError, u"Format 'abc%-' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%.8", {1}), EConvertError, u"Format '%.8' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%q", {1}), EConvertError, u"Format '%q' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%d", {u"texte"}), EConvertError, u"Format '%d' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%s", {5}), EConvertError, u"Format '%s' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%f", {5}), EConvertError, u"Format '%f' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%x", {1.5}), EConvertError, u"Format '%x' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%p", {5}), EConvertError, u"Format '%p' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%d", {true}), EConvertError, u"Format '%d' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%s", {false}), EConvertError, u"Format '%s' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%*d", {u"5", 1}), EConvertError, u"Format '%*d' " + incorrect);
  EXPECT_RAISES_MESSAGE(Format(p, u"%99999999999d", {1}), EConvertError,
                        u"Format '%99999999999d' " + incorrect);
}

TEST(Format, MissingArgumentsRaiseConvertErrorNamingThePattern) {
  const auto& p = TParametresRegionaux::Invariants();
  EXPECT_RAISES_MESSAGE(Format(p, u"%d / %d", {1}), EConvertError,
                        u"Aucun argument pour le format '%d / %d'");
  EXPECT_RAISES_MESSAGE(Format(p, u"%5:s", {u"a"}), EConvertError,
                        u"Aucun argument pour le format '%5:s'");
  EXPECT_RAISES_MESSAGE(Format(p, u"%s", {}), EConvertError, u"Aucun argument pour le format '%s'");
  EXPECT_RAISES_MESSAGE(Format(p, u"%*d", {3}), EConvertError,
                        u"Aucun argument pour le format '%*d'");
}

// Translated patterns come from outside: every short pattern either formats or raises
// EConvertError, whatever the arguments.
TEST(Format, NoShortPatternCrashesOrRaisesAnythingElse) {
  const std::vector<ArgFormat> args{2, u"t", 1.5, static_cast<const void*>(nullptr), true};
  const auto& p = TParametresRegionaux::Invariants();
  size_t formates = 0;
  PourChaqueTexteCourt(u"%1:-.*sdxpfnq", 4, [&](const String& APattern) {
    try {
      EXPECT_LE(Format(APattern, args, p).size(), 64u) << EnUtf8(APattern);
      ++formates;
    } catch (const EConvertError&) {
    }
  });
  EXPECT_GT(formates, 0u);
}

}  // namespace
