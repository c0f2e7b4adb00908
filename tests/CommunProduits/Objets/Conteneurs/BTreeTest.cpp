#include "CommunProduits/Objets/Conteneurs/BTree.h"

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "tests/Support/Support.h"

namespace {

// Checks every structural rule of the tree below ANode and returns its height.
int VerifierNoeud(const BTreeSet& AEnsemble, PNode ANode, PNode AParent) {
  const TreeParams& p = AEnsemble.Params();
  EXPECT_EQ(ANode->pParent, AParent);
  if (AParent) {
    EXPECT_GE(ANode->keysCount, p.minkeys);
  }
  EXPECT_LE(ANode->keysCount, p.maxkeys);
  const uint32_t* k = ANode->keys();
  for (int32_t i = 1; i < ANode->keysCount; ++i) EXPECT_LT(p.comparer(k[i - 1], k[i]), 0);
  if (ANode->isLeaf()) {
    EXPECT_EQ(ANode->size, ANode->keysCount);
    return 1;
  }
  int32_t taille = 0;
  int hauteur = -1;
  for (int32_t i = 0; i <= ANode->keysCount; ++i) {
    PNode enfant = ANode->children[i];
    const int h = VerifierNoeud(AEnsemble, enfant, ANode);
    if (hauteur >= 0) {
      EXPECT_EQ(h, hauteur);
    }
    hauteur = h;
    taille += enfant->size;
    if (i > 0) {
      EXPECT_EQ(k[i - 1], enfant->GetMin()) << "separator differs from its right subtree's minimum";
      EXPECT_EQ(ANode->children[i - 1]->pRight, enfant);
      EXPECT_EQ(enfant->pLeft, ANode->children[i - 1]);
    }
  }
  EXPECT_EQ(ANode->size, taille);
  return hauteur + 1;
}

void VerifierArbre(const BTreeSet& AEnsemble, const std::vector<uint32_t>& AAttendu) {
  VerifierNoeud(AEnsemble, AEnsemble.Racine(), nullptr);
  ASSERT_EQ(AEnsemble.GetItems(), AAttendu);
  ASSERT_EQ(AEnsemble.Count(), static_cast<int32_t>(AAttendu.size()));
  // The leaf chain walks the same values, and positions answer both ways.
  LeafNodeRef curseur = AEnsemble.FindNThElementNodeRef(1);
  for (size_t i = 0; i < AAttendu.size(); ++i) {
    ASSERT_EQ(curseur.Value(), AAttendu[i]);
    ASSERT_EQ(curseur.GetOrder(AEnsemble.Count()), static_cast<int32_t>(i + 1));
    curseur.Next();
  }
  if (!AAttendu.empty()) {
    EXPECT_EQ(curseur.index, -1);
  }
}

std::vector<uint32_t> Trie(const std::set<uint32_t>& AModele) {
  return {AModele.begin(), AModele.end()};
}

TEST(BTreeSet, LeafSplitsAtItsSixtyFourthValueIntoTwoHalves) {
  BTreeSet ensemble;
  for (uint32_t v = 1; v <= 63; ++v) ensemble.Add(v);
  EXPECT_TRUE(ensemble.Racine()->isLeaf());
  ensemble.Add(64);
  PNode racine = ensemble.Racine();
  ASSERT_FALSE(racine->isLeaf());
  EXPECT_EQ(racine->keysCount, 1);
  EXPECT_EQ(racine->keys()[0], 33u);
  EXPECT_EQ(racine->children[0]->keysCount, 32);
  EXPECT_EQ(racine->children[1]->keysCount, 32);
}

TEST(BTreeSet, InnerNodeSplitsAtSixtyFourSeparatorsIntoThirtyTwoAndThirtyOne) {
  BTreeSet ensemble;
  uint32_t v = 0;
  // Ascending insertion leaves every full leaf with 32 values: find when the root splits.
  while (ensemble.Racine()->isLeaf() || ensemble.Racine()->children[0]->isLeaf()) ensemble.Add(++v);
  PNode racine = ensemble.Racine();
  EXPECT_EQ(racine->keysCount, 1);
  EXPECT_EQ(racine->children[0]->keysCount, 32);
  EXPECT_EQ(racine->children[1]->keysCount, 31);
  std::vector<uint32_t> attendu(v);
  for (uint32_t i = 0; i < v; ++i) attendu[i] = i + 1;
  VerifierArbre(ensemble, attendu);
}

TEST(BTreeSet, NewSmallestValueOfALeafUpdatesItsAncestorSeparator) {
  BTreeSet ensemble(3);
  for (uint32_t v = 10; v <= 200; v += 10) ensemble.Add(v);
  // Insert just before the first value of a leaf that is not the leftmost, at its index 0.
  LeafNodeRef curseur = ensemble.FindNThElementNodeRef(1);
  while (curseur.node == ensemble.FindNThElementNodeRef(1).node) curseur.Next();
  const uint32_t premier = curseur.Value();
  ensemble.InsererA(premier - 1, curseur);
  std::vector<uint32_t> attendu;
  for (uint32_t v = 10; v <= 200; v += 10) attendu.push_back(v);
  attendu.insert(std::find(attendu.begin(), attendu.end(), premier), premier - 1);
  VerifierArbre(ensemble, attendu);
  EXPECT_TRUE(ensemble.Contains(premier - 1));
}

TEST(BTreeSet, NthElementIsZeroOutsideOneToCount) {
  BTreeSet ensemble;
  for (uint32_t v = 1; v <= 500; ++v) ensemble.Add(v * 3);
  EXPECT_EQ(ensemble.FindNThElement(0), 0u);
  EXPECT_EQ(ensemble.FindNThElement(-4), 0u);
  EXPECT_EQ(ensemble.FindNThElement(501), 0u);
  EXPECT_EQ(ensemble.FindNThElement(500), 1500u);
  EXPECT_EQ(ensemble.Racine()->GetMax(), 1500u);
  for (int32_t n = 1; n <= 500; ++n)
    ASSERT_EQ(ensemble.FindNThElementNodeRef(n).GetOrder(ensemble.Count()), n);
}

TEST(BTreeSet, CursorPastTheEndStaysExhausted) {
  BTreeSet ensemble;
  for (uint32_t v = 1; v <= 100; ++v) ensemble.Add(v);
  LeafNodeRef curseur = ensemble.FindNThElementNodeRef(100);
  EXPECT_TRUE(curseur.IsValid());
  EXPECT_FALSE(curseur.Next());
  EXPECT_EQ(curseur.index, -1);
  EXPECT_FALSE(curseur.Next());
  EXPECT_EQ(curseur.Value(), 0u);
  LeafNodeRef fin = ensemble.FindNThElementNodeRef(101);
  EXPECT_FALSE(fin.found);
  EXPECT_TRUE(fin.IsMaxElem());
}

TEST(BTreeSet, DeletingEveryValueOfAThreeLevelTreeLeavesOneEmptyLeaf) {
  BTreeSet ensemble;
  std::vector<uint32_t> valeurs(5000);
  for (uint32_t i = 0; i < valeurs.size(); ++i) valeurs[i] = i * 7 + 1;
  std::mt19937 alea(5);
  std::shuffle(valeurs.begin(), valeurs.end(), alea);
  for (uint32_t v : valeurs) ensemble.Add(v);
  ASSERT_FALSE(ensemble.Racine()->children[0]->isLeaf());
  std::shuffle(valeurs.begin(), valeurs.end(), alea);
  for (uint32_t v : valeurs) ASSERT_TRUE(ensemble.Remove(v));
  EXPECT_TRUE(ensemble.Racine()->isLeaf());
  EXPECT_EQ(ensemble.Racine()->keysCount, 0);
  EXPECT_EQ(ensemble.Count(), 0);
}

TEST(BTreeSet, DefaultOrderIsUnsigned) {
  BTreeSet ensemble;
  ensemble.Add(0x80000000u);
  ensemble.Add(1);
  ensemble.Add(0xFFFFFFFFu);
  EXPECT_EQ(ensemble.GetItems(), (std::vector<uint32_t>{1, 0x80000000u, 0xFFFFFFFFu}));
}

TEST(BTreeSet, PresentValueAddsNothingAndRecordsNothing) {
  BTreeSet ensemble;
  ensemble.Add(5);
  ensemble.InitTrans();
  EXPECT_FALSE(ensemble.Add(5));
  EXPECT_FALSE(ensemble.Remove(6));
  EXPECT_EQ(ensemble.Journal()->Tete(), nullptr);
  ensemble.Commit();
}

TEST(BTreeSet, RollbackOfHundredAdditionsRestoresTheValues) {
  BTreeSet ensemble;
  for (uint32_t v = 0; v < 300; v += 3) ensemble.Add(v);
  const auto avant = ensemble.GetItems();
  ensemble.InitTrans();
  for (uint32_t v = 1; v <= 100; ++v) ensemble.Add(v * 5 + 1);
  ensemble.Rollback();
  VerifierArbre(ensemble, avant);
  EXPECT_FALSE(ensemble.EnTransaction());
}

TEST(BTreeSet, ClearTwiceInALevelKeepsOnlyTheFirstBackup) {
  BTreeSet ensemble;
  for (uint32_t v = 1; v <= 200; ++v) ensemble.Add(v);
  const auto avant = ensemble.GetItems();
  ensemble.InitTrans();
  ensemble.Clear();
  for (uint32_t v = 500; v < 600; ++v) ensemble.Add(v);
  ensemble.Clear();
  EXPECT_EQ(ensemble.Journal()->NbBackups(), 1);
  ensemble.Add(7);
  ensemble.Rollback();
  VerifierArbre(ensemble, avant);
}

TEST(BTreeSet, InnerCommitThenOuterRollbackDropsTheInnerValues) {
  BTreeSet ensemble;
  ensemble.Add(100);
  ensemble.InitTrans();
  ensemble.InitTrans();
  for (uint32_t v = 1; v <= 5; ++v) ensemble.Add(v);
  ensemble.Commit();
  EXPECT_EQ(ensemble.Count(), 6);
  ensemble.Rollback();
  VerifierArbre(ensemble, {100});
}

class TCompteModifications : public BTreeSet {
 public:
  using BTreeSet::BTreeSet;
  int Nombre = 0;

 protected:
  void Modification() override { ++Nombre; }
};

TEST(BTreeSet, EveryChangeIsAnnouncedOnce) {
  TCompteModifications ensemble;
  ensemble.Add(1);
  ensemble.Add(1);
  ensemble.Remove(2);
  ensemble.Remove(1);
  ensemble.Clear();
  ensemble.InitTrans();
  ensemble.Rollback();
  EXPECT_EQ(ensemble.Nombre, 4);
}

// Random changes and nested transactions, compared after every step with std::set and, on each
// rollback, with the snapshot of its level; the tree's invariants are checked throughout.
void ModeleAleatoire(int32_t ADegre, int ANbPas, uint32_t AEtendue, unsigned AGraine) {
  std::mt19937 alea(AGraine);
  BTreeSet ensemble(ADegre);
  std::set<uint32_t> modele;
  std::vector<std::set<uint32_t>> instantanes;
  for (int pas = 0; pas < ANbPas; ++pas) {
    const uint32_t v = alea() % AEtendue;
    const unsigned choix = alea() % 100;
    if (choix < 45) {
      ASSERT_EQ(ensemble.Add(v), modele.insert(v).second);
    } else if (choix < 85) {
      ASSERT_EQ(ensemble.Remove(v), modele.erase(v) == 1);
    } else if (choix < 87) {
      ensemble.Clear();
      modele.clear();
    } else if (choix < 91) {
      ensemble.InitTrans();
      instantanes.push_back(modele);
    } else if (choix < 95) {
      if (instantanes.empty()) continue;
      ensemble.Commit();
      instantanes.pop_back();
    } else {
      if (instantanes.empty()) continue;
      ensemble.Rollback();
      modele = instantanes.back();
      instantanes.pop_back();
    }
    ASSERT_EQ(ensemble.Contains(v), modele.count(v) == 1);
    if (pas % 16 == 0 || choix >= 85) {
      ASSERT_NO_FATAL_FAILURE(VerifierArbre(ensemble, Trie(modele))) << "pas " << pas;
      for (int i = 0; i < 5 && !modele.empty(); ++i) {
        const int32_t n = 1 + static_cast<int32_t>(alea() % modele.size());
        ASSERT_EQ(ensemble.FindNThElement(n), *std::next(modele.begin(), n - 1));
      }
    }
  }
  while (!instantanes.empty()) {
    ensemble.Rollback();
    ASSERT_NO_FATAL_FAILURE(VerifierArbre(ensemble, Trie(instantanes.back())));
    instantanes.pop_back();
  }
}

TEST(BTreeSet, MatchesStdSetWithSmallNodesAndNestedTransactions) {
  for (unsigned graine = 1; graine <= 4; ++graine) ModeleAleatoire(3, 6000, 400, graine);
}

TEST(BTreeSet, MatchesStdSetWithSystemDegreeAndNestedTransactions) {
  ModeleAleatoire(32, 30000, 6000, 11);
}

}  // namespace
