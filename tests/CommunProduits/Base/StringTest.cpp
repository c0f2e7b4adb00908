#include "CommunProduits/Base/String.h"

#include "tests/Support/Support.h"

namespace {

TEST(Utf8, RoundTripKeepsCharactersOutsideTheBasicPlane) {
  const String texte = u"Clé € \U0001F600 \U00010348 fin";
  const std::string utf8 = EnUtf8(texte);
  EXPECT_EQ(utf8, "Cl\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF0\x90\x8D\x88 fin");
  EXPECT_EQ(DepuisUtf8(utf8), texte);
  EXPECT_EQ(DepuisUtf8("\xF0\x9F\x98\x80"), String({char16_t(0xD83D), char16_t(0xDE00)}));
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  const struct {
    std::string_view Utf8;
    String Attendu;
  } cas[] = {
      {"a\xFF!", u"a\uFFFD!"},
      {"fin\xC3", u"fin\uFFFD"},
      {"\xE2\x82", u"\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {std::string_view("a\0b", 3), String(u"a\0b", 3)},
  };
  for (const auto& c : cas) EXPECT_EQ(DepuisUtf8(c.Utf8), c.Attendu);
}

TEST(Utf8, LoneSurrogatesBecomeReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  EXPECT_EQ(EnUtf8(String({u'a', char16_t(0xD800), u'b'})), "a" + fffd + "b");
  EXPECT_EQ(EnUtf8(String({u'a', char16_t(0xDC00)})), "a" + fffd);
  EXPECT_EQ(EnUtf8(String({char16_t(0xDC00), char16_t(0xD800)})), fffd + fffd);
  EXPECT_EQ(EnUtf8(String({char16_t(0xD83D)})), fffd);
}

TEST(Latin1, EachByteIsOneCodePoint) { EXPECT_EQ(DepuisLatin1("caf\xE9\xFF"), u"café\u00FF"); }

}  // namespace
