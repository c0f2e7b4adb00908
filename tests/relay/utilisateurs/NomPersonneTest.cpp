/*
 * Checks how FormaterNomPersonne joins a surname, a list of first names, a separate first name and
 * a title into one text chosen by a style number. A table feeds it styles 0 to 27 and 255 with
 * fixed names, DUPONT and Paul, and compares the result as UTF-8. Direct calls then check initials
 * and trimming on the UTF-16 text itself.
 */
#include "relay/utilisateurs/NomPersonne.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/Support/Support.h"

namespace {

struct TCasNom {
  uint8_t Style;
  std::vector<String> Prenoms;
  String Civilite;
  std::string Attendu;
};

TEST(NomPersonne, EveryStyleOfTheTable) {
  // Style 24 joins all three entries: one space, the two blanks of the second, one space, so four
  // spaces stand before the third. That third entry starts with a surrogate pair.
  const std::vector<String> trois = {u"jean", u"  ", u"\U0001D4D0lie"};
  const std::vector<String> un = {u"jean"};
  // An absent part must take its separator with it: style 2 gives DUPONT with no space after it.
  const std::vector<String> aucun;
  const TCasNom cas[] = {
      {0, trois, u"M.", "DUPONT"},
      {1, trois, u"M.", "M. DUPONT"},
      {1, trois, u"", "DUPONT"},
      {2, trois, u"M.", "DUPONT jean"},
      {2, aucun, u"M.", "DUPONT"},
      {3, trois, u"M.", "DUPONT Paul"},
      {4, trois, u"M.", "M. DUPONT jean"},
      {5, trois, u"", "DUPONT Paul"},
      {6, trois, u"M.", "DUPONT J."},
      {7, trois, u"M.", "DUPONT P."},
      {8, trois, u"M.", "M. DUPONT J."},
      {9, aucun, u"M.", "M. DUPONT P."},
      {10, trois, u"M.", "J."},
      {10, aucun, u"M.", ""},
      {11, trois, u"M.", "P."},
      {12, trois, u"M.", "J. DUPONT"},
      {12, aucun, u"M.", "DUPONT"},
      {13, trois, u"M.", "P. DUPONT"},
      {14, trois, u"M.", "M. J. DUPONT"},
      {15, trois, u"M.", "M. P. DUPONT"},
      {16, trois, u"M.", "jean DUPONT"},
      {17, trois, u"M.", "Paul DUPONT"},
      {18, trois, u"M.", "M. jean DUPONT"},
      {19, un, u"", "Paul DUPONT"},
      {20, trois, u"M.", "jean"},
      {21, un, u"M.", ""},
      {21, trois, u"M.", ""},  // the second first name is blank: trimmed away
      {22, trois, u"M.", "\xF0\x9D\x93\x90lie"},
      {23, trois, u"M.", "Paul"},
      // A blank first name is not empty: it keeps its place between two blanks.
      {24, trois, u"M.", "jean    \xF0\x9D\x93\x90lie"},
      {25, trois, u"M.", "DUPONT jean    \xF0\x9D\x93\x90lie"},
      {26, trois, u"M.", "M. DUPONT jean    \xF0\x9D\x93\x90lie"},
      {24, {u"", u"b"}, u"", "b"},
      {26, aucun, u"", "DUPONT"},
      {27, trois, u"M.", ""},
      {255, trois, u"M.", ""},
  };
  // The style is cast to int because a uint8_t would print as a character.
  for (const TCasNom& c : cas)
    EXPECT_EQ(EnUtf8(FormaterNomPersonne(u"DUPONT", c.Prenoms, u"Paul", c.Civilite, c.Style)),
              c.Attendu)
        << "style " << int(c.Style);
}

TEST(NomPersonne, InitialsTakeTheWholeFirstCodePointAndTheResultIsTrimmed) {
  const std::vector<String> prenoms = {u"\U0001D4D0lie"};
  // A surrogate pair stays whole; upper-casing leaves a symbol as it is.
  EXPECT_EQ(FormaterNomPersonne(u"", prenoms, u"", u"", 10), u"\U0001D4D0.");
  const std::vector<String> accent = {u"\u00e9mile"};
  // Trimming acts on the finished text, not on its parts: the leading space goes, but the tab
  // stays since the initial now follows it.
  EXPECT_EQ(FormaterNomPersonne(u" Martin\t", accent, u"", u"", 6), u"Martin\t \u00c9.");
  EXPECT_EQ(FormaterNomPersonne(u"", accent, u"", u"Mme", 1), u"Mme");
  EXPECT_EQ(FormaterNomPersonne(u"", {}, u"", u"", 25), u"");
}

}  // namespace
