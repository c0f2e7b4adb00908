/*
 * Checks that the default internal frame key, stored masked, reveals to 32 bytes and is the one in
 * force unless replaced.
 */
#include "CommunProduits/Communication/Intermediaires/CleInterneTrames.h"

#include <gtest/gtest.h>

#include "CommunProduits/Securite/Crypto/Offuscation.h"

namespace {

TEST(CleInterneTrames, LaValeurParDefautSeReveleEnUneCleAES256) {
  TBytes cle;
  ASSERT_TRUE(EssayerDesoffusquer(CleInterneTramesOffusqueeParDefaut(), cle));
  EXPECT_EQ(cle.size(), 32u);
  EXPECT_EQ(CleInterneTramesOffusquee(), CleInterneTramesOffusqueeParDefaut());
}

}  // namespace
