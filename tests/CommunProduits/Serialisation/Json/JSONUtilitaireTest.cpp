#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/ProfondeurArbres.h"
#include "tests/Support/Support.h"

namespace {

TJson Objet(std::string_view ATexte) { return TJson::parse(ATexte); }

TEST(JSONUtilitaire, AddPairCreatesLevelsReplacesMembersAndRefusesBlankPaths) {
  TJson json = Objet(R"({"a": 5, "z": 1})");
  TJson valeur = 1;
  EXPECT_EQ(TJSONUtilitaire::AddPair(&json, u"   ", std::move(valeur)), nullptr);
  EXPECT_EQ(valeur, 1);
  EXPECT_EQ(TJSONUtilitaire::AddPair(nullptr, u"x", TJson(1)), nullptr);
  TJson* parent = TJSONUtilitaire::AddPair(&json, u" a.b ", TJson("v"));
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(*parent, Objet(R"({"b": "v"})"));
  TJSONUtilitaire::AddPair(&json, u"z", TJson(2));
  EXPECT_EQ(TJSONUtilitaire::ToStr(&json), u"{\"a\":{\"b\":\"v\"},\"z\":2}");
}

TEST(JSONUtilitaire, StringsKeepOneLineFeedPerBreakAndAreCutBeforeCrLf) {
  TJson json = TJson::object();
  TJSONUtilitaire::SetString(&json, u"t", u"a\r\nb\rc\nd");
  EXPECT_EQ(json["t"], "a\nb\nc\nd");
  String texte;
  EXPECT_TRUE(TJSONUtilitaire::GetString(&json, u"t", texte, 0));
  EXPECT_EQ(texte, u"a\r\nb\r\nc\r\nd");
  EXPECT_TRUE(TJSONUtilitaire::GetString(&json, u"t", texte, 3));
  EXPECT_EQ(texte, u"a\r\nb");
  TJSONUtilitaire::SetString(&json, u"long", String(12000, u'x'));
  EXPECT_TRUE(TJSONUtilitaire::GetString(&json, u"long", texte, -1));
  EXPECT_EQ(texte.size(), 10000u);
  EXPECT_TRUE(TJSONUtilitaire::GetString(&json, u"long", texte, 0));
  EXPECT_EQ(texte.size(), 12000u);
  json["n"] = 5;
  EXPECT_FALSE(TJSONUtilitaire::GetStringNative(&json, u"n", texte));
}

TEST(JSONUtilitaire, NumbersAreReadAsTheirIntegerKinds) {
  TJson json = Objet(
      R"({"neg": -5, "grand": 4294967297, "flottant": 1.5, "exp": 1e3, "max": 2147483648,
          "enorme": 18446744073709551615, "texte": "1"})");
  const struct {
    const char16_t* Chemin;
    bool Cardinal;
    uint32_t ValeurCardinal;
    bool Entier;
    int32_t ValeurEntier;
  } cas[] = {
      {u"neg", false, 0, true, -5},          {u"grand", true, 1, false, 0},
      {u"flottant", false, 0, false, 0},     {u"exp", false, 0, false, 0},
      {u"max", true, 2147483648u, false, 0}, {u"enorme", false, 0, false, 0},
      {u"texte", false, 0, false, 0},        {u"absent", false, 0, false, 0},
  };
  for (const auto& c : cas) {
    uint32_t cardinal = 7;
    int32_t entier = 7;
    EXPECT_EQ(TJSONUtilitaire::GetCardinal(&json, c.Chemin, cardinal), c.Cardinal);
    EXPECT_EQ(cardinal, c.ValeurCardinal) << EnUtf8(c.Chemin);
    EXPECT_EQ(TJSONUtilitaire::GetInteger(&json, c.Chemin, entier), c.Entier);
    EXPECT_EQ(entier, c.ValeurEntier) << EnUtf8(c.Chemin);
  }
}

TEST(JSONUtilitaire, TypedVariables) {
  TJson json = Objet(
      R"({"v28": {"_T": 28, "V": 1}, "v256": {"_T": 256, "V": "x"},
          "brute": {"_T": 23, "V": "texte brut"}, "nombre": {"_T": 20, "V": 42},
          "autre": {"_T": 3, "V": "s"}})");
  uint8_t type = 9;
  EXPECT_FALSE(TJSONUtilitaire::GetTypeVariable(&json["v28"], type));
  EXPECT_TRUE(TJSONUtilitaire::GetTypeVariable(&json["v256"], type));
  EXPECT_EQ(type, 0);
  EXPECT_FALSE(TJSONUtilitaire::GetTypeVariable(nullptr, type));
  String texte;
  EXPECT_TRUE(TJSONUtilitaire::GetStringBrute(&json, u"brute", texte));
  EXPECT_EQ(texte, u"texte brut");
  EXPECT_TRUE(TJSONUtilitaire::GetStringBrute(&json, u"autre", texte));
  EXPECT_EQ(texte, u"");
  EXPECT_TRUE(
      TJSONUtilitaire::GetVariable(&json, u"nombre", TypeHttpVariable::TypeHttpInteger, texte));
  EXPECT_EQ(texte, u"42");
  EXPECT_FALSE(
      TJSONUtilitaire::GetVariable(&json, u"nombre", TypeHttpVariable::TypeHttpString, texte));
  TJson* valeur;
  EXPECT_TRUE(
      TJSONUtilitaire::GetVariable(&json["autre"], u"", TypeHttpVariable::TypeHttpString, valeur));
  EXPECT_EQ(*valeur, "s");
}

TEST(JSONUtilitaire, SmallObjectsHoldOnlyWhatIsGiven) {
  EXPECT_EQ(TJSONUtilitaire::CreerObjet(-1, u"", -1), TJson::object());
  const TJson objet = TJSONUtilitaire::CreerObjet(2, u"L", 0);
  EXPECT_EQ(TJSONUtilitaire::ToStr(&objet), u"{\"G\":2,\"L\":\"L\",\"P\":0}");
}

TEST(JSONUtilitaire, ObjectsAndArraysByPath) {
  TJson json = Objet(R"({"a": {"b": [1, 2], "c": 3}})");
  TJson* trouve;
  EXPECT_TRUE(TJSONUtilitaire::GetObjet(&json, u"a", trouve));
  EXPECT_FALSE(TJSONUtilitaire::GetObjet(&json, u"a.c", trouve));
  EXPECT_EQ(trouve, nullptr);
  EXPECT_TRUE(TJSONUtilitaire::GetTableau(&json, u"a.b", trouve));
  EXPECT_EQ(trouve->size(), 2u);
  EXPECT_EQ(TJSONUtilitaire::AjouterTableau(&json, u"t", std::nullopt), &json);
  EXPECT_EQ(TJSONUtilitaire::AjouterTableau(&json, u"t", TJson::array({1})), &json);
  EXPECT_TRUE(TJSONUtilitaire::GetTableau(&json, u"t", trouve));
}

TEST(JSONUtilitaire, ParseRefusesWhatIsNotAnObjectAndHostileNesting) {
  EXPECT_TRUE(TJSONUtilitaire::Parse(u"{\"a\": [1]}"));
  EXPECT_FALSE(TJSONUtilitaire::Parse(u"[1]"));
  EXPECT_FALSE(TJSONUtilitaire::Parse(u"{\"a\": "));
  const std::u16string profond = u"{\"a\":" + String(100000, u'[') + String(100000, u']') + u"}";
  EXPECT_FALSE(TJSONUtilitaire::Parse(profond));
  const size_t n = kProfondeurArbresMax - 1;
  const std::u16string limite = u"{\"a\":" + String(n, u'[') + String(n, u']') + u"}";
  EXPECT_TRUE(TJSONUtilitaire::Parse(limite));
}

}  // namespace
