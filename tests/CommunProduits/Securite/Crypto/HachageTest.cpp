#include "CommunProduits/Securite/Crypto/Hachage.h"

#include "CommunProduits/Base/Exception.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

TEST(Hachage, KnownAnswers) {
  EXPECT_EQ(EnHex(Sha256Chaine(u"")),
            u"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
  EXPECT_EQ(EnHex(Md5Chaine(u"abc")), u"900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(EnHex(HacherChaine(ALGO_SHA1, u"abc")), u"A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(EnHex(HacherChaine(ALGO_SHA384, u"abc")),
            u"CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED"
            u"8086072BA1E7CC2358BAECA134C825A7");
  // Texts are hashed as UTF-8.
  EXPECT_EQ(Sha256Chaine(u"é"), Sha256Octets(TBytes{0xC3, 0xA9}));
  const char abc[] = "abc";
  EXPECT_EQ(HacherTampon(ALGO_SHA256, abc, 3), Sha256Chaine(u"abc"));
  EXPECT_EQ(HacherTampon(ALGO_MD5, nullptr, 0), Md5Chaine(u""));
}

TEST(Hachage, SizesFollowTheAlgorithm) {
  for (auto [algorithme, taille] :
       {std::pair{ALGO_MD5, 16}, {ALGO_SHA1, 20}, {ALGO_SHA256, 32}, {ALGO_SHA384, 48}}) {
    EXPECT_EQ(TailleHachage(algorithme), taille);
    EXPECT_EQ(HacherOctets(algorithme, TBytes{1}).size(), size_t(taille));
  }
}

TEST(Hachage, NumbersThatAreNoDigestRaiseThePseudoHandleMessage) {
  EXPECT_RAISES_MESSAGE(HacherChaine(0x61, u"abc"), Exception,
                        u"Le pseudo-handle cryptographique 61 n'est pas géré sur ce système");
  EXPECT_RAISES_MESSAGE(TailleHachage(ALGO_AES_RUZ), Exception,
                        u"Le pseudo-handle cryptographique 1A1 n'est pas géré sur ce système");
}

TEST(Hachage, HachagesEgauxComparesLengthsThenBytes) {
  EXPECT_TRUE(HachagesEgaux({}, {}));
  EXPECT_TRUE(HachagesEgaux({1, 2}, {1, 2}));
  EXPECT_FALSE(HachagesEgaux({1, 2}, {1, 2, 0}));
  EXPECT_FALSE(HachagesEgaux({1, 2}, {1, 3}));
}

TEST(Hachage, Base64OfTheAnsiCodePage) {
  EXPECT_EQ(EncoderBase64Ansi(u"Aladdin:sésame"), u"QWxhZGRpbjpz6XNhbWU=");
  EXPECT_EQ(EncoderBase64Ansi(u""), u"");
  EXPECT_EQ(EncoderBase64Ansi(u"a"), u"YQ==");
  // "€" is 0x80 in Windows-1252; a character the code page lacks becomes "?".
  EXPECT_EQ(EncoderBase64Ansi(u"€"), u"gA==");
  EXPECT_EQ(EncoderBase64Ansi(u"a\u0416b"), u"YT9i");
}

}  // namespace
