/*
 * Checks how an address field, with optional name parts, becomes a list of name and address pairs.
 * The Try form returns false on a malformed field, while the other form throws, and both are
 * exercised here.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Internet/CourrierHtml.h"

TEST(AnalyseChampAdresses, DeuxAdressesMemeNom) {
  TypeNomsEtAdressesEMail resultat;
  ASSERT_TRUE(TCourrierHtml::TryConstruireNomsEtAdressesEMail(u" Jean ", u"Dupont",
                                                              u"a@b.fr; c@d.fr", resultat));
  EXPECT_EQ(resultat,
            (TypeNomsEtAdressesEMail{{u"Jean Dupont", u"a@b.fr"}, {u"Jean Dupont", u"c@d.fr"}}));
}

TEST(AnalyseChampAdresses, Table) {
  const struct {
    const char16_t* Champ;
    bool Accepte;
    std::vector<String> Adresses;
  } cas[] = {
      {u"\"Nom\"<a@b.fr>", true, {u"a@b.fr"}},
      {u"\"Nom\" <a@b.fr>", false, {}},
      {u"Nom <a@b.fr>", false, {}},
      {u"<a@b.fr>, x@y.fr / z@w.fr", true, {u"a@b.fr", u"x@y.fr", u"z@w.fr"}},
      {u" ; , / ", true, {}},
      {u"", true, {}},
      {u"a@b.fr; \"Nom", false, {}},
      {u"a@b.fr; <c@d.fr", false, {}},
      {u"<a@b.fr; c@d.fr>", false, {}},
      {u"<<a@b.fr>>", false, {}},
      {u"a@b.fr>", false, {}},
      {u"<\"a\"@b.fr>", false, {}},
      {u"\"x@y.fr; <\"a@b.fr", true, {u"a@b.fr"}},
      {u"a.@b.fr", false, {}},
      {u"a@b.fr; c@@d.fr", false, {}},
      {u"<a@b.fr\n>", false, {}},
      {u"a\u3000b@c.fr", false, {}},
  };
  for (const auto& c : cas) {
    // The list starts with a leftover entry, so a refusal that left the output untouched would
    // fail the comparison with an empty list.
    TypeNomsEtAdressesEMail resultat{{u"reste", u"reste@r.fr"}};
    EXPECT_EQ(TCourrierHtml::TryConstruireNomsEtAdressesEMail(u"", u"", c.Champ, resultat),
              c.Accepte)
        << EnUtf8(c.Champ);
    std::vector<String> adresses;
    for (const auto& element : resultat) {
      adresses.push_back(element.Adresse);
      EXPECT_EQ(element.Nom, u"");
    }
    EXPECT_EQ(adresses, c.Adresses) << EnUtf8(c.Champ);
  }
}

TEST(AnalyseChampAdresses, NomAfficheSelonLesParties) {
  EXPECT_EQ(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"", u" Dupont ", u"a@b.fr")[0].Nom,
            u"Dupont");
  EXPECT_EQ(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"Jean", u"", u"a@b.fr")[0].Nom, u"Jean");
  EXPECT_EQ(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"Jean \"J\"", u"<D>", u"a@b.fr")[0].Nom,
            u"Jean _J_ _D_");
}

TEST(AnalyseChampAdresses, ConstruireLeveAvecLeChampEntier) {
  try {
    // Only the second address is bad, yet the message must quote the whole field.
    TCourrierHtml::ConstruireNomsEtAdressesEMail(u"", u"", u"a@b.fr; x@y");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"L'adresse e-mail \"a@b.fr; x@y\" est mal formée.");
  }
}
