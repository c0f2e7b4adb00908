#include <gtest/gtest.h>

#include <cerrno>

#include "CommunProduits/Plateforme/Processus.h"

namespace {

TEST(ProcessusCapture, SortiesBorneesEtCodeDeSortie) {
  TSortiesProcessus sorties;
  ASSERT_EQ(ExecuterProcessusCapture(u"head", {u"head", u"-c", u"200000", u"/dev/zero"}, true, 1000,
                                     sorties),
            0);
  EXPECT_EQ(sorties.Sortie, std::string(1000, '\0'));  // the rest read and dropped: no hang
  EXPECT_TRUE(sorties.Erreurs.empty());
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u);
  ASSERT_EQ(ExecuterProcessusCapture(u"/bin/ls", {u"ls", u"/rien/ici"}, false, 1000, sorties), 0);
  EXPECT_TRUE(sorties.Sortie.empty());
  EXPECT_NE(sorties.Erreurs.find("/rien/ici"), std::string::npos);
  EXPECT_EQ(sorties.Fin.CodeSortie, 2u);
  EXPECT_EQ(ExecuterProcessusCapture(u"programme-absent-kz", {u"x"}, true, 10, sorties), ENOENT);
}

}  // namespace
