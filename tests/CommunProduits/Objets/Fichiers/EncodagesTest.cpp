#include "CommunProduits/Objets/Fichiers/Encodages.h"

#include <gtest/gtest.h>

namespace {

TEST(Encodages, EachEncodingRoundTripsWhatItCarriesAndReplacesWhatItLacks) {
  const struct {
    const TEncodageTexte* Encodage;
    const char16_t* Texte;
    const char16_t* Retour;
  } cas[] = {
      {&TEncodageTexte::UTF8(), u"été 😀", u"été 😀"},
      {&TEncodageTexte::Unicode(), u"été 😀", u"été 😀"},
      {&TEncodageTexte::BigEndianUnicode(), u"été 😀", u"été 😀"},
      {&TEncodageTexte::ANSI(), u"été € œ Ω", u"été € œ ?"},
      {&TEncodageTexte::ASCII(), u"été € œ Ǻ", u"ete ? ? A"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(ConvertirViaEncodage(c.Texte, *c.Encodage), c.Retour) << c.Encodage->CodePage();
}

TEST(Encodages, CodePagesAreFoundOnceAndUnknownOnesGiveNothing) {
  EXPECT_EQ(TEncodageTexte::ParCodePage(65001), &TEncodageTexte::UTF8());
  const TEncodageTexte* europeCentrale = TEncodageTexte::ParCodePage(1250);
  ASSERT_NE(europeCentrale, nullptr);
  EXPECT_FALSE(europeCentrale->EstStandard());
  EXPECT_EQ(TEncodageTexte::ParCodePage(1250), europeCentrale);
  EXPECT_EQ(ConvertirViaEncodage(u"Łódź", *europeCentrale), u"Łódź");
  EXPECT_EQ(TEncodageTexte::ParCodePage(4242), nullptr);
}

TEST(Encodages, TheByteOrderMarkChoosesTheEncodingElseTheDefault) {
  const struct {
    TBytes Octets;
    const TEncodageTexte* Encodage;
    int32_t Longueur;
  } cas[] = {
      {{0xEF, 0xBB, 0xBF, 0x41}, &TEncodageTexte::UTF8(), 3},
      {{0xFF, 0xFE, 0x41, 0}, &TEncodageTexte::Unicode(), 2},
      {{0xFE, 0xFF, 0, 0x41}, &TEncodageTexte::BigEndianUnicode(), 2},
      {{0xEF, 0xBB}, &TEncodageTexte::ANSI(), 0},
      {{}, &TEncodageTexte::ANSI(), 0},
  };
  for (const auto& c : cas) {
    const TEncodageTexte* encodage = &TEncodageTexte::ASCII();
    EXPECT_EQ(DetecterEncodageTampon(c.Octets, encodage, TEncodageTexte::ANSI()), c.Longueur);
    EXPECT_EQ(encodage, c.Encodage);
  }
}

TEST(Encodages, IllFormedBytesDecodeAsReplacementCharacters) {
  EXPECT_EQ(TEncodageTexte::UTF8().Decoder(TBytes{0x61, 0xC3, 0x62}), u"a\uFFFDb");
  EXPECT_EQ(TEncodageTexte::Unicode().Decoder(TBytes{0x61, 0, 0x62}), u"a\uFFFD");
}

}  // namespace
