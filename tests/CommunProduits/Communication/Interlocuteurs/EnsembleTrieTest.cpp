#include "CommunProduits/Communication/Interlocuteurs/EnsembleTrie.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<int> Contenu(const TEnsembleTrie<int>& AEnsemble) {
  return {AEnsemble.begin(), AEnsemble.end()};
}

// Random additions of absent keys and removals of present ones, as the route indexes make them,
// read at random moments: the waiting changes, their cancellations and the passes that apply them
// must give what a node set gives.
TEST(EnsembleTrie, SuitUnEnsembleANoeudsAtraversAjoutsRetraitsEtLectures) {
  struct TypeCas {
    std::string Nom;
    int Cles;
    // One read every so many changes; 0: only at the end.
    int LectureToutesLes;
    // The smallest key read at each change, as a hop's is.
    bool PlusPetitLu = false;
  };
  const TypeCas cas[] = {
      {"few keys, read at each change", 8, 1},
      {"many keys, read now and then", 3000, 97},
      {"many keys, read at the end only", 3000, 0},
      {"few keys, smallest read at each change", 8, 0, true},
      {"many keys, smallest read at each change", 3000, 0, true},
  };
  for (const TypeCas& c : cas) {
    std::mt19937 aleatoire(42);
    TEnsembleTrie<int> ensemble;
    std::set<int> reference;
    for (int i = 0; i < 20000; ++i) {
      const int cle = std::uniform_int_distribution<int>(0, c.Cles - 1)(aleatoire);
      if (reference.erase(cle) > 0)
        ensemble.erase(cle);
      else {
        reference.insert(cle);
        ensemble.insert(cle);
      }
      ASSERT_EQ(ensemble.size(), reference.size()) << c.Nom << " at " << i;
      if (c.PlusPetitLu && !reference.empty()) {
        ASSERT_EQ(ensemble.PlusPetit(), *reference.begin()) << c.Nom << " at " << i;
      }
      if (c.LectureToutesLes > 0 && i % c.LectureToutesLes == 0) {
        ASSERT_EQ(Contenu(ensemble), std::vector<int>(reference.begin(), reference.end()))
            << c.Nom << " at " << i;
        ASSERT_EQ(ensemble.contains(cle), reference.contains(cle)) << c.Nom << " at " << i;
      }
    }
    EXPECT_EQ(Contenu(ensemble), std::vector<int>(reference.begin(), reference.end())) << c.Nom;
  }
}

// A departure removes every key of a large set, with a read halfway through and none until the
// end; then the set serves again.
TEST(EnsembleTrie, RetraitDeToutesLesClesPuisNouvelUsage) {
  TEnsembleTrie<int> ensemble;
  for (int i = 4095; i >= 0; --i) ensemble.insert(i * 3);
  for (int i = 0; i < 2048; ++i) ensemble.erase(i * 3);
  EXPECT_EQ(*ensemble.begin(), 2048 * 3);
  EXPECT_EQ(ensemble.size(), 2048U);
  for (int i = 2048; i < 4096; ++i) ensemble.erase(i * 3);
  EXPECT_TRUE(ensemble.empty());
  EXPECT_EQ(ensemble.begin(), ensemble.end());
  ensemble.insert(7);
  ensemble.insert(5);
  EXPECT_EQ(Contenu(ensemble), (std::vector<int>{5, 7}));
}

// A key removed and added back, or added and removed, before any read.
TEST(EnsembleTrie, ChangementsQuiSAnnulentAvantLecture) {
  TEnsembleTrie<int> ensemble;
  for (int i = 0; i < 100; ++i) ensemble.insert(i);
  EXPECT_EQ(Contenu(ensemble).size(), 100U);
  ensemble.erase(50);
  ensemble.insert(50);
  ensemble.insert(200);
  ensemble.erase(200);
  ensemble.erase(0);
  EXPECT_EQ(ensemble.size(), 99U);
  EXPECT_TRUE(ensemble.contains(50));
  EXPECT_FALSE(ensemble.contains(200));
  EXPECT_FALSE(ensemble.contains(0));
  EXPECT_EQ(*ensemble.begin(), 1);
}

}  // namespace
