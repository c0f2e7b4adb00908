/*
 * Exercises the two text readers used for translations. AnalyserChaines goes through chaine
 * elements and hands key, text and number prefix to a callback, which the tests collect into a
 * list. TLecteurDrc is pulled instead: Suivante yields the next define, then LireValeur looks up
 * the string for a name, moving forward through the rows.
 */
#include "CommunProduits/Application/Traduction/AnalyseTraductions.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"

namespace {

// The comparison lets whole lists be checked at once, and the stream operator makes a failed check
// readable.
struct Entree {
  String Cle, Texte, Prefixe;
  bool operator==(const Entree&) const = default;
  friend std::ostream& operator<<(std::ostream& AFlux, const Entree& A) {
    return AFlux << EnUtf8(A.Cle) << "|" << EnUtf8(A.Texte) << "|" << EnUtf8(A.Prefixe);
  }
};

std::vector<Entree> Chaines(StringView ATexte) {
  std::vector<Entree> entrees;
  AnalyserChaines(ATexte, [&](const String& ACle, const String& ATexte, const String& APrefixe) {
    entrees.push_back({ACle, ATexte, APrefixe});
  });
  return entrees;
}

TEST(AnalyseChaines, NumbersKeysTextsAndEmptyElements) {
  struct Cas {
    const char16_t* Texte;
    std::vector<Entree> Attendu;
  };
  // The prefix is the number plus a space. Texts are trimmed, entities decoded and line breaks
  // turned into CR LF: "b\r" becomes "b" and "c\rd" becomes "c\r\nd". An element without its
  // closing tag is dropped.
  const Cas cas[] = {
      {u"<chaine numero=\"7\" cle=\"A\"/>", {{u"A", u"", u"7 "}}},
      {u"<chaine numero=\"412\" cle=\"U_RS_X\"> Connexion\nen cours &amp; &lt;x&gt; </chaine>",
       {{u"U_RS_X", u"Connexion\r\nen cours & <x>", u"412 "}}},
      // An element without numero takes the next element's number, then none.
      {u"<chaine cle=\"A\">a</chaine><chaine numero=\"2\" cle=\"B\">b\r</chaine>"
       u"<chaine cle=\"C\">c\rd</chaine>",
       {{u"A", u"a", u"2 "}, {u"B", u"b", u"2 "}, {u"C", u"c\r\nd", u""}}},
      {u"<chaine cle=\"a&quot;b\">x</chaine><chaine cle=\"sans fin\">y", {{u"a\"b", u"x", u""}}},
      {u"rien", {}},
  };
  for (const Cas& c : cas) EXPECT_EQ(Chaines(c.Texte), c.Attendu) << EnUtf8(c.Texte);
  // An entity without its semicolon raises instead of being kept as text.
  EXPECT_THROW(Chaines(u"<chaine cle=\"A\">a &amp b</chaine>"), Exception);
}

TEST(AnalyseDrc, DefinesAndEscapedValues) {
  const String drc =
      u"// header\r\n#define Unite_RS_A 65535\r\n#define Unite_RS_B 65534\r\n"
      u"#define Unite_RS_C 65533\r\n\r\nSTRINGTABLE\r\nBEGIN\r\n"
      u"\tUnite_RS_A,\tL\"\\x00e9t\\x00e9 \\\"x\\\"\\r\\n\"\r\n"
      u"\tUnite_RS_B,\tL\"a\\tb\\\\c\\n\\xzz\"\r\n"
      u"\tUnite_RS_C,\tL\"fin\\\r\nEND\r\n";
  TLecteurDrc lecteur(drc);
  String nom;
  int32_t identifiant = 0;
  ASSERT_TRUE(lecteur.Suivante(nom, identifiant));
  EXPECT_EQ(nom, u"Unite_RS_A");
  EXPECT_EQ(identifiant, 65535);
  EXPECT_EQ(lecteur.LireValeur(nom), u"été \"x\"\r\n");
  ASSERT_TRUE(lecteur.Suivante(nom, identifiant));
  EXPECT_EQ(identifiant, 65534);
  // A lone \n is expanded to CR LF, while the \r\n of the first value is not doubled. The unknown
  // escape \xzz loses just its backslash.
  EXPECT_EQ(lecteur.LireValeur(nom), u"a\tb\\c\r\nxzz");
  ASSERT_TRUE(lecteur.Suivante(nom, identifiant));
  EXPECT_EQ(lecteur.LireValeur(u"Unite_RS_A"), u"") << "rows are searched forward only";
  EXPECT_FALSE(lecteur.Suivante(nom, identifiant));

  // A malformed number raises rather than being read as 6.
  TLecteurDrc mauvais(u"#define A_RS_B 6x535\r\n");
  EXPECT_THROW(mauvais.Suivante(nom, identifiant), EConvertError);
}

}  // namespace
