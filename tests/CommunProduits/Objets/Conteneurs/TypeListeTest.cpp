#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

#include <vector>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "tests/Support/Support.h"

namespace {

template <class T>
TypeListe<T> Liste(std::initializer_list<T> AValeurs) {
  TypeListe<T> liste;
  for (const T& v : AValeurs) liste.Ajouter(v);
  return liste;
}

template <class R>
std::vector<typename std::remove_cvref_t<decltype(*std::declval<R>().begin())>> Items(const R& A) {
  return {A.begin(), A.end()};
}

TEST(TypeListe, NonTrieeTurnsTrueOnlyOnAStrictlyLowerItem) {
  struct Cas {
    std::initializer_list<int32_t> Valeurs;
    bool NonTriee;
  };
  for (const Cas& cas :
       {Cas{{1, 3, 2}, true}, Cas{{1, 1, 2}, false}, Cas{{5}, false}, Cas{{2, 1, 1, 9}, true}}) {
    EXPECT_EQ(Liste<int32_t>(cas.Valeurs).NonTriee, cas.NonTriee);
  }
  auto liste = Liste<int32_t>({1, 3, 2});
  liste.Vider();
  EXPECT_FALSE(liste.NonTriee);
  EXPECT_EQ(liste.Nombre, 0);
  EXPECT_EQ(liste.Elements.Longueur(), 8);
}

// Counts the comparisons: a linear scan makes up to Nombre of them, halving about log2.
int GAppels = 0;
int ComparerEnComptant(const int64_t& A, const int64_t& B) {
  ++GAppels;
  return A < B ? -1 : (A > B ? 1 : 0);
}

TEST(TypeListe, IndexOfScansUnsortedOrShortListsAndHalvesSortedOnes) {
  TypeListe<int64_t>::SetComparateur(&ComparerEnComptant);
  TypeListe<int64_t> nonTriee;
  for (int64_t i = 20; i > 0; --i) nonTriee.Ajouter(i);
  GAppels = 0;
  EXPECT_EQ(nonTriee.IndexOf(1), 19);
  EXPECT_EQ(GAppels, 20);

  TypeListe<int64_t> courte;
  for (int64_t i : {1, 2, 3, 4, 5}) courte.Ajouter(i);
  GAppels = 0;
  EXPECT_EQ(courte.IndexOf(5), 4);
  EXPECT_EQ(GAppels, 5);

  TypeListe<int64_t> triee;
  for (int64_t i : {1, 2, 4, 4, 4, 4, 4, 6, 8, 9}) triee.Ajouter(i);
  GAppels = 0;
  EXPECT_EQ(triee.IndexOf(4), 2);
  EXPECT_LE(GAppels, 4);
  EXPECT_EQ(triee.IndexOf(5), -11);

  EXPECT_RAISES_MESSAGE(TypeListe<int64_t>::SetComparateur(&ComparerEnComptant),
                        ENotSupportedException, u"Réaffectation double non autorisée");
}

TEST(TypeListe, IndexOfAnswersTheComplementOfNombre) {
  EXPECT_EQ(TypeListe<int32_t>().IndexOf(3), -1);
  EXPECT_EQ(Liste<int32_t>({1, 2, 3}).IndexOf(7), -4);
  EXPECT_FALSE(Liste<int32_t>({1, 2, 3}).Contient(7));
  EXPECT_TRUE(Liste<int32_t>({1, 2, 3}).Contient(2));
}

TEST(TypeListe, NegativeIndexesCountFromTheEndTwiceForListsOnceForSets) {
  const auto liste = Liste<int32_t>({10, 20, 30});
  struct Cas {
    int32_t Index;
    int32_t Attendu;  // 0: raises
  };
  for (const Cas& cas : {Cas{-1, 30}, Cas{-3, 10}, Cas{-5, 20}, Cas{-6, 10}, Cas{2, 30}}) {
    EXPECT_EQ(liste.GetItem(cas.Index), cas.Attendu) << cas.Index;
  }
  for (int32_t index : {-7, 3}) {
    EXPECT_RAISES_MESSAGE(liste.GetItem(index), ERangeError, u"Erreur de vérification d'étendue");
  }
  TypeEnsemble<int32_t> ensemble;
  for (int32_t v : {30, 10, 20}) ensemble.Ajouter(v);
  EXPECT_EQ(ensemble.GetItem(-3), 10);
  EXPECT_RAISES_MESSAGE(ensemble.GetItem(-5), ERangeError, u"Erreur de vérification d'étendue");
  EXPECT_RAISES_MESSAGE(ensemble.GetItem(-4), ERangeError, u"Erreur de vérification d'étendue");
}

TEST(TypeListe, CopiesAndIteratorsKeepTheirItemsWhenOneCopyWrites) {
  auto a = Liste<String>({u"un", u"deux"});
  a.Reserver(10);  // room left: the write must still copy the shared storage
  TypeListe<String> b = a;
  TypeListe<String> c = a;
  auto iterateur = a.GetIterateur();
  b.Ajouter(u"trois");
  c.Supprimer(0, 1);
  EXPECT_EQ(Items(a), (std::vector<String>{u"un", u"deux"}));
  EXPECT_EQ(Items(b), (std::vector<String>{u"un", u"deux", u"trois"}));
  EXPECT_EQ(Items(c), (std::vector<String>{u"deux"}));
  std::vector<String> vus;
  a.Ajouter(u"quatre");
  while (iterateur.Encore()) vus.push_back(iterateur.Suivant());
  EXPECT_EQ(vus, (std::vector<String>{u"un", u"deux"}));
}

TEST(TypeListe, SupprimerChecksItsRangeAndClearsTheFreedSlots) {
  auto liste = Liste<String>({u"a", u"b", u"c", u"d"});
  EXPECT_RAISES_MESSAGE(liste.Supprimer(0, 0), EArgumentException, u"Argument non valide");
  EXPECT_RAISES_MESSAGE(liste.Supprimer(4, 1), ERangeError, u"Erreur de vérification d'étendue");
  EXPECT_RAISES_MESSAGE(liste.Supprimer(2, 3), ERangeError, u"Erreur de vérification d'étendue");
  EXPECT_EQ(liste.Nombre, 4);
  liste.Supprimer(1, 2);
  EXPECT_EQ(Items(liste), (std::vector<String>{u"a", u"d"}));
  EXPECT_EQ(liste.Elements[2], u"");
  EXPECT_EQ(liste.Elements[3], u"");
  EXPECT_RAISES_MESSAGE(liste.Reserver(-1), EArgumentException, u"Argument non valide");
}

TEST(TypeListe, ExtraireRetirerAndAppendingWholeLists) {
  auto liste = Liste<int32_t>({4, 7, 4, 9});
  EXPECT_EQ(liste.Extraire(-1), 9);
  EXPECT_EQ(liste.Retirer(4, true), 2);
  EXPECT_EQ(liste.Retirer(5, false), -3);
  auto autre = Liste<int32_t>({1, 2});
  liste.AjouterListe(autre);
  EXPECT_EQ(Items(liste), (std::vector<int32_t>{4, 7, 1, 2}));
  EXPECT_TRUE(liste.NonTriee);
  EXPECT_EQ(autre.Elements.Longueur(), 2);
  liste.Ajouter(liste.GetItem(0));  // an item of the list itself, across a growth
  EXPECT_EQ(liste.GetItem(-1), 4);
  const auto tableau = liste.VersTableau();
  EXPECT_EQ(tableau.Longueur(), 5);
  EXPECT_EQ(liste.GetTableau().Longueur(), 5);
}

TEST(TypeListe, GrowthFollowsCapaciteSuivante) {
  EXPECT_EQ(TypeListe<int32_t>::CapaciteSuivante(0), 8);
  EXPECT_EQ(TypeListe<int32_t>::CapaciteSuivante(7), 8);
  EXPECT_EQ(TypeListe<int32_t>::CapaciteSuivante(8), 12);
  TypeListe<int32_t> liste;
  std::vector<int32_t> capacites;
  for (int32_t i = 0; i < 30; ++i) {
    liste.Ajouter(i);
    if (capacites.empty() || capacites.back() != liste.Elements.Longueur())
      capacites.push_back(liste.Elements.Longueur());
  }
  EXPECT_EQ(capacites, (std::vector<int32_t>{8, 12, 18, 27, 40}));
}

TEST(TypeListe, MissingStorageIsReported) {
  TypeListe<int32_t> liste;
  liste.Nombre = 2;
  EXPECT_RAISES_MESSAGE(liste.IndexOf(1), EListError, u"Initialisation manquante");
}

TEST(TypeEnsemble, CreerDepuisTableauGivesTheSameSetBelowAndAboveTheThreshold) {
  for (int32_t n : {59, 60, 200}) {
    std::vector<int32_t> valeurs(n);
    for (int32_t i = 0; i < n; ++i) valeurs[i] = (i * 37) % 23 - 11;
    TypeEnsemble<int32_t> ensemble;
    ensemble.Ajouter(1000);
    ensemble.CreerDepuisTableau(valeurs);
    std::vector<int32_t> attendu(valeurs);
    std::sort(attendu.begin(), attendu.end());
    attendu.erase(std::unique(attendu.begin(), attendu.end()), attendu.end());
    EXPECT_EQ(Items(ensemble), attendu) << n;
  }
  EXPECT_EQ(TypeEnsemble<int32_t>::SeuilTri, 60);
  EXPECT_EQ(TypeEnsemble<String>::SeuilTri, 3000);
  for (int32_t n : {2999, 3000}) {
    std::vector<String> valeurs;
    for (int32_t i = 0; i < n; ++i) valeurs.push_back(String(1, u'a' + i % 26));
    TypeEnsemble<String> ensemble;
    ensemble.CreerDepuisTableau(valeurs);
    EXPECT_EQ(ensemble.Nombre, 26) << n;
  }
}

TEST(TypeEnsemble, AddsInOrderWithoutDuplicates) {
  TypeEnsemble<uint32_t> ensemble;
  for (uint32_t v : {5u, 1u, 0x80000000u, 5u, 3u}) ensemble.Ajouter(v);
  EXPECT_EQ(Items(ensemble), (std::vector<uint32_t>{1, 3, 5, 0x80000000u}));
  EXPECT_FALSE(ensemble.Ajouter(3));
  int32_t position;
  EXPECT_FALSE(ensemble.Chercher(4, position));
  EXPECT_EQ(position, 2);
  EXPECT_TRUE(ensemble.Chercher(5, position, 2));
  EXPECT_RAISES_MESSAGE(ensemble.Inserer(6, 9), ERangeError, u"Erreur de vérification d'étendue");
  EXPECT_FALSE(TypeEnsemble<uint32_t>().Contient(0));
}

TEST(TypeEnsemble, DefaultComparersFollowTheKindOfTheType) {
  TypeEnsemble<TGUID> guids;
  guids.Ajouter(TGUID("{00000002-0000-0000-0000-000000000000}"));
  guids.Ajouter(TGUID("{00000001-0000-0000-0000-000000000000}"));
  guids.Ajouter(TGUID("{00000001-0000-0000-0000-000000000000}"));
  EXPECT_EQ(guids.Nombre, 2);
  TypeEnsemble<double> reels;
  for (double v : {2.5, -1.0, 2.5, 0.0}) reels.Ajouter(v);
  EXPECT_EQ(Items(reels), (std::vector<double>{-1.0, 0.0, 2.5}));
}

TEST(TypeEnsemble, StringsCompareInTheUserLocaleOnceTheModuleIsInitialised) {
  ModuleConteneurs.Initialiser();
  TypeEnsemble<String> ensemble;
  for (const char16_t* v : {u"b", u"B", u"a", u"é", u"e"}) ensemble.Ajouter(v);
  EXPECT_EQ(ensemble.Nombre, 5);
  int32_t e = -1;
  int32_t eAigu = -1;
  ensemble.Chercher(u"e", e);
  ensemble.Chercher(u"é", eAigu);
  EXPECT_EQ(eAigu, e + 1);  // not after "b" as code units would put it
  EXPECT_RAISES_MESSAGE(ModuleConteneurs.Initialiser(), ENotSupportedException,
                        u"Réaffectation double non autorisée");
}

}  // namespace
