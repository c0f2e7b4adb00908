#include "CommunProduits/Objets/Texte/FinsDeLigne.h"

#include "tests/Support/Support.h"

namespace {

struct CasFins {
  const char16_t* Texte;
  const char16_t* EnLF;
  const char16_t* EnCRLF;
};

TEST(AjusterFinsDeLigne, ChaqueFormeDeFinDevientCelleDuStyle) {
  const CasFins cas[] = {
      {u"a\r\nb\rc\nd", u"a\nb\nc\nd", u"a\r\nb\r\nc\r\nd"},
      // LF CR is two breaks, CR CR LF too.
      {u"a\n\rb", u"a\n\nb", u"a\r\n\r\nb"},
      {u"a\r\r\nb", u"a\n\nb", u"a\r\n\r\nb"},
      {u"\r", u"\n", u"\r\n"},
      {u"a\r\n", u"a\n", u"a\r\n"},
      {u"sans fin", u"sans fin", u"sans fin"},
      {u"", u"", u""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(AjusterFinsDeLigne(c.Texte, TypeStyleFinDeLigne::LF), c.EnLF);
    EXPECT_EQ(AjusterFinsDeLigne(c.Texte, TypeStyleFinDeLigne::CRLF), c.EnCRLF);
  }
  EXPECT_EQ(AjusterFinsDeLigneParDefaut(u"a\nb"), u"a\r\nb");
}

struct CasCoupe {
  const char16_t* Texte;
  int Largeur;
  const char16_t* Attendu;
};

// Lines written with "|" as the break, to keep the expected texts readable.
TEST(CouperLignes, CoupeApresLeDernierBlancOuALaLargeurEtGardeLesCoupuresExistantes) {
  const CasCoupe cas[] = {
      {u"aaaa bbbb", 5, u"aaaa |bbbb"},
      {u"aaaa bbbb", 9, u"aaaa bbbb"},
      {u"aaaa bbbb", 4, u"aaaa| |bbbb"},
      {u"aaaaaaaaaa", 4, u"aaaa|aaaa|aa"},
      {u"aaaaaaaa", 4, u"aaaa|aaaa"},
      {u"aa bb cc dd", 6, u"aa bb |cc dd"},
      // The blank may be the first character: the first line is that blank alone.
      {u" aaaaaa", 3, u" |aaa|aaa"},
      // Existing breaks stay, and each part is wrapped on its own.
      {u"aaaaaa|b", 3, u"aaa|aaa|b"},
      {u"ab|cdefgh ij", 4, u"ab|cdef|gh |ij"},
      {u"||", 1, u"||"},
      // A text within the width keeps its breaks as they are.
      {u"a|b", 3, u"a|b"},
      {u"", 3, u""},
      // The width of a first line after a blank cut does not count the break.
      {u"a b c d e", 2, u"a |b |c |d |e"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(CouperLignes(c.Texte, u"|", c.Largeur), c.Attendu)
        << EnUtf8(c.Texte) << " largeur " << c.Largeur;
}

TEST(CouperLignes, CoupureDePlusieursCaracteres) {
  EXPECT_EQ(CouperLignesParDefaut(u"aaaa bbbb", 5), u"aaaa \r\nbbbb");
  EXPECT_EQ(CouperLignesStyle(u"aaaa bbbb", TypeStyleFinDeLigne::LF, 5), u"aaaa \nbbbb");
  // A lone CR or LF is not the break: it counts as an ordinary character.
  EXPECT_EQ(CouperLignesParDefaut(u"ab\ncd\r\nef", 3), u"ab\n\r\ncd\r\nef");
}

TEST(CouperLignes, LargeurNulleOuNegativeRendLeTexteSansBoucler) {
  for (int largeur : {0, -1}) EXPECT_EQ(CouperLignes(u"aaaa bbbb", u"|", largeur), u"aaaa bbbb");
}

TEST(CouperLignes, UnePaireDeSubstitutionNEstJamaisCoupee) {
  const String smiley = u"\U0001F600";
  EXPECT_EQ(CouperLignes(u"ab" + smiley + u"cd", u"|", 3), u"ab|" + smiley + u"c|d");
  // A width of one still moves forward, a pair at a time.
  EXPECT_EQ(CouperLignes(smiley + smiley, u"|", 1), smiley + u"|" + smiley);
}

TEST(CouperLignes, UnTexteTresLongNEpuisePasLaPile) {
  const String texte(2'000'000, u'a');
  const String resultat = CouperLignes(texte, u"|", 1);
  EXPECT_EQ(resultat.size(), texte.size() * 2 - 1);
  EXPECT_EQ(resultat.substr(0, 6), u"a|a|a|");
}

}  // namespace
