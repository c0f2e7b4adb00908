#include "CommunProduits/Xi/ChampsTri.h"

#include <vector>

#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

int ParNom(const TypePersonne& A, const TypePersonne& B) {
  const int r = A.nom.compare(B.nom);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Counts the modifications the table makes.
class TCompteur : public THookXi {
 public:
  KZ_CLASSE(TCompteur, THookXi)
  TCompteur(TCustomXi* ATable, int& AModifications)
      : THookXi(ATable), FModifications(AModifications) {}
  void ApresModification(uint32_t) override { ++FModifications; }
  std::unique_ptr<TObject> OuvrirTransactionHook() override { return nullptr; }
  void AnnulerTransactionHook(TObject*) override {}
  void ValiderTransactionHook(TObject*) override {}

 private:
  int& FModifications;
};

class ChampsTriXi : public ::testing::Test {
 protected:
  ChampsTriXi() { FTable->AjouterHook(Creer<TCompteur>(FTable.get(), FModifications)); }

  std::vector<int32_t> Rangs() {
    std::vector<int32_t> rangs;
    for (uint32_t n : FTable->GetNumerosArticles()) rangs.push_back(FTable->Contenu(n)->rang);
    return rangs;
  }

  int FModifications = 0;
  TTableTest<TypePersonne> FTable;
};

TEST_F(ChampsTriXi, PositionsAreWrittenOnlyWhenTheOrderChanged) {
  const IPtr<IChampTri> champ = FTable->CreerChampTri(u"rang", &ParNom);
  FTable->AjouterArticle(Personne(u"seul"));
  champ->Recalculer();
  EXPECT_EQ(FModifications, 0);
  FTable->AjouterArticle(Personne(u"c"));
  FTable->AjouterArticle(Personne(u"b"));
  FTable->AjouterArticle(Personne(u"b"));
  champ->Recalculer();
  EXPECT_EQ(Rangs(), (std::vector<int32_t>{4, 3, 1, 2}));  // equal names by number
  EXPECT_EQ(FModifications, 4);
  champ->Recalculer();
  EXPECT_EQ(FModifications, 4);
  FTable->ModifierArticle(1, Personne(u"a", 0, false));
  FModifications = 0;
  champ->Recalculer();
  EXPECT_EQ(Rangs(), (std::vector<int32_t>{1, 4, 2, 3}));
}

TEST_F(ChampsTriXi, FieldsAlreadyRightNeedNoModification) {
  for (const char16_t* nom : {u"a", u"b", u"c"}) FTable->AjouterArticle(Personne(nom));
  for (uint32_t n = 1; n <= 3; ++n) {
    TypePersonne p = *FTable->Contenu(n);
    p.rang = static_cast<int32_t>(n);
    FTable->ModifierArticle(n, p);
  }
  FModifications = 0;
  FTable->CreerChampTri(u"rang", &ParNom)->Recalculer();
  EXPECT_EQ(FModifications, 0);
}

TEST_F(ChampsTriXi, TreeOrderPutsDescendantsRightAfterTheirParent) {
  FTable->AjouterArticle(Personne(u"A"));
  FTable->AjouterArticle(Personne(u"C", 0, false, 1));
  FTable->AjouterArticle(Personne(u"B", 0, false, 1));
  FTable->AjouterArticle(Personne(u"D", 0, false, 3));
  FTable->AjouterArticle(Personne(u"0"));  // a second root, before A by name
  FTable->CreerChampTriAvecParente(u"rang", u"parent", &ParNom)->Recalculer();
  EXPECT_EQ(Rangs(), (std::vector<int32_t>{2, 5, 3, 4, 1}));  // 0, A, B, D, C
}

TEST_F(ChampsTriXi, ParentCyclesAndMissingParentsEndTheWalks) {
  FTable->AjouterArticle(Personne(u"a", 0, false, 2));
  FTable->AjouterArticle(Personne(u"b", 0, false, 1));
  FTable->AjouterArticle(Personne(u"c", 0, false, 77));
  FTable->AjouterArticle(Personne(u"d", 0, false, 3));
  FTable->CreerChampTriAvecParente(u"rang", u"parent", &ParNom)->Recalculer();
  std::vector<int32_t> rangs = Rangs();
  std::sort(rangs.begin(), rangs.end());
  EXPECT_EQ(rangs, (std::vector<int32_t>{1, 2, 3, 4}));
  int appels = 0;
  CreerCalculChampBoolAvecParente(FTable.get(), u"Actif", u"parent", [&](uint32_t, const void*) {
    ++appels;
    return true;
  })->Recalculer();
  EXPECT_EQ(appels, 4);
}

TEST_F(ChampsTriXi, ComputedBooleanSeesItsParentsValueFirst) {
  // Articles whose parent comes later in number order: 1 → 3 → 2 (root, age 30).
  FTable->AjouterArticle(Personne(u"petit", 1, false, 3));
  FTable->AjouterArticle(Personne(u"racine", 30, false, 0));
  FTable->AjouterArticle(Personne(u"enfant", 2, false, 2));
  TXi<TypePersonne>* table = FTable.get();
  auto majeurOuParentActif = [table](uint32_t, const void* AContenu) {
    const auto* p = static_cast<const TypePersonne*>(AContenu);
    if (p->parent == 0) return p->age >= 18;
    return table->Contenu(p->parent)->Actif;
  };
  const IPtr<IMajChampBool> calcul =
      CreerCalculChampBoolAvecParente(table, u"Actif", u"parent", majeurOuParentActif);
  calcul->Recalculer();
  EXPECT_TRUE(table->Contenu(1)->Actif);
  EXPECT_TRUE(table->Contenu(3)->Actif);
  EXPECT_EQ(FModifications, 3);
  calcul->Recalculer();
  EXPECT_EQ(FModifications, 3);
  const IPtr<IMajChampBool> simple = CreerCalculChampBool(
      table, u"Actif", [](uint32_t ANumero, const void*) { return ANumero == 2; });
  simple->Recalculer();
  EXPECT_EQ(FModifications, 5);
  EXPECT_RAISES_MESSAGE(CreerCalculChampBool(table, u"nom", nullptr), EExceptionErreurCreationIndex,
                        u"Erreur lors de la création de l'index : le champ \"nom\" n'est pas un "
                        u"booléen");
  EXPECT_RAISES_MESSAGE(table->CreerChampTri(u"absent", &ParNom), EExceptionErreurCreationIndex,
                        u"Erreur lors de la création de l'index : Champ \"absent\" inexistant ou "
                        u"infos RTTI non renseignées ! : ");
}

TEST(TrierNumerosParComparaison, KeepsLiveFilteredNumbersInOrder) {
  TTableTest<TypePersonne> table;
  for (const char16_t* nom : {u"b", u"a", u"b", u"c"}) table->AjouterArticle(Personne(nom));
  const auto comparaison = [](const void* A, const void* B) {
    return static_cast<const TypePersonne*>(A)->nom.compare(
        static_cast<const TypePersonne*>(B)->nom);
  };
  EXPECT_EQ(TrierNumerosParComparaison(table.get(), Numeros({4, 3, 1, 2, 9, 1}), comparaison,
                                       nullptr, true),
            Numeros({2, 1, 3, 4}));
  EXPECT_EQ(TrierNumerosParComparaison(
                table.get(), Numeros({4, 3, 1, 2}), comparaison,
                [](uint32_t ANumero, const void*) { return ANumero != 2; }, false),
            Numeros({1, 3, 4}));
}

}  // namespace
