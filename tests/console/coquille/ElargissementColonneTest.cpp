/*
 * Checks how extra width is shared among columns by weight, with optional caps, against an
 * in-memory set of columns. Rules go into the table first; Elargir then reaches the columns by
 * name through the interface, changes their widths and returns the pixels it handed out. The table
 * of cases compares both that total and each column's own growth.
 */
#include "console/coquille/ElargissementColonne.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Columns by name: a hidden one has no position.
class TColonnesEssai final : public IColonnesElargissables {
 public:
  struct TColonne {
    String Nom;
    bool Affichee;
    int32_t Largeur;
  };
  explicit TColonnesEssai(std::vector<TColonne> AColonnes) : Colonnes(std::move(AColonnes)) {}

  // A hidden column gives -1 just as an unknown name does. The index counts hidden columns too,
  // since it is a place in Colonnes.
  int32_t IndiceColonneAffichee(StringView ANom) override {
    for (size_t i = 0; i < Colonnes.size(); ++i)
      if (Colonnes[i].Nom == ANom && Colonnes[i].Affichee) return static_cast<int32_t>(i);
    return -1;
  }
  // at() throws on -1, so using a failed lookup as an index fails the test instead of reading
  // stray memory.
  int32_t GetLargeur(int32_t AIndice) override { return Colonnes.at(AIndice).Largeur; }
  void SetLargeur(int32_t AIndice, int32_t ALargeur) override {
    Colonnes.at(AIndice).Largeur = ALargeur;
  }

  std::vector<TColonne> Colonnes;
};

struct TRegle {
  const char16_t* Nom;
  int32_t Coeff;
  // Zero means no cap: "capped first" stops a at 10 while b, at 0, takes the other 90.
  int32_t Maximum;
};

}  // namespace

TEST(ElargissementColonne, SharesFollowWeightsCapsAndShownColumns) {
  // Columns a, b, c start at 50 pixels; c is hidden in the cases that say so.
  const struct {
    const char* Cas;
    // Order matters for rounding only: three weights of 1 on 100 give 33, 33 and 34, the last
    // taking the remainder, whereas a cap gives 10 and 90 whether its rule comes first or last.
    std::vector<TRegle> Regles;
    bool CMasquee;
    int32_t Espace;
    std::vector<int32_t> Parts;  // a, b, c
    // Less than Espace when caps stop every column: 10 + 30 = 40 out of 100.
    int32_t Donne;
  } cas[] = {
      {"weights 1 and 3", {{u"a", 1, 0}, {u"b", 3, 0}}, false, 100, {25, 75, 0}, 100},
      {"capped first", {{u"a", 1, 10}, {u"b", 1, 0}}, false, 100, {10, 90, 0}, 100},
      {"capped last", {{u"b", 1, 0}, {u"a", 1, 10}}, false, 100, {10, 90, 0}, 100},
      {"three weights of 1",
       {{u"a", 1, 0}, {u"b", 1, 0}, {u"c", 1, 0}},
       false,
       100,
       {33, 33, 34},
       100},
      {"hidden column left out of the weights",
       {{u"a", 1, 0}, {u"c", 3, 0}},
       true,
       100,
       {100, 0, 0},
       100},
      {"negative width, weights 1 and 3",
       {{u"a", 1, 0}, {u"b", 3, 0}},
       false,
       -100,
       {-25, -75, 0},
       -100},
      {"a cap does not limit a negative share",
       {{u"a", 1, 10}, {u"b", 1, 0}},
       false,
       -100,
       {-50, -50, 0},
       -100},
      {"every column capped", {{u"a", 1, 10}, {u"b", 2, 30}}, false, 100, {10, 30, 0}, 40},
      {"only hidden columns", {{u"c", 1, 0}}, true, 100, {0, 0, 0}, 0},
      {"no rule", {}, false, 100, {0, 0, 0}, 0},
      {"unknown column", {{u"z", 1, 0}}, false, 100, {0, 0, 0}, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TColonnesEssai colonnes({{u"a", true, 50}, {u"b", true, 50}, {u"c", !c.CMasquee, 50}});
    TTableElargissementsColonnes table;
    for (const TRegle& regle : c.Regles)
      table.DefinirElargissement(regle.Nom, regle.Coeff, regle.Maximum);
    EXPECT_EQ(table.Elargir(colonnes, c.Espace), c.Donne);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(colonnes.Colonnes[i].Largeur - 50, c.Parts[i]) << i;
  }
}

TEST(ElargissementColonne, AWeightOfZeroIsNeverKeptAndClearForgetsEveryRule) {
  TTableElargissementsColonnes table;
  table.DefinirElargissement(u"a", 0, 10);
  EXPECT_EQ(table.GetCount(), 0);
  table.DefinirElargissement(u"a", 1, 0);
  // The same name again adds a second rule and does not replace the first.
  table.DefinirElargissement(u"a", 1, 0);
  EXPECT_EQ(table.GetCount(), 2);
  // Both rules of one name widen it.
  TColonnesEssai colonnes({{u"a", true, 0}});
  EXPECT_EQ(table.Elargir(colonnes, 10), 10);
  EXPECT_EQ(colonnes.Colonnes[0].Largeur, 10);
  table.Clear();
  EXPECT_EQ(table.Elargir(colonnes, 10), 0);
}
