#include "CommunProduits/Xi/DbgXi.h"

#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

TEST(DbgXi, DumpsNameTheFieldsAndShowTheArticles) {
  TTableTest<TypePersonne> table;
  table->AjouterArticle(Personne(u"a;b", 3, true));
  const std::vector<String> noms = TDbgXi::NomsChampsDbg(table.get());
  ASSERT_EQ(noms.size(), 6u);
  EXPECT_EQ(noms[0], u"Numero @0 : tkInteger");
  EXPECT_EQ(noms[1], u"nom @0 : tkUString");
  const auto textes = TDbgXi::TextesDbg(table.get(), Numeros({1, 2}));
  EXPECT_EQ(textes[0], (std::vector<String>{u"1", u"a;b", u"3", u"True", u"0", u"0"}));
  EXPECT_EQ(textes[1], (std::vector<String>{u"2", u"<>", u"<>", u"<>", u"<>", u"<>"}));
  const auto valeurs = TDbgXi::ValeursDbg(table.get(), Numeros({1, 2}));
  EXPECT_EQ(valeurs[0].size(), 6u);
  EXPECT_EQ(valeurs[1], (std::vector<String>{u"2"}));

  const int32_t champs = TDbgXi::EvaluerChampsDbg(table.get());
  EXPECT_NE(champs, 0);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(champs).substr(0, 22),
            u"Numero @0 : tkInteger;");
  const int32_t articles = TDbgXi::EvaluerArticlesDbg(table.get(), nullptr, 1, 1);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(articles),
            u"1\\;a\\\\\\;b\\;3\\;True\\;0\\;0\\;;");
  EXPECT_EQ(TDbgXi::EvaluerArticlesDbg(table.get(), nullptr, 1, 0), 0);
  EXPECT_EQ(TDbgXi::EvaluerChampsDbg(nullptr), 0);
}

}  // namespace
