#include "CommunProduits/Objets/Texte/TableauxChaines.h"

#include "tests/Support/Support.h"

namespace {

TEST(JoindreNonVides, LesVidesNAjoutentNiTexteNiSeparateur) {
  EXPECT_EQ(JoindreNonVides({u"", u"a", u"", u"", u"b", u""}, u", "), u"a, b");
  EXPECT_EQ(JoindreNonVides({u"", u""}, u", "), u"");
  const std::vector<String> textes = {u"x", u"", u"y", u"z"};
  EXPECT_EQ(JoindreNonVides(textes, u"-"), u"x-y-z");
}

TEST(TableauChaines, GardeLesChainesDansLOrdre) {
  const std::vector<String> tableau = TableauChaines({u"a", u"", u"c"});
  EXPECT_EQ(tableau, (std::vector<String>{u"a", u"", u"c"}));
  std::vector<String> copie = CopierTableauChaines(tableau);
  copie[0] += u"!";
  EXPECT_EQ(tableau[0], u"a");
  EXPECT_NE(copie[2].data(), tableau[2].data());
}

}  // namespace
