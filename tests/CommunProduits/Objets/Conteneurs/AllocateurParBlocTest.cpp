#include "CommunProduits/Objets/Conteneurs/AllocateurParBloc.h"

#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Conteneurs/AllocateurRawObjects.h"
#include "tests/Support/Support.h"

namespace {

TEST(AllocateurParBloc, ElementSizeRoundsUpToEight) {
  EXPECT_EQ(TAllocateurParBloc(20, 16).TailleElement(), 24);
  EXPECT_EQ(TAllocateurParBloc(24, 16).TailleElement(), 24);
  TAllocateurParBloc allocateur(20, 16);
  EXPECT_EQ(allocateur.ReserverEmplacement(8), 24);
  EXPECT_EQ(allocateur.TailleElement(), 32);
}

// Each new block's count is read back once the block was taken.
TEST(AllocateurParBloc, BlocksGrowByHalfAndRestartAfterClear) {
  TAllocateurParBloc allocateur(8, 16);
  std::vector<int32_t> blocs;
  int32_t avant = allocateur.NbElementsProchaineAlloc();
  for (int i = 0; i < 16 + 25 + 38 + 58 + 88; ++i) {
    allocateur.AllouerElement();
    if (allocateur.NbElementsProchaineAlloc() != avant) {
      blocs.push_back(avant);
      avant = allocateur.NbElementsProchaineAlloc();
    }
  }
  EXPECT_EQ(blocs, (std::vector<int32_t>{16, 25, 38, 58, 88}));
  allocateur.Clear();
  EXPECT_EQ(allocateur.NbElementsProchaineAlloc(), 16);
  EXPECT_EQ(allocateur.NbElemsAlloues(), 0);
  allocateur.AllouerElement();
  EXPECT_EQ(allocateur.NbElementsProchaineAlloc(), 25);
}

TEST(AllocateurParBloc, ReleasedElementIsHandedOutFirst) {
  TAllocateurParBloc allocateur(20, 16);
  void* a = allocateur.AllouerElement();
  void* b = allocateur.AllouerElement();
  EXPECT_NE(a, b);
  allocateur.LibererElement(a);
  EXPECT_EQ(allocateur.NbElemsAlloues(), 1);
  EXPECT_EQ(allocateur.AllouerElement(), a);
  EXPECT_EQ(allocateur.NbElemsAlloues(), 2);
}

TEST(AllocateurParBloc, ElementsDoNotOverlapAcrossBlocks) {
  TAllocateurParBloc allocateur(16, 2);
  std::vector<int64_t*> elements;
  for (int i = 0; i < 50; ++i) {
    auto* e = static_cast<int64_t*>(allocateur.AllouerElement());
    e[0] = i;
    e[1] = -i;
    elements.push_back(e);
  }
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(elements[i][0], i);
    EXPECT_EQ(elements[i][1], -i);
  }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(AllocateurParBlocDeathTest, ReleasedElementIsPoisonedUntilHandedOutAgain) {
  TAllocateurParBloc allocateur(32, 4);
  auto* element = static_cast<int64_t*>(allocateur.AllouerElement());
  allocateur.LibererElement(element);
  EXPECT_DEATH(element[2] = 1, "use-after-poison");
  static_cast<int64_t*>(allocateur.AllouerElement())[2] = 1;  // handed out again: usable
}
#endif

struct TCompte {
  explicit TCompte(std::vector<int>& ADetruits, int AValeur)
      : FDetruits(&ADetruits), FValeur(AValeur) {}
  ~TCompte() { FDetruits->push_back(FValeur); }
  std::vector<int>* FDetruits;
  int FValeur;
};

struct TSansFinalisation {
  int32_t A;
  double B;
};

TEST(AllocateurRawObjects, TypeWithCleanupGetsAnOwnerSlotAfterTheObject) {
  TAllocateurRawObjects avec(OperationsObjet<String>(), 16, false);
  EXPECT_TRUE(avec.CleanupNecessaire());
  EXPECT_EQ(avec.OffsetOwner(), static_cast<int32_t>(sizeof(String)));
  EXPECT_EQ(avec.TailleElement(), static_cast<int32_t>(sizeof(String)) + 8);

  TAllocateurRawObjects sans(OperationsObjet<TSansFinalisation>(), 16, false);
  EXPECT_FALSE(sans.CleanupNecessaire());
  EXPECT_EQ(sans.OffsetOwner(), 0);
  EXPECT_EQ(sans.TailleElement(), 16);
}

TEST(AllocateurRawObjects, DetruireTousLesObjetsSkipsReleasedElements) {
  std::vector<int> detruits;
  TAllocateurRawObjects allocateur(OperationsObjet<TCompte>(), 16, false);
  allocateur.Placer<TCompte>(detruits, 1);
  auto* deuxieme = allocateur.Placer<TCompte>(detruits, 2);
  allocateur.Placer<TCompte>(detruits, 3);
  allocateur.DetruireObjet(deuxieme);
  EXPECT_EQ(detruits, (std::vector<int>{2}));
  detruits.clear();
  allocateur.DetruireTousLesObjets();
  EXPECT_EQ(detruits, (std::vector<int>{1, 3}));
  EXPECT_EQ(allocateur.NbElemsAlloues(), 0);
  detruits.clear();
  allocateur.Clear();
  EXPECT_TRUE(detruits.empty());
}

TEST(AllocateurRawObjects, ClearAndDestructionFinaliseLiveObjectsOfEveryBlock) {
  std::vector<int> detruits;
  {
    TAllocateurRawObjects allocateur(OperationsObjet<TCompte>(), 2, false);
    for (int i = 0; i < 7; ++i) allocateur.Placer<TCompte>(detruits, i);
    allocateur.Clear();
    EXPECT_EQ(detruits.size(), 7u);
    allocateur.Placer<TCompte>(detruits, 10);
  }
  EXPECT_EQ(detruits.size(), 8u);
  EXPECT_EQ(detruits.back(), 10);
}

TEST(AllocateurRawObjects, ObjectStorageStartsZeroedAndStringsSurviveRecycling) {
  TAllocateurRawObjects allocateur(OperationsObjet<String>(), 4, false);
  auto* a = allocateur.Placer<String>(u"une chaîne assez longue pour le tas");
  allocateur.DetruireObjet(a);
  auto* b = allocateur.Placer<String>(u"b");
  EXPECT_EQ(a, static_cast<void*>(b));
  EXPECT_EQ(*b, u"b");
  TAllocateurRawObjects simples(OperationsObjet<TSansFinalisation>(), 1, false);
  auto* x = static_cast<TSansFinalisation*>(simples.AllouerObjet());
  *x = {7, 2.5};
  simples.DetruireObjet(x);
  auto* y = static_cast<TSansFinalisation*>(simples.AllouerObjet());
  EXPECT_EQ(y->A, 0);
  EXPECT_EQ(y->B, 0.0);
}

}  // namespace
