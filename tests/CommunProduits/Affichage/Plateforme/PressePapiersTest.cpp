/*
 * Checks that clipboard text comes back unchanged, including a line break and a character that
 * needs two UTF-16 units, and that clearing removes the text formats and leaves an empty string.
 */
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"

#include <gtest/gtest.h>

namespace {

TEST(PressePapiersTest, TextGoesInAndOutAsGivenAndClearLeavesNoText) {
  Clipboard()->Open();
  Clipboard()->SetAsText(u"ligne 1\r\nligne 2 \U0001F600");
  Clipboard()->Close();
  EXPECT_EQ(Clipboard()->GetAsText(), u"ligne 1\r\nligne 2 \U0001F600");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_HDROP));
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->GetAsText(), u"");
}

}  // namespace
