#include <gtest/gtest.h>

#include <cerrno>
#include <string>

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

// The input is written while the outputs are read: more than a pipe holds goes through.
TEST(ProcessusCapture, EntreeEtEnvironnementDonnes) {
  TOptionsCapture options;
  options.Entree = std::string(300000, 'e');
  options.Environnement = std::vector<String>{u"SEULE=valeur"};
  TSortiesProcessus sorties;
  ASSERT_EQ(ExecuterProcessusCapture(u"/bin/sh", {u"sh", u"-c", u"wc -c; echo $SEULE ${HOME-sans}"},
                                     false, 1000, sorties, options),
            0);
  EXPECT_EQ(sorties.Sortie, "300000\nvaleur sans\n");
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u);
  // A child that reads nothing: the rest of the input is dropped, without SIGPIPE.
  options.Environnement.reset();
  ASSERT_EQ(ExecuterProcessusCapture(u"/bin/true", {u"true"}, false, 1000, sorties, options), 0);
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u);
}

TEST(ProcessusCapture, TueApresSonDelai) {
  TOptionsCapture options;
  options.DelaiMs = 200;
  TSortiesProcessus sorties;
  ASSERT_EQ(
      ExecuterProcessusCapture(u"/bin/sleep", {u"sleep", u"30"}, false, 1000, sorties, options), 0);
  EXPECT_EQ(sorties.Fin.CodeSortie, 128u + 9u);  // sleep itself would have ended with 0
}

}  // namespace
