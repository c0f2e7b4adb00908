#include "CommunProduits/Xi/IndexComparaison.h"

#include <algorithm>
#include <vector>

#include "tests/CommunProduits/Xi/SupportXi.h"

namespace {

int ParAge(const TypePersonne& A, const TypePersonne& B) {
  return A.age < B.age ? -1 : (A.age > B.age ? 1 : 0);
}

std::vector<String> Champs(std::initializer_list<const char16_t*> ANoms) {
  return {ANoms.begin(), ANoms.end()};
}

std::vector<String> NomsDans(TXi<TypePersonne>* ATable, TIndexXi* AIndex) {
  std::vector<String> noms;
  for (uint32_t n : AIndex->TousLesNumeros()) noms.push_back(ATable->Contenu(n)->nom);
  return noms;
}

TEST(IndexXi, UniqueIndexRefusesDuplicateKeys) {
  TTableTest<TypePersonne> table;
  TIndexComparaison_* index = table->DeclarerIndexChamps(true, Champs({u"nom"}));
  EXPECT_EQ(table->AjouterArticle(Personne(u"Anne")), 1u);
  EXPECT_EQ(table->AjouterArticle(Personne(u"Bob")), 2u);
  EXPECT_EQ(table->AjouterArticle(Personne(u"Anne")), 0u);
  EXPECT_EQ(table->HookRefus(), index);
  EXPECT_FALSE(table->ModifierArticle(2, Personne(u"Anne")));
  EXPECT_EQ(table->Resultat(), -5);
  EXPECT_TRUE(table->ModifierArticle(2, Personne(u"Bob", 42)));
  EXPECT_TRUE(table->ModifierArticle(2, Personne(u"Claire", 42)));
  EXPECT_EQ(NomsDans(table.get(), index), (std::vector<String>{u"Anne", u"Claire"}));
  TypePersonne cle = Personne(u"Claire");
  EXPECT_EQ(index->Chercher(&cle), 2u);
  EXPECT_TRUE(index->EstUnique());
  EXPECT_TRUE(index->EstConstant());
}

TEST(IndexXi, BooleanFilterKeepsOnlyTheMatchingArticles) {
  TTableTest<TypePersonne> table;
  TIndexComparaison_* actifs = table->DeclarerIndexChamps(false, Champs({u"nom"}), u"Actif");
  TIndexComparaison_* inactifs = table->DeclarerIndexChamps(false, Champs({u"nom"}), u"!Actif");
  table->AjouterArticle(Personne(u"a", 0, true));
  table->AjouterArticle(Personne(u"b", 0, false));
  table->AjouterArticle(Personne(u"c", 0, true));
  EXPECT_EQ(actifs->TousLesNumeros(), Numeros({1, 3}));
  EXPECT_EQ(inactifs->TousLesNumeros(), Numeros({2}));
  table->ModifierArticle(1, Personne(u"a", 0, false));
  table->ModifierArticle(2, Personne(u"b", 0, true));
  EXPECT_EQ(actifs->TousLesNumeros(), Numeros({2, 3}));
  EXPECT_EQ(inactifs->TousLesNumeros(), Numeros({1}));
  EXPECT_FALSE(actifs->EstConstant());
  EXPECT_EQ(actifs->RangDe(1), 0);
  EXPECT_RAISES_MESSAGE(table->DeclarerIndexChamps(false, Champs({u"nom"}), u"age"),
                        EExceptionErreurCreationIndex,
                        u"Erreur lors de la création de l'index : Champ \"age\" inexistant ou "
                        u"infos RTTI non renseignées ! : ");
}

TEST(IndexXi, NonUniqueAdditionsWaitAndArePlacedOnTheFirstRead) {
  TTableTest<TypePersonne> table;
  TIndexComparaison_* index = table->DeclarerIndex(false, &ParAge);
  for (int i = 0; i < 1000; ++i) table->AjouterArticle(Personne(u"x", (i * 7919) % 50));
  EXPECT_EQ(index->NumerosEnAttente().Count(), 1000);
  EXPECT_EQ(index->NumerosTries().Count(), 0);
  EXPECT_EQ(index->Nombre(), 1000);
  EXPECT_EQ(index->NumerosEnAttente().Count(), 0);
  const std::vector<uint32_t> ordre = index->TousLesNumeros();
  for (size_t i = 1; i < ordre.size(); ++i) {
    const int32_t a = table->Contenu(ordre[i - 1])->age;
    const int32_t b = table->Contenu(ordre[i])->age;
    ASSERT_TRUE(a < b || (a == b && ordre[i - 1] < ordre[i])) << i;
  }
  // One more placed alone, then ten in bulk into a non-empty set.
  table->AjouterArticle(Personne(u"x", 25));
  const auto avant = std::count_if(ordre.begin(), ordre.end(),
                                   [&](uint32_t n) { return table->Contenu(n)->age <= 25; });
  EXPECT_EQ(index->RangDe(1001), static_cast<int32_t>(avant) + 1);
  for (int i = 0; i < 10; ++i) table->AjouterArticle(Personne(u"y", 49 - i));
  EXPECT_EQ(index->Nombre(), 1011);
  EXPECT_EQ(index->NumeroAuRang(1011), 1002u);
}

// The mode comes from the article: age < 0 means not indexed, rang 1 unique, else non-unique.
TypeModeIndexation ModeParRang(void*, const void* AContenu) {
  const auto* p = static_cast<const TypePersonne*>(AContenu);
  if (p->age < 0) return modeNonIndexe;
  return p->rang == 1 ? modeUnique : modeNonUnique;
}

int ParNomSeul(void*, const void* A, const void* B, int32_t) {
  return static_cast<const TypePersonne*>(A)->nom.compare(static_cast<const TypePersonne*>(B)->nom);
}

TIndexComparaison_* IndexParMode(TCustomXi* ATable) {
  return Creer<TIndexComparaison_>(ATable, nullptr, TComparateurContenu_{&ParNomSeul, nullptr},
                                   std::vector<const TInfoChamp*>{},
                                   TProcModeIndex_{&ModeParRang, nullptr}, nullptr);
}

TEST(IndexXi, UniqueArticlesComeBeforeNonUniqueOnesOfEqualKey) {
  TTableTest<TypePersonne> table;
  TIndexComparaison_* index = IndexParMode(table.get());
  TypePersonne nonUnique = Personne(u"k");
  TypePersonne unique = Personne(u"k");
  unique.rang = 1;
  table->AjouterArticle(nonUnique);
  table->AjouterArticle(nonUnique);
  table->AjouterArticle(unique);
  table->AjouterArticle(Personne(u"k", -1));
  EXPECT_EQ(index->TousLesNumeros(), Numeros({3, 1, 2}));
  EXPECT_EQ(table->AjouterArticle(unique), 0u);  // a second unique of that key
  EXPECT_EQ(index->NbEgaux(&unique), 3);
  EXPECT_EQ(index->TrierNumeros(Numeros({4, 2, 3, 2, 99}), true), Numeros({3, 2}));
}

TEST(IndexXi, RangDeFollowsChangesAndForgetsDeletedArticles) {
  TTableTest<TypePersonne> table;
  TIndexComparaison_* index = table->DeclarerIndex(true, &ParAge);
  for (int age : {50, 10, 40, 20, 30}) table->AjouterArticle(Personne(u"x", age));
  const std::vector<uint32_t> ordre = index->TousLesNumeros();
  EXPECT_EQ(ordre, Numeros({2, 4, 5, 3, 1}));
  for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(index->RangDe(ordre[r - 1]), r);  // sequential
  EXPECT_EQ(index->RangDe(4), 2);
  table->ModifierArticle(2, Personne(u"x", 45));
  EXPECT_EQ(index->RangDe(4), 1);
  EXPECT_EQ(index->RangDe(2), 4);
  table->SupprimerArticle(4);
  EXPECT_EQ(index->RangDe(4), 0);
  EXPECT_EQ(index->RangDe(5), 1);
}

TEST(IndexXi, WalkResumedAfterAMoveGoesOnRightAfterTheNewPlace) {
  TTableTest<TypePersonne> table;
  TIndexComparaison_* index = table->DeclarerIndex(true, &ParAge);
  for (int age : {10, 20, 30, 40, 50}) table->AjouterArticle(Personne(u"x", age));
  int32_t rang;
  LeafNodeRef curseur;
  int64_t marque;
  uint32_t numero;
  index->Premier(rang, curseur, marque, numero);
  EXPECT_EQ(numero, 1u);
  index->Suivant(rang, curseur, marque, numero);
  EXPECT_EQ(numero, 2u);
  table->ModifierArticle(2, Personne(u"x", 45));  // now 10, 30, 40, 45, 50
  index->Suivant(rang, curseur, marque, numero);
  EXPECT_EQ(numero, 5u);
  EXPECT_EQ(rang, 5);
  index->Suivant(rang, curseur, marque, numero);
  EXPECT_EQ(numero, 0u);

  index->Premier(rang, curseur, marque, numero);
  index->Suivant(rang, curseur, marque, numero);
  index->Suivant(rang, curseur, marque, numero);  // article 4 (age 40) at rank 3
  ASSERT_EQ(numero, 4u);
  table->ModifierArticle(4, Personne(u"x", 5));  // moved towards the start: the walk ends
  index->Suivant(rang, curseur, marque, numero);
  EXPECT_EQ(numero, 0u);

  index->Premier(rang, curseur, marque, numero);
  table->AjouterArticle(Personne(u"x", 100));  // a change elsewhere: the walk goes on
  index->Suivant(rang, curseur, marque, numero);
  EXPECT_EQ(numero, 1u);
}

TEST(IndexXi, KeySearchesHonourTheLevel) {
  TTableTest<TypePersonne> table;
  TIndexComparaison_* index = table->DeclarerIndexChamps(false, Champs({u"nom", u"age"}));
  for (auto [nom, age] : std::vector<std::pair<const char16_t*, int>>{
           {u"b", 2}, {u"a", 1}, {u"b", 1}, {u"c", 1}, {u"b", 2}})
    table->AjouterArticle(Personne(nom, age));
  TypePersonne cle = Personne(u"b", 2);
  EXPECT_EQ(index->ChercherTous(&cle), Numeros({1, 5}));
  EXPECT_EQ(index->ChercherTous(&cle, 1), Numeros({3, 1, 5}));
  TypePersonne absente = Personne(u"bb", 0);
  EXPECT_EQ(index->Chercher(&absente, 1), 0u);
  EXPECT_EQ(index->NbEgaux(&absente), 0);
  TCurseurRecherche curseur(index, &cle, 1);
  std::vector<uint32_t> vus;
  for (; curseur.Numero() != 0; curseur.Suivant()) vus.push_back(curseur.Numero());
  EXPECT_EQ(vus, Numeros({3, 1, 5}));
  EXPECT_EQ(index->ArticlesEgaux(&cle).size(), 2u);
  const auto* nom = table->InfosChamps()->GetInfoChamp(u"nom");
  const TInfoChamp* champs[] = {nom};
  EXPECT_EQ(TIndexComparaison_::ChercherIndexParChamps(table.get(), champs), index);
  TIndexComparaison_* unique = table->DeclarerIndexChamps(true, Champs({u"age", u"nom"}));
  const TInfoChamp* deux[] = {nom, table->InfosChamps()->GetInfoChamp(u"age")};
  EXPECT_EQ(TIndexComparaison_::ChercherIndexParChamps(table.get(), deux), unique);
}

TEST(IndexXi, CorrigerDoublonInsertsBeforeTheExtensionUpToFiveTimes) {
  TTableTest<TypePersonne> table;
  TIndexComparaison_* index = table->DeclarerIndexChamps(true, Champs({u"nom"}));
  table->AjouterArticle(Personne(u"photo.jpg"));
  TypePersonne premiere = Personne(u"photo.jpg");
  EXPECT_EQ(table->AjouterArticle(premiere), 0u);
  ASSERT_EQ(table->HookRefus(), index);
  EXPECT_TRUE(table->HookRefus()->CorrigerDoublon(&premiere));
  EXPECT_EQ(premiere.nom, u"photo_dupl.jpg");
  EXPECT_NE(table->AjouterArticle(premiere), 0u);
  TypePersonne seconde = Personne(u"photo.jpg");
  EXPECT_TRUE(index->CorrigerDoublon(&seconde));
  EXPECT_EQ(seconde.nom, u"photo_dupl_dupl.jpg");
  TypePersonne sansPoint = Personne(u"photo");
  EXPECT_TRUE(index->CorrigerDoublon(&sansPoint));
  EXPECT_EQ(sansPoint.nom, u"photo_dupl");
  String nom = u"f";
  for (int i = 0; i < 6; ++i, nom += u"_dupl") table->AjouterArticle(Personne(nom));
  TypePersonne bloque = Personne(u"f");
  EXPECT_FALSE(index->CorrigerDoublon(&bloque));
  TIndexComparaison_* parAge = table->DeclarerIndex(true, &ParAge);
  EXPECT_FALSE(parAge->CorrigerDoublon(&bloque));  // no string key field
}

TEST(IndexXi, InternalIndexTellsItselfApart) {
  TTableTest<TypePersonne> table;
  const std::vector<String> champs{u"!age"};
  TIndexComparaison_* index = TIndexComparaison_::CreerIndexInterne(
      table.get(), TComparateurChamps::CreerDepuisChamps(champs, *table->InfosChamps()));
  EXPECT_EQ(index->ToString(), u"IndexReferencement : TIndexComparaisonInterne [!age]");
  EXPECT_FALSE(index->EstUnique());
  EXPECT_EQ(table->DeclarerIndexChamps(true, Champs({u"nom"}))->ToString(),
            u"TIndexComparaison_ [nom]");
}

// The key order of the comparisons below can be broken on purpose.
bool GOrdreInverse = false;
int ParNomOuInverse(void*, const void* A, const void* B, int32_t) {
  const int r =
      static_cast<const TypePersonne*>(A)->nom.compare(static_cast<const TypePersonne*>(B)->nom);
  return GOrdreInverse ? -r : r;
}

class VerificationIndex : public ::testing::Test {
 protected:
  VerificationIndex() {
    OptionsLibrairies().xi.verifindexes = true;
    GOrdreInverse = false;
    FIndex = Creer<TIndexComparaison_>(FTable.get(), nullptr,
                                       TComparateurContenu_{&ParNomOuInverse, nullptr},
                                       std::vector<const TInfoChamp*>{},
                                       TProcModeIndex_{&ModeParRang, nullptr}, nullptr);
  }
  ~VerificationIndex() override { GOrdreInverse = false; }

  uint32_t Ajouter(StringView ANom, bool AUnique) {
    TypePersonne p = Personne(ANom);
    p.rang = AUnique ? 1 : 0;
    return FTable->AjouterArticle(p);
  }
  TypePersonne& Contenu(uint32_t ANumero) {
    return *static_cast<TypePersonne*>(FTable->ContenuNumero(ANumero));
  }

  TOptionsXi FOptions;
  TTableTest<TypePersonne> FTable;
  TIndexComparaison_* FIndex;
};

TEST_F(VerificationIndex, ContentOutOfOrder) {
  Ajouter(u"a", false);
  Ajouter(u"b", false);
  EXPECT_EQ(FIndex->Nombre(), 2);
  GOrdreInverse = true;
  Ajouter(u"c", false);
  EXPECT_RAISES_MESSAGE(FIndex->Nombre(), Exception, u"Erreur de tri !");
}

TEST_F(VerificationIndex, ModesOutOfOrder) {
  const uint32_t a = Ajouter(u"k", true);
  const uint32_t b = Ajouter(u"k", false);
  EXPECT_EQ(FIndex->TousLesNumeros(), Numeros({a, b}));
  Contenu(a).rang = 0;
  Contenu(b).rang = 1;
  Ajouter(u"z", false);
  EXPECT_RAISES_MESSAGE(FIndex->Nombre(), Exception, u"Erreur de tri (mode indexation) !");
}

TEST_F(VerificationIndex, TwoUniqueArticlesOfOneKey) {
  Ajouter(u"a", true);
  const uint32_t b = Ajouter(u"b", true);
  Contenu(b).nom = u"a";
  Ajouter(u"z", false);
  EXPECT_RAISES_MESSAGE(FIndex->Nombre(), Exception, u"Erreur de tri (doublon) !");
}

TEST_F(VerificationIndex, NonUniqueArticlesOfOneKeyOutOfNumberOrder) {
  Ajouter(u"b", false);
  const uint32_t second = Ajouter(u"a", false);
  EXPECT_EQ(FIndex->Nombre(), 2);
  Contenu(second).nom = u"b";
  Ajouter(u"z", false);
  EXPECT_RAISES_MESSAGE(FIndex->Nombre(), Exception,
                        u"Erreur de tri (numéros articles sur tri non unique)");
}

}  // namespace
