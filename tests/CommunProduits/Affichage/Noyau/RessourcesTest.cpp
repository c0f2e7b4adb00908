/*
 * Checks that embedded resources are found by type and name whatever the case, and that a stream
 * opened on one reads the same bytes or raises when it is absent.
 */
#include "CommunProduits/Affichage/Noyau/Ressources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Ressources, FoundByTypeAndNameInAnyCase) {
  const auto image = TrouverRessource(u"RCDATA", u"image16");
  ASSERT_TRUE(image.has_value());
  // Asserted first because the next check reads four bytes, the start of the PNG signature.
  ASSERT_GT(image->size(), 8u);
  EXPECT_EQ((std::vector<uint8_t>(image->begin(), image->begin() + 4)),
            (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_TRUE(TrouverRessource(u"rcdata", u"IMAGE16").has_value());
  EXPECT_FALSE(TrouverRessource(u"JPEG", u"Image16").has_value()) << "another type";
  const TRessource* curseur = TrouverEntreeRessource(u"CURSEUR", u"fleche");
  ASSERT_NE(curseur, nullptr);
  EXPECT_EQ(curseur->PointChaudX, 1);
  EXPECT_EQ(curseur->PointChaudY, 2);
  EXPECT_EQ(FindResourceHInstance(HInstance), HInstance);

  TResourceStream flux(HInstance, u"Image16", u"RCDATA");
  EXPECT_EQ(flux.Taille(), image->size());
  uint8_t signature[4] = {};
  // Reading starts at the first byte, so index 1 holds the 'P' that follows 0x89.
  EXPECT_EQ(flux.Lire(signature, 4), 4u);
  EXPECT_EQ(signature[1], 'P');
  try {
    TResourceStream absente(HInstance, u"Absente", u"RCDATA");
    ADD_FAILURE() << "no exception";
  } catch (const EResNotFound& erreur) {
    EXPECT_EQ(erreur.Message(), u"Ressource Absente non trouvée");
  }
}

}  // namespace
