#include "CommunProduits/Internet/EnsembleChainesTrie.h"

#include <gtest/gtest.h>

namespace {

TEST(EnsembleChainesTrie, RognageCasseEtOrdre) {
  TEnsembleChainesTrie ensemble;
  EXPECT_TRUE(ensemble.Ajouter(u"  Proxy:80\t"));
  EXPECT_FALSE(ensemble.Ajouter(u"PROXY:80"));  // same value in another case
  EXPECT_FALSE(ensemble.Ajouter(u" \x01 "));    // empty once trimmed
  EXPECT_TRUE(ensemble.Ajouter(u"b"));
  EXPECT_TRUE(ensemble.Ajouter(u"A"));
  EXPECT_TRUE(ensemble.Ajouter(u"é"));  // accents kept: not equal to "e"
  EXPECT_TRUE(ensemble.Ajouter(u"e"));
  EXPECT_EQ(ensemble.Elements(), (std::vector<String>{u"A", u"b", u"e", u"é", u"Proxy:80"}));

  EXPECT_TRUE(ensemble.Contient(u"proxy:80"));
  EXPECT_FALSE(ensemble.Contient(u" proxy:80"));  // lookups take the key as given
  EXPECT_TRUE(ensemble.Supprimer(u" PROXY:80 "));
  EXPECT_FALSE(ensemble.Supprimer(u"absent"));
  size_t indice = 0;
  EXPECT_FALSE(ensemble.Chercher(u"c", indice));
  EXPECT_EQ(indice, 2u);
}

}  // namespace
