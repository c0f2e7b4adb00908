/*
 * Runs the shared typed suites for the main loop and for window messages against the window-based
 * loop, which a small factory builds from its sources, and checks that registered message names
 * get stable numbers.
 */
#include "CommunProduits/Affichage/Noyau/BouclePrincipaleFenetres.h"

#include <gtest/gtest.h>

#include "tests/Support/Affichage/TableMessagesFenetres.h"

namespace {

struct TFabriqueBoucleFenetres {
  static std::unique_ptr<TBouclePrincipaleSources> Creer(
      std::unique_ptr<ISourcesBouclePrincipale> ASources) {
    return std::make_unique<TBouclePrincipaleFenetres>(std::move(ASources));
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fenetres, TableBouclePrincipale, TFabriqueBoucleFenetres);

INSTANTIATE_TYPED_TEST_SUITE_P(Fenetres, TableMessagesFenetres, TFabriqueBoucleFenetres);

TEST(MessagesEnregistres, OneNumberPerNameIgnoringCase) {
  const UINT abc = RegisterWindowMessage(u"Abc");
  // Registered messages are numbered from 0xC000 up.
  EXPECT_GE(abc, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage(u"ABC"), abc);
  EXPECT_NE(RegisterWindowMessage(u"Autre"), abc);
}

}  // namespace
