#include "CommunProduits/Xi/TransactionXi.h"

#include <vector>

#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

int ParNom(const TypePersonne& A, const TypePersonne& B) {
  const int r = A.nom.compare(B.nom);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

class TransactionsXi : public ::testing::Test {
 protected:
  TransactionsXi() {
    for (const char16_t* nom : {u"a", u"b", u"c", u"d"}) FTable->AjouterArticle(Personne(nom));
    FIndex = FTable->DeclarerIndex(true, &ParNom);
  }

  std::vector<String> Noms() {
    std::vector<String> noms;
    for (uint32_t n : FTable->GetNumerosArticles()) noms.push_back(FTable->Contenu(n)->nom);
    return noms;
  }
  uint32_t Chercher(StringView ANom) {
    const TypePersonne cle = Personne(ANom);
    return FIndex->Chercher(&cle);
  }

  TTableTest<TypePersonne> FTable;
  TIndexComparaison_* FIndex;
};

TEST_F(TransactionsXi, LevelWithoutChangeIsNeverMaterialised) {
  FTable->DebutTransaction();
  EXPECT_TRUE(FTable->EnTransaction());
  EXPECT_EQ(FTable->InfosTransaction(), nullptr);
  FTable->ValiderTransaction();
  EXPECT_FALSE(FTable->EnTransaction());
  EXPECT_FALSE(FIndex->NumerosTries().EnTransaction());
}

TEST_F(TransactionsXi, ModifiedTwiceIsBackedUpOnceAndRestored) {
  FTable->DebutTransaction();
  FTable->ModifierArticle(3, Personne(u"x"));
  FTable->ModifierArticle(3, Personne(u"y"));
  ASSERT_NE(FTable->InfosTransaction(), nullptr);
  EXPECT_EQ(FTable->InfosTransaction()->NbBackups(), 1);
  FTable->AnnulerTransaction();
  EXPECT_EQ(FTable->Contenu(3)->nom, u"c");
  EXPECT_EQ(Chercher(u"c"), 3u);
  EXPECT_EQ(Chercher(u"y"), 0u);
  EXPECT_FALSE(FTable->EnTransaction());
}

TEST_F(TransactionsXi, RolledBackAdditionFreesItsNumberAndKey) {
  FTable->DebutTransaction();
  EXPECT_EQ(FTable->AjouterArticle(Personne(u"e")), 5u);
  FTable->AnnulerTransaction();
  EXPECT_EQ(FTable->NombreArticles(), 4);
  EXPECT_FALSE(FTable->ArticleExiste(5));
  EXPECT_EQ(Chercher(u"e"), 0u);
  EXPECT_EQ(FTable->AjouterArticle(Personne(u"e")), 5u);
}

TEST_F(TransactionsXi, RolledBackDeletionBringsTheArticleBackEverywhere) {
  FTable->DebutTransaction();
  FTable->SupprimerArticle(2);
  FTable->SupprimerArticle(4);
  EXPECT_EQ(FTable->ProchainNumero(), 2u);
  FTable->AnnulerTransaction();
  EXPECT_EQ(Noms(), (std::vector<String>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(Chercher(u"b"), 2u);
  EXPECT_EQ(FIndex->Nombre(), 4);
  EXPECT_EQ(FTable->ProchainNumero(), 5u);
}

TEST_F(TransactionsXi, TwoOpenedLevelsMaterialiseAsOne) {
  FTable->DebutTransaction();
  FTable->DebutTransaction();
  FTable->ModifierArticle(1, Personne(u"z"));
  FTable->ValiderTransaction();
  EXPECT_TRUE(FTable->EnTransaction());
  EXPECT_NE(FTable->InfosTransaction(), nullptr);
  FTable->ValiderTransaction();
  EXPECT_FALSE(FTable->EnTransaction());
  EXPECT_EQ(FTable->Contenu(1)->nom, u"z");
}

TEST_F(TransactionsXi, RollbackOfAMergedLevelLeavesTheOtherOpen) {
  FTable->DebutTransaction();
  FTable->DebutTransaction();
  FTable->ModifierArticle(1, Personne(u"z"));
  FTable->AnnulerTransaction();
  EXPECT_EQ(FTable->Contenu(1)->nom, u"a");
  EXPECT_TRUE(FTable->EnTransaction());
  FTable->AnnulerTransaction();
  EXPECT_FALSE(FTable->EnTransaction());
}

TEST_F(TransactionsXi, InnerCommitThenOuterRollbackRestoresTheOldContent) {
  FTable->DebutTransaction();
  FTable->ModifierArticle(1, Personne(u"x"));
  FTable->DebutTransaction();
  FTable->ModifierArticle(1, Personne(u"y"));
  FTable->AjouterArticle(Personne(u"n"));
  FTable->SupprimerArticle(2);
  FTable->ValiderTransaction();
  EXPECT_EQ(FTable->Contenu(1)->nom, u"y");
  FTable->AnnulerTransaction();
  EXPECT_EQ(Noms(), (std::vector<String>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(Chercher(u"y"), 0u);
  EXPECT_EQ(Chercher(u"n"), 0u);
  EXPECT_EQ(Chercher(u"a"), 1u);
}

TEST_F(TransactionsXi, ClearedTableComesBackWithItsIndexes) {
  FTable->DebutTransaction();
  FTable->AjouterArticle(Personne(u"e"));
  FTable->Vider();
  EXPECT_EQ(FTable->NombreArticles(), 0);
  EXPECT_EQ(FIndex->Nombre(), 0);
  FTable->AjouterArticle(Personne(u"f"));
  FTable->Vider();
  FTable->AnnulerTransaction();
  EXPECT_EQ(Noms(), (std::vector<String>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(FIndex->TousLesNumeros(), Numeros({1, 2, 3, 4}));
}

TEST_F(TransactionsXi, CommittedLevelsKeepEverything) {
  FTable->DebutTransaction();
  FTable->AjouterArticle(Personne(u"e"));
  FTable->DebutTransaction();
  FTable->SupprimerArticle(5);
  FTable->ModifierArticle(1, Personne(u"aa"));
  FTable->ValiderTransaction();
  FTable->ValiderTransaction();
  EXPECT_EQ(Noms(), (std::vector<String>{u"aa", u"b", u"c", u"d"}));
  EXPECT_EQ(FTable->ProchainNumero(), 5u);
  EXPECT_EQ(Chercher(u"aa"), 1u);
}

// Records the rollbacks it hears, in a log outliving the table.
class TTemoinRollback : public THookXi {
 public:
  KZ_CLASSE(TTemoinRollback, THookXi)
  TTemoinRollback(TCustomXi* ATable, int& AAnnulations)
      : THookXi(ATable), FAnnulations(AAnnulations) {}
  std::unique_ptr<TObject> OuvrirTransactionHook() override { return std::make_unique<TObject>(); }
  void AnnulerTransactionHook(TObject* ASauvegarde) override {
    if (ASauvegarde) ++FAnnulations;
  }
  void ValiderTransactionHook(TObject*) override {}

 private:
  int& FAnnulations;
};

TEST(TransactionsXiDestruction, DestroyingATableRollsItsOpenLevelsBack) {
  int annulations = 0;
  {
    TTableTest<TypePersonne> table;
    table->AjouterHook(Creer<TTemoinRollback>(table.get(), annulations));
    table->DeclarerIndex(true, &ParNom);
    table->DebutTransaction();
    table->AjouterArticle(Personne(u"a"));
    table->DebutTransaction();
    table->ModifierArticle(1, Personne(u"b"));
    table->SupprimerArticle(1);
  }
  EXPECT_EQ(annulations, 2);
}

}  // namespace
