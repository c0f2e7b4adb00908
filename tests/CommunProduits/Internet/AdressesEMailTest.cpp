/*
 * Checks the syntax test for single addresses and for semicolon-separated lists, the clean-up of
 * display names, and the flattening of recipients into strings. Each test calls the code directly
 * with literals, with no shared state and no required order.
 */
#include "CommunProduits/Internet/AdressesEMail.h"

#include <gtest/gtest.h>

TEST(AdressesEMail, EstCorrectementFormee) {
  const struct {
    const char16_t* Adresse;
    bool Attendu;
  } cas[] = {
      {u"a.b@c.d.fr", true},     {u"a@b.fr", true},
      {u"élève@école.fr", true}, {u"a.@b.fr", false},
      {u".a@b.fr", false},       {u"a@@b.fr", false},
      {u"a b@c.fr", false},      {u"a@b", false},
      {u"a@b.fr.", false},       {u"", false},
      {u" a@b.fr", false},       {u"a@b.fr\n", false},
      {u"a\u3000b@c.fr", false},  // full-width blank is white space
      {u"a\u00A0b@c.fr", false},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TOutilsAdresseMail::EstCorrectementFormee(c.Adresse), c.Attendu) << EnUtf8(c.Adresse);
}

TEST(AdressesEMail, SurrogatIsoleJamaisBienForme) {
  for (const char16_t surrogat : {u'\xD800', u'\xDC00'}) {
    const String adresse = String(u"a") + surrogat + u"@b.fr";
    EXPECT_FALSE(TOutilsAdresseMail::EstCorrectementFormee(adresse));
    EXPECT_FALSE(TOutilsAdresseMail::EstCorrectementFormee(String(u"a@b.fr") + surrogat));
  }
  // U+1F600 is stored as a pair of surrogates, D83D then DE00, so a complete pair must pass where
  // either half alone is refused.
  EXPECT_TRUE(TOutilsAdresseMail::EstCorrectementFormee(u"a\U0001F600@b.fr"));
}

TEST(AdressesEMail, SontCorrectementFormees) {
  // A list may be empty although a single empty address is refused, and blanks around an item are
  // trimmed, but an empty item between two separators fails.
  EXPECT_TRUE(TOutilsAdresseMail::SontCorrectementFormees(u""));
  EXPECT_TRUE(TOutilsAdresseMail::SontCorrectementFormees(u" a@b.fr ; c@d.fr\t"));
  EXPECT_FALSE(TOutilsAdresseMail::SontCorrectementFormees(u"a@b.fr;;c@d.fr"));
  EXPECT_FALSE(TOutilsAdresseMail::SontCorrectementFormees(u"a@b.fr;c@d"));
}

TEST(AdressesEMail, NomRemplaceLesCaracteresIndesirables) {
  const TypeNomEtAdresseEMail element(u"Le \"chef\" <x>", u"a@b.fr");
  EXPECT_EQ(element.Nom, u"Le _chef_ _x_");
  EXPECT_EQ(element.Adresse, u"a@b.fr");
  EXPECT_EQ(element.EnChaine(), u"\"Le _chef_ _x_\" <a@b.fr>");
  EXPECT_EQ(TypeNomEtAdresseEMail(u"", u"a@b.fr").EnChaine(), u"a@b.fr");
}

TEST(AdressesEMail, DestinatairesEnChainesParGenre) {
  TypeDestinatairesEMail destinataires;
  // The genres are filled with hidden copies first, yet the output runs direct, copy, hidden copy,
  // keeping the order of entry inside a genre.
  destinataires[size_t(TypeGenreDestinataireEMail::gdeEnCopieCachee)] = {{u"", u"c@c.fr"}};
  destinataires[size_t(TypeGenreDestinataireEMail::gdeDirect)] = {{u"A", u"a@a.fr"},
                                                                  {u"", u"b@b.fr"}};
  destinataires[size_t(TypeGenreDestinataireEMail::gdeEnCopie)] = {{u"", u"d@d.fr"}};
  EXPECT_EQ(DestinatairesEnChaines(destinataires),
            (std::vector<String>{u"\"A\" <a@a.fr>", u"b@b.fr", u"d@d.fr", u"c@c.fr"}));
}
