#include "CommunProduits/Transports/DescriptionsCanaux.h"

#include <gtest/gtest.h>

TEST(EchapperJson, OrdinaryNamesStayAndSpecialCharactersAreEscaped) {
  EXPECT_EQ(EchapperJson(u"\\\\.\\pipe\\Morvane\\Élève 1"),
            u"\\\\\\\\.\\\\pipe\\\\Morvane\\\\Élève 1");
  EXPECT_EQ(EchapperJson(u"a\"b\nc\td\x01"), u"a\\\"b\\nc\\td\\u0001");
  EXPECT_EQ(EchapperJson(String(u"\0\x1f", 2)), u"\\u0000\\u001f");
}

TEST(DescriptionTubeNomme, QuoteInANameKeepsTheLineValidJson) {
  EXPECT_EQ(DescriptionTubeNomme(u"client", u"\\\\.\\pipe\\a\"}", 3, 9),
            u"{\"type\":\"namedpipe\",\"role\":\"client\",\"name\":\"\\\\\\\\.\\\\pipe\\\\a\\\"}\","
            u"\"id\":\"CN_3\",\"handle\":\"9\"}");
}
