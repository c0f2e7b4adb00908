#include "CommunProduits/Xi/CustomXi.h"

#include "CommunProduits/Xi/IndexCreation.h"
#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

TEST(NumerotationXi, DeletedNumbersAreReusedAndTheHighestShrinks) {
  TTableTest<TypePersonne> table;
  EXPECT_EQ(table->BaseNumeros(), 0u);
  for (const char16_t* nom : {u"a", u"b", u"c"}) table->AjouterArticle(Personne(nom));
  EXPECT_EQ(table->GetNumerosArticles(), Numeros({1, 2, 3}));
  EXPECT_TRUE(table->SupprimerArticle(2));
  EXPECT_EQ(table->ProchainNumero(), 2u);
  EXPECT_EQ(table->AjouterArticle(Personne(u"d")), 2u);
  EXPECT_TRUE(table->SupprimerArticle(3));
  EXPECT_EQ(table->AjouterArticle(Personne(u"e")), 3u);
  EXPECT_EQ(table->Contenu(3)->nom, u"e");
}

TEST(NumerotationXi, DeletingTheTwoHighestInEitherOrderReusesThemInOrder) {
  for (const auto& ordre : {Numeros({4, 5}), Numeros({5, 4})}) {
    TTableTest<TypePersonne> table;
    for (int i = 0; i < 5; ++i) table->AjouterArticle(Personne(u"x"));
    EXPECT_TRUE(table->SupprimerArticles(ordre));
    EXPECT_EQ(table->GetNumerosArticles(), Numeros({1, 2, 3}));
    EXPECT_EQ(table->AjouterArticle(Personne(u"y")), 4u);
    EXPECT_EQ(table->AjouterArticle(Personne(u"z")), 5u);
    EXPECT_EQ(table->AjouterArticle(Personne(u"w")), 6u);
  }
}

TEST(NumerotationXi, FixedShiftGivesEachNewTableItsOwnThousand) {
  const TOptionsXi options;
  OptionsLibrairies().xi.decalagenumeros = TypeOptionDecalage::cDecalageFixe;
  TCustomXi::ReinitialiserCompteurBases();
  TTableTest<TypePersonne> premiere;
  TTableTest<TypePersonne> seconde;
  EXPECT_EQ(premiere->AjouterArticle(Personne(u"a")), 11001u);
  EXPECT_EQ(seconde->AjouterArticle(Personne(u"a")), 12001u);
  EXPECT_EQ(premiere->ProchainNumero(), 11002u);
  EXPECT_FALSE(premiere->ArticleExiste(1));
  EXPECT_FALSE(premiere->ArticleExiste(12001));
  EXPECT_EQ(premiere->IndexCreation()->RangDe(11001), 1);
  EXPECT_EQ(premiere->IndexCreation()->NumeroAuRang(1), 11001u);
  OptionsLibrairies().xi.decalagenumeros = TypeOptionDecalage::cDecalageAleatoire;
  TCustomXi::ReinitialiserCompteurBases();
  TTableTest<TypePersonne> aleatoire;
  EXPECT_EQ(aleatoire->BaseNumeros() % 1000, 0u);
  EXPECT_GE(aleatoire->BaseNumeros(), 11000u);
  EXPECT_LE(aleatoire->BaseNumeros(), 109000u);
  TCustomXi::ReinitialiserCompteurBases();
}

TEST(NumerotationXi, AbsentArticlesAnswerAsTheCallerAsked) {
  const TOptionsXi options;
  TTableTest<TypePersonne> table;
  table->AjouterArticle(Personne(u"a", 7));
  EXPECT_EQ(table->GetArticle(0, gaNil), nullptr);
  EXPECT_EQ(table->GetArticle(2, gaNil), nullptr);
  EXPECT_RAISES_MESSAGE(table->GetArticle(0, gaException), EExceptionArticleInexistant,
                        u"Article inexistant");
  OptionsLibrairies().debug = true;
  EXPECT_RAISES_MESSAGE(table->GetArticle(5, gaException), EExceptionArticleInexistant,
                        u"TXi Article inexistant");
  TArticleXi_* vide = table->GetArticle(0, gaArticleVide);
  EXPECT_EQ(vide, table->ArticleVide());
  EXPECT_EQ(static_cast<TypePersonne*>(table->AdresseContenu(vide))->nom, u"");
  TypePersonne lu = Personne(u"reste", 99);
  EXPECT_FALSE(table->LireArticle(3, lu));
  EXPECT_EQ(lu.nom, u"");
  EXPECT_EQ(lu.age, 0);
  EXPECT_TRUE(table->LireArticle(1, lu));
  EXPECT_EQ(lu.age, 7);
  EXPECT_EQ(TCustomXi::ContenuArticle(nullptr, 1), nullptr);
  EXPECT_EQ(TCustomXi::NombreArticles(nullptr), 0);
  EXPECT_EQ(TCustomXi::NumeroDeContenu(table->Contenu(1)), 1u);
}

// With no, few (linear search) and many (halving) free slots.
TEST(NumerotationXi, NumeroAuRangAndRangDeAreInverse) {
  for (int libres : {0, 3, 10}) {
    TTableTest<TypePersonne> table;
    for (int i = 0; i < 40; ++i) table->AjouterArticle(Personne(u"x"));
    for (int i = 0; i < libres; ++i) table->SupprimerArticle(static_cast<uint32_t>(2 + 3 * i));
    TIndexCreation_* vue = table->IndexCreation();
    const std::vector<uint32_t> numeros = table->GetNumerosArticles();
    ASSERT_EQ(static_cast<int>(numeros.size()), 40 - libres);
    for (int32_t r = 1; r <= vue->Nombre(); ++r) {
      EXPECT_EQ(vue->NumeroAuRang(r), numeros[r - 1]) << libres << " " << r;
      EXPECT_EQ(vue->RangDe(numeros[r - 1]), r);
    }
    EXPECT_EQ(vue->NumeroAuRang(0), 0u);
    EXPECT_EQ(vue->NumeroAuRang(vue->Nombre() + 1), 0u);
    if (libres) {
      EXPECT_EQ(vue->RangDe(2), 0);
    }
    std::vector<uint32_t> parcours;
    for (TIterateurXi it(vue); it.MoveNext();) parcours.push_back(it.Courant());
    EXPECT_EQ(parcours, numeros);
  }
}

TEST(NumerotationXi, ScratchContentsStartAtTheDefault) {
  TTableTest<TypePersonne> table;
  auto* tampon = static_cast<TypePersonne*>(table->AllouerBufferTmp(true));
  EXPECT_EQ(tampon->nom, u"");
  tampon->nom = u"une chaîne assez longue pour être sur le tas";
  table->LibererBufferTmp(tampon, true);
  table->LibererBufferTmp(nullptr, true);
  TypePersonne defaut = Personne(u"z", 3);
  table->ContenuParDefaut(&defaut);
  EXPECT_EQ(defaut.nom, u"");
}

}  // namespace
