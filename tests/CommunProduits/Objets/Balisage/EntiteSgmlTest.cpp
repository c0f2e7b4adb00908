#include "CommunProduits/Objets/Balisage/EntiteSgml.h"

#include <gtest/gtest.h>

#include "tests/Support/Support.h"

namespace {

TEST(EntitesSgml, TheHtmlTableHoldsExactlyTheEntitiesOfHtml401) {
  const TEntitesHtml html;
  EXPECT_EQ(html.NombreEntites(), 252u);
  const struct {
    const char16_t* Nom;
    uint32_t Caractere;
  } cas[] = {{u"nbsp", 160}, {u"yuml", 255},  {u"OElig", 338}, {u"Yuml", 376},
             {u"fnof", 402}, {u"Sigma", 931}, {u"euro", 8364}, {u"diams", 9830}};
  for (const auto& c : cas)
    EXPECT_EQ(html.ChercherEntiteParNom(c.Nom)->GetCaractere(), c.Caractere) << EnUtf8(c.Nom);
  IPtr<IEntiteSgml> entite;
  EXPECT_FALSE(html.TryChercherEntiteParNom(u"apos", entite));
  EXPECT_TRUE(TEntitesXml().TryChercherEntiteParNom(u"apos", entite));
  EXPECT_EQ(html.ChercherEntiteParNom(u"Eacute")->GetCaractere(), 201u);
  EXPECT_EQ(html.ChercherEntiteParNom(u"eacute")->GetCaractere(), 233u);
}

TEST(EntitesSgml, NumericNamesMustBeCharactersBelow2Pow32) {
  const TEntitesSgml entites;
  IPtr<IEntiteSgml> entite;
  EXPECT_FALSE(entites.TryChercherEntiteParNom(u"#4294967296", entite));
  EXPECT_FALSE(entites.TryChercherEntiteParNom(u"#99999999999999999999999", entite));
  EXPECT_FALSE(entites.TryChercherEntiteParNom(u"#1114112", entite));
  EXPECT_FALSE(entites.TryChercherEntiteParNom(u"#", entite));
  ASSERT_TRUE(entites.TryChercherEntiteParNom(u"#x1F600", entite));
  EXPECT_EQ(entite->GetTexteCaractere(), u"😀");
  EXPECT_EQ(entite->GetReferenceNommee(), u"&#128512;");
  ASSERT_TRUE(entites.TryChercherEntiteParNom(u"#38", entite));
  EXPECT_EQ(entite->GetReferenceNommee(), u"&amp;");
  EXPECT_RAISES_MESSAGE(entites.ChercherEntiteParNom(u"eacute"), Exception,
                        u"L'entité 'eacute' est inconnue");
}

TEST(EntitesSgml, ADuplicateCodePointOrNameIsRefused) {
  TEntitesSgml entites;
  EXPECT_THROW(entites.AjouterEntite(38, u"esperluette"), EListError);
  EXPECT_THROW(entites.AjouterEntite(1, u"amp"), EListError);
}

}  // namespace
