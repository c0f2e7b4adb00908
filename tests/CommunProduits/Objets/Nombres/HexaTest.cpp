#include "CommunProduits/Objets/Nombres/Hexa.h"

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/Support.h"

namespace {

TEST(Hexa, WritesHighNibbleFirstInTheRequestedCase) {
  const uint8_t octets[] = {0x00, 0xAB, 0x5F};
  EXPECT_EQ(BufferEnHexa(octets, 2, false), u"00ab");
  EXPECT_EQ(BufferEnHexa(octets, 3, true), u"00AB5F");
  EXPECT_EQ(OctetsEnHexa(TBytes{0xFE, 0x01}, false), u"fe01");
  EXPECT_EQ(OctetsEnHexa(TBytes{}, true), u"");
}

TEST(Hexa, SizeOfZeroOrLessGivesAnEmptyTextWithoutReading) {
  EXPECT_EQ(BufferEnHexa(nullptr, 0, true), u"");
  EXPECT_EQ(BufferEnHexa(nullptr, -5, true), u"");
}

TEST(Hexa, ChiffreHexaAcceptsBothCasesAndNothingElse) {
  uint8_t valeur = 0;
  EXPECT_TRUE(ChiffreHexa(u'7', valeur));
  EXPECT_EQ(valeur, 7);
  EXPECT_TRUE(ChiffreHexa(u'c', valeur));
  EXPECT_EQ(valeur, 12);
  EXPECT_TRUE(ChiffreHexa(u'F', valeur));
  EXPECT_EQ(valeur, 15);
  for (char16_t c : {u'G', u'g', u'/', u':', u'@', u'`', u' ', u'\uFF10'})
    EXPECT_FALSE(ChiffreHexa(c, valeur)) << int(c);
}

TEST(Hexa, EveryByteSurvivesTheRoundTrip) {
  TBytes octets(256);
  for (int i = 0; i < 256; ++i) octets[i] = static_cast<uint8_t>(i);
  for (bool majuscules : {true, false}) {
    TBytes relus;
    ASSERT_TRUE(TryHexaEnOctets(OctetsEnHexa(octets, majuscules), relus));
    EXPECT_EQ(relus, octets);
  }
}

TEST(Hexa, TextOfTheWrongLengthWritesNothing) {
  uint8_t buffer[3] = {1, 2, 3};
  EXPECT_FALSE(TryHexaEnBuffer(u"AABB", buffer, 3));
  EXPECT_FALSE(TryHexaEnBuffer(u"AABBCCDD", buffer, 3));
  EXPECT_FALSE(TryHexaEnBuffer(u"", buffer, -1));
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[1], 2);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_TRUE(TryHexaEnBuffer(u"", nullptr, 0));
}

TEST(Hexa, BadDigitStopsAndKeepsTheBytesAlreadyDecoded) {
  uint8_t buffer[3] = {1, 2, 3};
  EXPECT_FALSE(TryHexaEnBuffer(u"A1x2C3", buffer, 3));
  EXPECT_EQ(buffer[0], 0xA1);
  EXPECT_EQ(buffer[1], 2);
  EXPECT_EQ(buffer[2], 3);
}

TEST(Hexa, HexaEnBufferRaisesConvertErrorOnBadText) {
  uint8_t buffer[1] = {};
  EXPECT_RAISES_MESSAGE(HexaEnBuffer(u"0G", buffer, 1), EConvertError,
                        u"Valeur héxadécimale incorrecte");
  EXPECT_RAISES_MESSAGE(HexaEnBuffer(u"0", buffer, 1), EConvertError,
                        u"Valeur héxadécimale incorrecte");
  HexaEnBuffer(u"7f", buffer, 1);
  EXPECT_EQ(buffer[0], 0x7F);
}

TEST(Hexa, OddLengthTextIsRefusedAsBytes) {
  TBytes octets{9, 9, 9, 9};
  EXPECT_FALSE(TryHexaEnOctets(u"ABC", octets));
  EXPECT_EQ(octets.size(), 1u);
  EXPECT_TRUE(TryHexaEnOctets(u"", octets));
  EXPECT_TRUE(octets.empty());
}

}  // namespace
