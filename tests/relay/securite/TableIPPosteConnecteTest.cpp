/*
 * Declares one event name twice in different case and checks that the table keeps a single entry,
 * found under a third spelling, holding the second declaration's values.
 */
#include "relay/securite/TableIPPosteConnecte.h"

#include <gtest/gtest.h>

TEST(TableBlackListageCSEvenement, NamesDifferingInCaseNameTheSameEvent) {
  TPossede<TXiBlackListageCSEvenement> table = CreerPossede<TXiBlackListageCSEvenement>();
  table->Declarer({u"Connexion", false, true, 5, 0});
  table->Declarer({u"CONNEXION", true, true, 7, 2});
  EXPECT_EQ(table->NombreArticles(), 1);
  TypeBlackListageCSEvenement evenement;
  ASSERT_NE(table->Chercher(u"connexion", evenement), 0u);
  EXPECT_EQ(evenement.Malus, 7u);
  EXPECT_TRUE(evenement.Machine);
  EXPECT_EQ(table->Chercher(u"", evenement), 0u);
}
