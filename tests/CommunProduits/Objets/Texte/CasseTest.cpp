#include "CommunProduits/Objets/Texte/Casse.h"

#include "tests/Support/Support.h"

namespace {

struct CasCasse {
  const char16_t* Texte;
  const char16_t* Majuscules;
  const char16_t* Minuscules;
};

TEST(CasseInvariante, ParCodePointSansChangerLaLongueur) {
  const CasCasse cas[] = {
      {u"Élève", u"ÉLÈVE", u"élève"},
      // Full mappings would give "SS" and "ﬁ" -> "FI": the simple ones keep one code point.
      {u"straße", u"STRAßE", u"straße"},
      {u"ﬁn", u"ﬁN", u"ﬁn"},
      {u"ŒUVRE œuvre", u"ŒUVRE ŒUVRE", u"œuvre œuvre"},
      // Turkish letters: no locale rule, the dotless i and dotted I map to the ASCII letters.
      {u"\u0131\u0130iI", u"I\u0130II", u"\u0131iii"},
      {u"", u"", u""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(MajusculesInvariantes(c.Texte), c.Majuscules) << EnUtf8(c.Texte);
    EXPECT_EQ(MinusculesInvariantes(c.Texte), c.Minuscules) << EnUtf8(c.Texte);
  }
}

TEST(CasseInvariante, LesPairesDeSubstitutionSontConvertiesEntieres) {
  // Deseret long I: capital U+10400, small U+10428.
  EXPECT_EQ(MajusculesInvariantes(u"a\U00010428b"), u"A\U00010400B");
  EXPECT_EQ(MinusculesInvariantes(u"A\U00010400B"), u"a\U00010428b");
}

TEST(CasseInvariante, LesSubstitutionsIsoleesRestentTellesQuelles) {
  const String texte = {u'a', 0xD801, u'b', 0xDC00};
  EXPECT_EQ(MajusculesInvariantes(texte), (String{u'A', 0xD801, u'B', 0xDC00}));
}

}  // namespace
