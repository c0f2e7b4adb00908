#include "CommunProduits/Base/FormatDateTime.h"

#include <gtest/gtest.h>

#include <limits>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// Thursday 2026-03-12 08:05:09.045.
constexpr double kJeudi = 46093 + (8 * 3600 + 5 * 60 + 9 + 0.045) / 86400;

TEST(FormatDateTime, EveryTokenWithTheLocaleSeparatorsAndNames) {
  TParametresRegionaux francais = ParametresFrancais();
  francais.SeparateurDate = u'.';
  francais.SeparateurHeure = u'h';
  const struct {
    const char16_t* Format;
    const char16_t* Attendu;
  } cas[] = {
      {u"d/m/yy", u"12.3.26"},
      {u"dd/mm/yyyy", u"12.03.2026"},
      {u"ddd dddd", u"jeu. jeudi"},
      {u"hh:nn:ss.zzz", u"08h05h09.045"},
      {u"h:mm", u"8h05"},  // minutes right after an hour
      {u"HH:NN", u"08h05"},
      {u"'dd/mm' \"yy\" d", u"dd/mm yy 12"},
      {u"z", u"45"},
      {u"mmm yyyy, MMMM", u"mars 2026, mars"},
      {u"d mmmmm", u"12 mars"},
      {u"h:mmm", u"8hmars"},  // three letters are a month even after an hour
  };
  for (const auto& c : cas)
    EXPECT_EQ(EnUtf8(FormatDateTime(c.Format, kJeudi, francais)), EnUtf8(c.Attendu))
        << EnUtf8(c.Format);
}

TEST(FormatDateTime, CalendarEdgesAndRefusedValues) {
  const TParametresRegionaux& invariants = TParametresRegionaux::Invariants();
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", 0, invariants), u"1899-12-30 00:00");
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd ddd", 45351, invariants), u"2024-02-29 Thu");
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd", -693593, invariants), u"0001-01-01");
  // Before 1899 the fraction is still the time of the day.
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", -1.25, invariants), u"1899-12-29 06:00");
  // A time that rounds to midnight belongs to the next day.
  EXPECT_EQ(FormatDateTime(u"dd hh:nn:ss.zzz", 1 - 1e-10, invariants), u"31 00:00:00.000");
  for (double refusee : {std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), 2958466.0, -693594.0})
    EXPECT_THROW(FormatDateTime(u"dd", refusee, invariants), EConvertError);
}

}  // namespace
