#include "CommunProduits/Base/Guid.h"

#include "tests/Support/Support.h"

namespace {

constexpr TGUID kGuid{"{6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E61}"};

TEST(TGUID, TextRoundTripIsUpperCaseAndBraced) {
  EXPECT_EQ(kGuid.Texte(), u"{6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E61}");
  EXPECT_EQ(TGUID::Analyser(kGuid.Texte()), kGuid);
  EXPECT_EQ(TGUID::Analyser(u"{6e0d3c1a-9b7f-4c2e-8a51-3f2b9c4d5e61}"), kGuid);
}

TEST(TGUID, MalformedTextsAreRejected) {
  const char16_t* mauvais[] = {
      u"",
      u"6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E61",
      u"{6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E61",
      u"{6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E6}",
      u"{6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E611}",
      u"{6E0D3C1A09B7F-4C2E-8A51-3F2B9C4D5E61}",
      u"{6E0D3C1-A9B7F-4C2E-8A51-3F2B9C4D5E61}",
      u"{6E0D3C1G-9B7F-4C2E-8A51-3F2B9C4D5E61}",
      u"{6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E6 }",
      u"{6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E\uFF16\uFF11}",
      u"(6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E61)",
  };
  for (const char16_t* texte : mauvais) EXPECT_FALSE(TGUID::Analyser(texte)) << EnUtf8(texte);
}

TEST(TGUID, BytesFollowTheWindowsMemoryLayout) {
  const std::array<uint8_t, 16> attendu{0x1A, 0x3C, 0x0D, 0x6E, 0x7F, 0x9B, 0x2E, 0x4C,
                                        0x8A, 0x51, 0x3F, 0x2B, 0x9C, 0x4D, 0x5E, 0x61};
  EXPECT_EQ(kGuid.Octets(), attendu);
  EXPECT_EQ(TGUID::DepuisOctets(attendu.data()), kGuid);
}

TEST(TGUID, NewGuidsAreVersion4AndDistinct) {
  const TGUID a = NouveauGuid();
  const TGUID b = NouveauGuid();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.D3 >> 12, 4);
  EXPECT_EQ(a.D4[0] & 0xC0, 0x80);
}

}  // namespace
