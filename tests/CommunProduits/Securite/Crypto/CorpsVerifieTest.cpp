#include "CommunProduits/Securite/Crypto/CorpsVerifie.h"

#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

// Header, LE32(Crc32("abc", 0xFFFFFFFF) XOR the check constant), "abc".
TBytes DatagrammeAbc() {
  TBytes datagramme = Hex("50 4D6F72766E4C78");
  const uint32_t controle = 0x359A672F ^ 0x5AC3E1B7;
  for (int i = 0; i < 4; ++i) datagramme.push_back(static_cast<uint8_t>(controle >> (8 * i)));
  for (char c : {'a', 'b', 'c'}) datagramme.push_back(static_cast<uint8_t>(c));
  return datagramme;
}

TEST(CorpsVerifie, KnownDatagramGivesItsPayload) {
  EXPECT_EQ(ExtraireCorpsVerifie(DatagrammeAbc()), (TBytes{'a', 'b', 'c'}));
}

TEST(CorpsVerifie, WriterAndReaderShareTheFormat) {
  EXPECT_EQ(ConstruireCorpsVerifie(TBytes{'a', 'b', 'c'}), DatagrammeAbc());
  const TBytes corps(1000, 0xEE);
  EXPECT_EQ(ExtraireCorpsVerifie(ConstruireCorpsVerifie(corps)), corps);
}

TEST(CorpsVerifie, AnyDefectGivesAnEmptyPayload) {
  const TBytes bon = DatagrammeAbc();
  for (size_t position = 0; position < 12; ++position) {
    TBytes abime = bon;
    abime[position] ^= 0x01;
    EXPECT_TRUE(ExtraireCorpsVerifie(abime).empty()) << position;
  }
  TBytes corpsChange = bon;
  corpsChange.back() ^= 0x01;
  EXPECT_TRUE(ExtraireCorpsVerifie(corpsChange).empty());
  for (size_t taille = 0; taille < bon.size(); ++taille)
    EXPECT_TRUE(ExtraireCorpsVerifie(bon.data(), taille).empty()) << taille;
  // Twelve bytes are no datagram, even with a check value that fits an empty payload.
  EXPECT_EQ(ConstruireCorpsVerifie({}).size(), 12u);
  EXPECT_TRUE(ExtraireCorpsVerifie(ConstruireCorpsVerifie({})).empty());
}

}  // namespace
