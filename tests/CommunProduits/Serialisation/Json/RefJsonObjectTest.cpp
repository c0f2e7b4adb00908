#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

#include <gtest/gtest.h>

#include "tests/Support/Support.h"

namespace {

TBytes Octets(std::string_view ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

TEST(RefJsonObject, BytesParseToAnObjectAndBadTextGivesAnEmptyOne) {
  EXPECT_FALSE(RefJsonObjectDepuisOctets({}));
  EXPECT_FALSE(RefJsonObjectDepuisChaine(u""));
  const IPtr<IRefJsonObject> objet = RefJsonObjectDepuisOctets(Octets(R"({"b":1,"a":"é"})"));
  ASSERT_TRUE(objet);
  EXPECT_EQ(RefJsonObjectEnChaine(objet), u"{\"b\":1,\"a\":\"é\"}");
  EXPECT_EQ(RefJsonObjectEnOctets(objet), Octets("{\"b\":1,\"a\":\"\xC3\xA9\"}"));
  for (const char* mauvais : {"{", "{\"a\":\"\xC3\x28\"}", "nul"})
    EXPECT_EQ(RefJsonObjectDepuisOctets(Octets(mauvais))->GetObjetJson(), TJson::object());
  const std::string profond(100000, '[');
  EXPECT_EQ(RefJsonObjectDepuisOctets(Octets(profond + std::string(100000, ']')))->GetObjetJson(),
            TJson::object());
  EXPECT_RAISES_MESSAGE(RefJsonObjectDepuisOctets(Octets("[1]")), EInvalidCast,
                        u"Transtypage de classe invalide");
  EXPECT_EQ(RefJsonObjectEnChaine(nullptr), u"");
  EXPECT_TRUE(RefJsonObjectEnOctets(nullptr).empty());
}

TEST(RefJsonObject, AHandleOwnsItsObjectOrOnlyRefersToIt) {
  TJson exterieur = TJson::object();
  {
    const IPtr<IRefJsonObject> reference = NouveauRefJsonObjectNonPossede(exterieur);
    reference->GetObjetJson()["x"] = 1;
  }
  EXPECT_EQ(exterieur["x"], 1);
  EXPECT_EQ(NouveauRefJsonObject()->GetObjetJson(), TJson::object());
}

TEST(RefJsonObject, InvalidUtf8InStringsIsReplacedWhenWritten) {
  TJson objet = TJson::object();
  objet["t"] = std::string("a\xFF");
  EXPECT_EQ(RefJsonObjectEnChaine(NouveauRefJsonObject(objet)), u"{\"t\":\"a\uFFFD\"}");
}

}  // namespace
