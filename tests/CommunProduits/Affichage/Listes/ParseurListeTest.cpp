/*
 * Checks the search that takes a typed text to the best row of a column. Small columns of cells of
 * one kind are built on rows 1 to n, then handed with the text to ChercherParseur, whose answer
 * gives the method that matched, its weight, the row, the distance and the depth. A table covers
 * texts, numbers, dates, times, durations and values with units under French settings. The folding
 * and cutting of the typed text are checked apart, and random columns are compared with a plain
 * scan.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "CommunProduits/Affichage/Listes/ParseurListe.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

// 10/03/2025 and the days around it, as the platform counts them.
constexpr double k10Mars2025 = 45726;

using TRemplir = std::function<void(TypeInfosCell&, int32_t)>;

// Cells of one kind on rows 1 to n.
std::vector<TypeInfosCell> Colonne(int32_t ANombre, const TRemplir& ARemplir) {
  std::vector<TypeInfosCell> cellules(ANombre);
  for (int32_t i = 0; i < ANombre; ++i) {
    ARemplir(cellules[i], i);
    // Rows count from 1, so the first cell of the vector answers as row 1 in the expected results.
    cellules[i].FCellPos = {0, i + 1};
  }
  return cellules;
}

std::vector<TypeInfosCell> Textes(std::vector<const char16_t*> ATextes) {
  return Colonne(static_cast<int32_t>(ATextes.size()), [&](TypeInfosCell& ACellule, int32_t AI) {
    ACellule.CreateStd(ATextes[AI], taLeftJustify, u"");
  });
}

std::vector<TypeInfosCell> Nombres(std::vector<double> AValeurs) {
  return Colonne(static_cast<int32_t>(AValeurs.size()), [&](TypeInfosCell& ACellule, int32_t AI) {
    ACellule.CreateNombre(AValeurs[AI], 0, azVide, false);
  });
}

// One search and its whole expected answer. Ligne is the row counted from 1, or -1 when no row is
// found. Profondeur is the 1-based place of the first differing character, used by the character
// comparison and 0 for the other methods.
struct TCas {
  const char* Nom;
  TypeDrawCell Genre;
  std::function<std::vector<TypeInfosCell>()> Cellules;
  const char16_t* Tape;
  TypeMethodeParseur Methode;
  uint8_t Ponderation;
  int32_t Ligne;
  double Distance;
  int32_t Profondeur;
};

class ParseurListe : public testing::Test {
 protected:
  // The decimal comma and the day-before-month order of the typed texts depend on these settings,
  // so they are in place for the life of each test.
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
};

TEST_F(ParseurListe, TableOfKindsCellsAndTypedTexts) {
  const auto gamme = [] { return Textes({u"alpha", u"beta", u"betterave", u"gamma"}); };
  const auto dizaines = [] { return Nombres({10, 20, 30}); };
  const auto dates = [] {
    return Colonne(3, [](TypeInfosCell& ACellule, int32_t AI) {
      ACellule.CreateDate(k10Mars2025 + AI * 4, dfAnnee4Digits, 0);  // 10, 14 and 18 March
    });
  };
  const auto heures = [] {
    // Times are fractions of a day: 8, 9 and 10 o'clock. "8:30" therefore lands on 9 o'clock, half
    // an hour or 0.5 / 24 further.
    return Colonne(
        3, [](TypeInfosCell& ACellule, int32_t AI) { ACellule.CreateTime((8 + AI) / 24.0); });
  };
  const auto durees = [] {
    return Colonne(3, [](TypeInfosCell& ACellule, int32_t AI) {
      // Half a day, one day and a day and a half.
      ACellule.CreateDuree(0.5 * (AI + 1), nullptr, azVide);
    });
  };
  const auto poids = [] {
    const std::vector<std::pair<double, const char16_t*>> valeurs = {
        {5, u"kg"}, {10, u"kg"}, {10, u"lb"}, {20, u"kg"}};
    return Colonne(4, [&](TypeInfosCell& ACellule, int32_t AI) {
      ACellule.CreateValTexte(valeurs[AI].first, valeurs[AI].second, u"", 0, azVide);
    });
  };
  // For values between two cells, the first one at or above the typed value wins, not the nearest:
  // "12,5" goes to 20 at a distance of 7.5 though 10 is closer. Beyond the last value the last row
  // is kept with the weakest method. "31/02" reads as no date, so it counts as 0 and its distance
  // to the first date is that date's whole value.
  const TCas cas[] = {
      {"prefix", dwTexte, gamme, u"bet", apStartsWith, 4, 2, 0, 0},
      {"whole text", dwTexte, gamme, u"gamma", apStartsWith, 4, 4, 0, 0},
      {"deepest difference", dwTexte,
       [] {
         // Depth goes before gap. "abc" differs from "abz" at the third character by 122 - 99 =
         // 23; "axe" differs by 22 but at the second one, and "b" by 1 at the first, so both lose.
         return Textes({u"abc", u"axe", u"b"});
       },
       u"abz", apOrd, 4, 1, 23, 3},
      {"deepest then smallest gap", dwTexte,
       [] {
         // Both first cells differ at the third character, so the gap decides: "abd" is at 22 and
         // "abc" at 23.
         return Textes({u"abc", u"abd", u"b"});
       },
       u"abz", apOrd, 4, 2, 22, 3},
      // "ac" and "ae" are both one code from "ad": the one the text orders before wins.
      {"tie won by Avant", dwTexte,
       [] {
         return Textes({u"ac", u"ae"});
       },
       u"ad", apOrd, 4, 2, 1, 2},
      {"tie kept by Avant", dwTexte,
       [] {
         // The same two texts the other way round: "ae" is held from row 1 and "ac", which sorts
         // before the typed text, doesn't replace it. The winner depends on the sort order, not on
         // the row.
         return Textes({u"ae", u"ac"});
       },
       u"ad", apOrd, 4, 1, 1, 2},
      {"accented upper case", dwTexte,
       [] {
         return Textes({u"collège", u"école", u"lycée"});
       },
       u"ÉCOLE", apStartsWith, 4, 2, 0, 0},
      {"folded cells", dwTexte,
       [] {
         return Textes({u"Collège", u"École", u"Lycée"});
       },
       u"lycee", apStartsWith, 4, 3, 0, 0},
      {"25 characters as 20", dwTexte,
       [] {
         // The typed text is cut to its first 20 letters, a to t, which is exactly the second
         // cell. The first cell is shorter than the typed text, so it can't begin with it.
         return Textes({u"abcdefghij", u"abcdefghijklmnopqrst", u"b"});
       },
       u"abcdefghijklmnopqrstuvwxy", apStartsWith, 4, 2, 0, 0},
      {"equal number", dwNombre, dizaines, u"20", apValeur, 4, 2, 0, 0},
      {"between two numbers", dwNombre, dizaines, u"25", apValeurPresque, 3, 3, 5, 0},
      {"decimal comma", dwNombre, dizaines, u"12,5", apValeurPresque, 3, 2, 7.5, 0},
      {"above all numbers", dwNombre, dizaines, u"99", apPire, 1, 3, 3, 0},
      // The first value above is 10, but "30" begins with the text.
      {"prefix beats a near value", dwNombre, dizaines, u"3", apStartsWith, 4, 3, 0, 0},
      // A text that reads as no value stands for 0.
      {"a text in a number column", dwNombre, dizaines, u"zz", apValeurPresque, 3, 1, 10, 0},
      {"time between two", dwTime, heures, u"8:30", apValeurPresque, 3, 2, 0.5 / 24, 0},
      {"equal duration", dwDuree, durees, u"1", apValeur, 4, 2, 0, 0},
      {"day alone, month and year of the first date", dwDate, dates, u"14", apValeur, 4, 2, 0, 0},
      {"day alone between two dates", dwDate, dates, u"15", apValeurPresque, 3, 3, 3, 0},
      {"day and month", dwDate, dates, u"18/03", apValeur, 4, 3, 0, 0},
      {"impossible day", dwDate, dates, u"31/02", apValeurPresque, 3, 1, k10Mars2025, 0},
      {"value with a unit between", dwValTexte, poids, u"15", apValeurTextePresque, 3, 4, 5, 0},
      {"value without unit", dwValTexte, poids, u"10", apValeur, 4, 2, 0, 0},
      {"value and the unit's start", dwValTexte, poids, u"10 l", apStartsWith, 4, 3, 0, 0},
      {"empty text", dwTexte, gamme, u"", apPire, 0, -1, 8, 0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<TypeInfosCell> cellules = c.Cellules();
    const TMatchParse m = ChercherParseur(c.Tape, cellules, c.Genre);
    EXPECT_EQ(m.Methode, c.Methode);
    EXPECT_EQ(m.Ponderation, c.Ponderation);
    EXPECT_EQ(m.Index, c.Ligne);
    // Times and durations are fractions in floating point, so the distance is compared with a
    // tolerance.
    EXPECT_NEAR(m.Distance, c.Distance, 1e-9);
    EXPECT_EQ(m.Profondeur, c.Profondeur);
  }
}

TEST_F(ParseurListe, TypedTextIsFoldedAndCutToTwentyCodePoints) {
  EXPECT_EQ(PreparerTexteParseur(u"ÉCOLE Ça"), u"ecole ca");
  EXPECT_EQ(PreparerTexteParseur(u"abcdefghijklmnopqrstuvwxy"), u"abcdefghijklmnopqrst");
  // A pair of surrogates counts once and is never cut in two.
  const String paires = String(19, u'a') + u"\U0001F600\U0001F600";
  // 19 letters and two pairs make 21 code points in 23 code units. The cut to 20 code points keeps
  // 21 units, the first pair whole.
  EXPECT_EQ(PreparerTexteParseur(paires), String(19, u'a') + u"\U0001F600");
}

// The oracle: a plain scan with the same two folding functions.
int32_t PremierPrefixe(const std::vector<String>& ATextes, StringView ATape) {
  // Lower case first, then accents, on both the typed text and the cells: comparing a folded text
  // with an unfolded one would miss matches such as "É" and "e". An empty typed text matches no
  // row and gives -1.
  const String tape = SupprimerAccents(MinusculesInvariantes(ATape));
  for (size_t i = 0; i < ATextes.size(); ++i)
    if (!tape.empty() && SupprimerAccents(MinusculesInvariantes(ATextes[i])).starts_with(tape))
      return static_cast<int32_t>(i + 1);
  return -1;
}

TEST_F(ParseurListe, PrefixAnswerIsTheFirstFoldedPrefixOfRandomColumns) {
  // A fixed seed, so a failing column number can be found again by running the same build.
  std::mt19937 alea(92);
  // The letters fold to just a, e, c and b, so that short words share prefixes often, and many of
  // them only once case and accents are gone.
  const std::u16string lettres = u"aAàÀeEéÉèçCbB";
  const auto mot = [&](int32_t AMax) {
    String texte;
    const int32_t longueur = std::uniform_int_distribution<int32_t>(1, AMax)(alea);
    for (int32_t i = 0; i < longueur; ++i)
      texte += lettres[std::uniform_int_distribution<size_t>(0, lettres.size() - 1)(alea)];
    return texte;
  };
  int32_t prefixes = 0;
  for (int32_t colonne = 0; colonne < 1000; ++colonne) {
    std::vector<String> textes(std::uniform_int_distribution<int32_t>(1, 40)(alea));
    for (String& texte : textes) texte = mot(6);
    // One to three letters against words of one to six: the typed text is never empty but may be
    // longer than a cell.
    const String tape = mot(3);
    std::vector<TypeInfosCell> cellules =
        Colonne(static_cast<int32_t>(textes.size()), [&](TypeInfosCell& ACellule, int32_t AI) {
          ACellule.CreateStd(textes[AI], taLeftJustify, u"");
        });
    const TMatchParse m = ChercherParseur(tape, cellules, dwTexte);
    const int32_t attendu = PremierPrefixe(textes, tape);
    SCOPED_TRACE(testing::Message() << "column " << colonne);
    // Checked in both directions: a prefix the scan finds must be answered as a prefix, and no
    // prefix may be claimed where the scan finds none.
    EXPECT_EQ(m.Methode == apStartsWith, attendu >= 0);
    if (attendu >= 0) {
      EXPECT_EQ(m.Index, attendu);
      ++prefixes;
    }
  }
  // Both sides of the question were asked.
  EXPECT_GT(prefixes, 100);
  EXPECT_LT(prefixes, 900);
}

}  // namespace
