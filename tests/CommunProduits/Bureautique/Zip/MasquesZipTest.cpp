/*
 * Pins how entry names are matched against masks. A table covers CorrespondAuxMasques, which takes
 * a list separated by semicolons; fixed cases cover the single-mask CorrespondJoker. Random pairs
 * then compare CorrespondJoker with the plain recursive rule, and a last case checks that it stays
 * fast.
 */
#include "CommunProduits/Bureautique/Zip/MasquesZip.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(MasquesZip, LignesDeReference) {
  // A mask without a folder matches at any depth, while "sub\*.txt" needs the folder. A drive or
  // share prefix is ignored, blank items match nothing, and case is ignored for accented letters
  // too.
  const struct {
    const char16_t* Nom;
    bool Dossier;
    const char16_t* Masques;
    bool Attendu;
  } cas[] = {
      {u"a/b.XML", false, u"*.xml; *.txt", true},
      {u"c.txt", false, u"*.xml; *.txt", true},
      {u"d.doc", false, u"*.xml; *.txt", false},
      {u"sub/x.txt", false, u"sub\\*.txt", true},
      {u"x.txt", false, u"sub\\*.txt", false},
      {u"sub/x.txt", false, u"C:\\sub\\*.txt", true},
      {u"sub/x.txt", false, u"\\\\serveur\\partage\\sub\\*.txt", true},
      {u"docs/", true, u"*", true},
      {u"docs/", true, u"docs", true},
      {u"x.txt", false, u"", false},
      {u"x.txt", false, u" ; x.t?t", true},
      {u"été.txt", false, u"ÉTÉ.*", true},
  };
  for (const auto& c : cas)
    EXPECT_EQ(CorrespondAuxMasques(c.Nom, c.Dossier, c.Masques), c.Attendu)
        << EnUtf8(c.Nom) << " / " << EnUtf8(c.Masques);
}

TEST(MasquesZip, JokerDeBase) {
  // An empty text fails even against "*", and "*.*" needs no dot.
  EXPECT_FALSE(CorrespondJoker(u"", u"*"));
  EXPECT_TRUE(CorrespondJoker(u"", u""));
  EXPECT_TRUE(CorrespondJoker(u"abc", u"*.*"));
  EXPECT_TRUE(CorrespondJoker(u"abc", u"a*"));
  EXPECT_FALSE(CorrespondJoker(u"abc", u"a?"));
}

// The rule as first written: every later position tried after a "*".
bool Recursif(std::u16string_view T, std::u16string_view M) {
  if (M.empty()) return T.empty();
  if (M[0] == u'*') {
    if (M.size() == 1) return true;
    // The bound includes T.size(), so an empty rest still gets one try, as for "a" against "a**".
    for (size_t i = 0; i <= T.size(); ++i)
      if (Recursif(T.substr(i), M.substr(1))) return true;
    return false;
  }
  return !T.empty() && (M[0] == u'?' || M[0] == T[0]) && Recursif(T.substr(1), M.substr(1));
}

TEST(MasquesZip, MemesReponsesQueLaRegleRecursive) {
  std::mt19937 alea(12345);
  const auto tirer = [&](const char16_t* AAlphabet, size_t ATailleAlphabet, size_t AMax) {
    String texte(alea() % (AMax + 1), u' ');
    for (char16_t& c : texte) c = AAlphabet[alea() % ATailleAlphabet];
    return texte;
  };
  for (int i = 0; i < 20000; ++i) {
    const String texte = tirer(u"ab", 2, 8);
    const String masque = tirer(u"ab*?", 4, 6);
    // Empty texts are skipped because the two rules differ there: Recursif accepts "" against "*",
    // CorrespondJoker does not.
    if (texte.empty() || masque == u"*" || masque == u"*.*") continue;
    ASSERT_EQ(CorrespondJoker(texte, masque), Recursif(texte, masque))
        << EnUtf8(texte) << " / " << EnUtf8(masque);
  }
}

TEST(MasquesZip, UnMasqueHostileRepondAussitot) {
  // Exponential backtracking would not end within the test's time limit.
  EXPECT_FALSE(CorrespondJoker(String(10000, u'a'), u"*a*a*a*a*a*a*a*a*b"));
}

}  // namespace
