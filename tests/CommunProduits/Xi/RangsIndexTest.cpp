#include "CommunProduits/Xi/RangsIndex.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

TEST(RangsIndex, PositionsOutsideTheViewGiveZero) {
  TTableTest<TypePersonne> table;
  const uint32_t b = table->AjouterArticle(Personne(u"b"));
  const uint32_t a = table->AjouterArticle(Personne(u"a"));
  const String champs[] = {u"nom"};
  TIndexComparaison_* index = table->DeclarerIndexChamps(false, champs);
  EXPECT_EQ(NombreIndex(*index), 2);
  EXPECT_EQ(NumeroAuRangIndex(*index, 1), a);
  EXPECT_EQ(NumeroAuRangIndex(*index, 2), b);
  EXPECT_EQ(NumeroAuRangIndex(*index, 0), 0u);
  EXPECT_EQ(NumeroAuRangIndex(*index, 3), 0u);
  EXPECT_EQ(NumeroAuRangIndex(*index, -1), 0u);
  EXPECT_EQ(RangIndexDuNumero(*index, a), 1);
  EXPECT_EQ(RangIndexDuNumero(*index, b), 2);
  EXPECT_EQ(RangIndexDuNumero(*index, 0), 0);
  EXPECT_EQ(RangIndexDuNumero(*index, b + a + 7), 0);
}

}  // namespace
