/*
 * Tests the scoring that ranks candidates against a typed text, with worked cases first, then with
 * random texts compared to a slow, plain rewriting of the same search. The first pass takes texts
 * equal to the typed one or containing it whole; the second, run only when the first gave fewer
 * results than the maximum, looks for the words one by one. Higher levels come first, and those of
 * the second pass are negative. Both sides describe a result as the same line of text, so they
 * compare as strings.
 */
#include "CommunProduits/Affichage/Widgets/ScoresRecherche.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The candidates with their normalised copies, kept alive for the search.
struct TCandidats {
  // Liste points into these two vectors, so both are complete before it is filled and must not
  // grow afterwards. A copy of the struct would still point into the first one.
  std::vector<String> Textes, Normalises;
  std::vector<TCandidatRecherche> Liste;

  explicit TCandidats(std::vector<String> ATextes) : Textes(std::move(ATextes)) {
    for (const String& texte : Textes) Normalises.push_back(NormaliserRecherche(texte));
    for (size_t i = 0; i < Textes.size(); ++i)
      Liste.push_back({&Textes[i], &Normalises[i], reinterpret_cast<TObject*>(i + 1)});
  }
};

std::string Masque(const std::vector<uint8_t>& AMasque) {
  std::string texte;
  for (uint8_t valeur : AMasque) texte += valeur ? '1' : '0';
  return texte;
}

// "text level type mask" per result, in order.
std::vector<std::string> Decrire(const TSearchResults& AResultats) {
  std::vector<std::string> lignes;
  for (const TResultInfo& r : AResultats)
    lignes.push_back(EnUtf8(r.FString) + " " + std::to_string(r.FMatchLevel) + " " +
                     std::to_string(r.FMatchType) + " " + Masque(r.FWordMask));
  return lignes;
}

TEST(ScoresRecherche, TableDesCas) {
  struct TCas {
    const char16_t* Tape;
    TypeSearchDepth Profondeur;
    std::vector<String> Candidats;
    std::vector<std::string> Attendu;
  };
  // Equal texts give 100 or 99, and the whole typed text at position p gives 50 - p, so Fête gives
  // 50 - 2 = 48. Words found in order give minus the sum of their positions; out of order, 50
  // less: "dupont jean" in Jean Dupont gives -50 - (6 + 1) = -57. At position 50 the first pass
  // reaches 0, which is no match. In XAX the second "a" finds no free letter.
  const TCas cas[] = {
      {u"ete",
       sdPosIndependant,
       {u"Été", u"ETE", u"Fête"},
       {"ETE 100 0 111", "Été 99 0 111", "Fête 48 1 0111"}},
      {u"dupont jean", sdPosIndependant, {u"Jean Dupont"}, {"Jean Dupont -57 2 11110111111"}},
      {u"dupont jean", sdPosDependant, {u"Jean Dupont"}, {}},
      {u"dupont jean", sdExactContains, {u"Jean Dupont"}, {}},
      {u"jean dupont", sdPosDependant, {u"Jean Dupont"}, {"Jean Dupont 99 0 11111111111"}},
      // Words in typed order: minus the sum of their positions.
      {u"jean  dupont",
       sdPosDependant,
       {u"M. Jean-Paul Dupont"},
       {"M. Jean-Paul Dupont -18 2 0001111000000111111"}},
      {u"a a", sdPosIndependant, {u"XAX"}, {}},
      {u"a a", sdPosIndependant, {u"XAXA"}, {"XAXA -6 2 0101"}},
      // The whole text from position 50 on: left by the first pass, taken by the second.
      {u"zz",
       sdPosIndependant,
       {String(49, u'x') + u"zz"},
       {std::string(49, 'x') + "zz -50 2 " + std::string(49, '0') + "11"}},
      {u"zz",
       sdPosIndependant,
       {String(48, u'x') + u"zz"},
       {std::string(48, 'x') + "zz 1 1 " + std::string(48, '0') + "11"}},
      // Equal levels: ASCII letters folded, other characters by code, a prefix first.
      {u"ab",
       sdExactContains,
       {u"éab", u"[ab", u"xabz", u"Xab", u"wab"},
       {"wab 48 1 011", "Xab 48 1 011", "xabz 48 1 0110", "[ab 48 1 011", "éab 48 1 011"}},
      // A quoted part is one word.
      {u"\"le chat\" noir",
       sdPosIndependant,
       {u"le noir chat", u"noir le chat"},
       {"noir le chat -57 2 111101111111"}},
  };
  for (const TCas& c : cas) {
    const TCandidats candidats(c.Candidats);
    const TSearchResults resultats = ChercherCandidats(c.Tape, candidats.Liste, c.Profondeur, 8);
    EXPECT_EQ(Decrire(resultats), c.Attendu) << EnUtf8(c.Tape) << " depth " << int(c.Profondeur);
  }
}

TEST(ScoresRecherche, LaSecondePasseNeTourneQueSousMaxResultsEtVaJusquAuBout) {
  std::vector<String> textes;
  for (int i = 0; i < 20; ++i) textes.push_back(u"Salle " + DepuisUtf8(std::to_string(i)));
  textes.push_back(String(60, u'x') + u"salle");  // too far for the first pass
  const TCandidats nombreux(textes);
  // The limit of 8 does not cut the 20 matches; it only keeps the second pass from running, and
  // the last text, with "salle" at position 61, would need that pass.
  TSearchResults resultats = ChercherCandidats(u"salle", nombreux.Liste, sdPosIndependant, 8);
  EXPECT_EQ(resultats.size(), 20u) << "every first-pass match, none of the second";

  // Under the limit, every other candidate goes through the second pass.
  std::vector<String> mots(12, u"A. Salle");
  // This is the only first-pass match, so the second pass runs and adds the twelve others, past
  // the limit of 8. In A. Salle, SALLE is at 4 with no A after it, so the A at 1 is taken out of
  // order: -50 - 4 - 1 = -55.
  mots.push_back(u"Salle A");
  const TCandidats quelques(mots);
  resultats = ChercherCandidats(u"salle a", quelques.Liste, sdPosIndependant, 8);
  ASSERT_EQ(resultats.size(), 13u);
  EXPECT_EQ(resultats.front().FMatchLevel, 99);
  EXPECT_EQ(resultats.back().FMatchLevel, -50 - 4 - 1);
}

// The steps of the search as written, position by position from 1, for the differential test.
class TRechercheLente {
 public:
  // Positions count from 1 and 0 means not found; an empty ASous is never found.
  static int Pos(const String& ASous, const String& ATexte, int ADepuis = 1) {
    if (ASous.empty()) return 0;
    for (int p = ADepuis; p + static_cast<int>(ASous.size()) - 1 <= static_cast<int>(ATexte.size());
         ++p)
      if (ATexte.compare(p - 1, ASous.size(), ASous) == 0) return p;
    return 0;
  }

  static std::vector<std::string> Chercher(const String& ATape,
                                           const std::vector<String>& ACandidats,
                                           TypeSearchDepth ADepth, int AMax) {
    const String t = NormaliserRecherche(ATape);
    const std::vector<String> mots = DecouperMots(t);
    const String j = JoindreMots(mots);
    std::vector<std::string> lignes;
    std::vector<bool> pris(ACandidats.size());
    for (size_t i = 0; i < ACandidats.size(); ++i) {
      const String e = NormaliserRecherche(ACandidats[i]);
      std::vector<uint8_t> masque(e.size(), 0);
      int niveau = 0, type = 0;
      if (e == t) {
        // The candidate as written is compared with the normalised text, which is why "ete" gives
        // ETE 100 and Été 99.
        niveau = ACandidats[i] == t ? 100 : 99;
        masque.assign(e.size(), 1);
      } else if (const int p = Pos(j, e); p > 0) {
        niveau = 50 - p;
        type = 1;
        // The mask takes its length from t although j was sought, and stops at the end of e when t
        // runs past it.
        for (int k = p; k <= p + static_cast<int>(t.size()) - 1 && k <= static_cast<int>(e.size());
             ++k)
          masque[k - 1] = 1;
      }
      // From position 50 on, the level is no longer positive and the candidate is left to the
      // second pass.
      if (niveau > 0) {
        lignes.push_back(Ligne(ACandidats[i], niveau, type, masque));
        pris[i] = true;
      }
    }
    if (static_cast<int>(lignes.size()) < AMax && ADepth != sdExactContains) {
      for (size_t i = 0; i < ACandidats.size(); ++i) {
        if (pris[i]) continue;
        const String e = NormaliserRecherche(ACandidats[i]);
        std::vector<uint8_t> masque(e.size(), 0);
        int somme = 0, p = 0, precedent = 0, longueur = 0;
        bool desordre = false, rate = false;
        for (size_t n = 0; n < mots.size() && !rate; ++n) {
          const String& w = mots[n];
          // The next word is sought one character beyond the end of the last: after a word of 4
          // letters at 1, from 6. A word stuck to the previous one therefore counts as out of
          // order.
          p = n == 0 ? Pos(w, e) : Pos(w, e, precedent + longueur + 1);
          // Once one word is out of order, those after it are sought from the start as well, even
          // if they were found further on.
          if (p == 0 || desordre) {
            if (n == 0 || ADepth == sdPosDependant) {
              rate = true;
              break;
            }
            p = Pos(w, e);
            // Moves on to the first occurrence whose letters no earlier word has taken.
            while (p > 0) {
              bool libre = true;
              for (size_t k = 0; k < w.size(); ++k) libre = libre && masque[p - 1 + k] == 0;
              if (libre) break;
              p = Pos(w, e, p + 1);
            }
            if (p == 0) {
              rate = true;
              break;
            }
            desordre = true;
          }
          for (size_t k = 0; k < w.size(); ++k) masque[p - 1 + k] = 1;
          somme += p;
          precedent = p;
          longueur = static_cast<int>(w.size());
        }
        if (rate || mots.empty()) continue;
        const int niveau = desordre ? -50 - somme : -somme;
        if (niveau != 0) lignes.push_back(Ligne(ACandidats[i], niveau, 2, masque));
      }
    }
    return lignes;
  }

  static std::string Ligne(const String& ATexte, int ANiveau, int AType,
                           const std::vector<uint8_t>& AMasque) {
    return EnUtf8(ATexte) + " " + std::to_string(ANiveau) + " " + std::to_string(AType) + " " +
           Masque(AMasque);
  }
};

// Level first, then ASCII letters folded: a written-out form of the order of the results.
bool OrdreLent(const TResultInfo& A, const TResultInfo& B) {
  if (A.FMatchLevel != B.FMatchLevel) return A.FMatchLevel > B.FMatchLevel;
  const size_t n = std::min(A.FString.size(), B.FString.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t a = A.FString[i], b = B.FString[i];
    // Folding goes to capitals, which puts "[" after X; folding to small letters would put it
    // before.
    if (a >= u'a' && a <= u'z') a -= 32;
    if (b >= u'a' && b <= u'z') b -= 32;
    if (a != b) return a < b;
  }
  return A.FString.size() < B.FString.size();
}

TEST(ScoresRecherche, DifferentielContreLaReecritureLente) {
  const std::vector<String> lettres = {u"a", u"e", u"é", u"è", u"ê", u"E", u"É", u"i",
                                       u"o", u"ç", u"n", u"s", u"t", u"-", u" "};
  // The fixed seed draws the same texts on each run. Plain remainders are used because the results
  // of the standard distributions may differ between libraries.
  std::mt19937 alea(95);
  auto texte = [&](int ALongueurMax) {
    String s;
    const int longueur = 1 + static_cast<int>(alea() % ALongueurMax);
    for (int i = 0; i < longueur; ++i) s += lettres[alea() % lettres.size()];
    return s;
  };
  for (int essai = 0; essai < 3000; ++essai) {
    std::vector<String> textes;
    const int nombre = 1 + static_cast<int>(alea() % 10);
    for (int i = 0; i < nombre; ++i) textes.push_back(texte(9));
    const String tape = RognerRecherche(texte(5));
    // A draw made only of blanks is empty once trimmed.
    if (tape.empty()) continue;
    // The remainder is 0, 1 or 2, which have to be the values of the three depths.
    const auto profondeur = static_cast<TypeSearchDepth>(alea() % 3);
    // From 1 to 8 against 1 to 10 candidates, so the second pass runs in some trials and not in
    // others.
    const int max = 1 + static_cast<int>(alea() % 8);
    const TCandidats candidats(textes);
    const TSearchResults resultats = ChercherCandidats(tape, candidats.Liste, profondeur, max);

    std::vector<std::string> obtenu = Decrire(resultats);
    std::vector<std::string> attendu = TRechercheLente::Chercher(tape, textes, profondeur, max);
    // The slow search gives its lines by pass and candidate, not by level, so both sides are
    // sorted to compare contents alone. The order is then checked on the unsorted results, pair by
    // pair, and equal neighbours pass.
    std::sort(obtenu.begin(), obtenu.end());
    std::sort(attendu.begin(), attendu.end());
    ASSERT_EQ(obtenu, attendu) << "typed '" << EnUtf8(tape) << "' depth " << int(profondeur);
    for (size_t i = 1; i < resultats.size(); ++i)
      ASSERT_FALSE(OrdreLent(resultats[i], resultats[i - 1])) << "typed '" << EnUtf8(tape) << "'";
  }
}

}  // namespace
