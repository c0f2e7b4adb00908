#include "CommunProduits/Objets/Conteneurs/MergeSort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "tests/Support/Support.h"

namespace {

// Sorts the positions 0..n-1 by their keys: stability shows as increasing positions among equal
// keys, and std::stable_sort gives the expected order.
void VerifierContreStableSort(const std::vector<int32_t>& ACles) {
  const int32_t n = static_cast<int32_t>(ACles.size());
  std::vector<uint32_t> positions(n);
  std::iota(positions.begin(), positions.end(), 0u);
  std::vector<uint32_t> attendu = positions;
  auto inferieur = [&](uint32_t a, uint32_t b) { return ACles[a] < ACles[b]; };
  std::stable_sort(attendu.begin(), attendu.end(), inferieur);
  auto compare = [&](uint32_t a, uint32_t b) {
    return ACles[a] < ACles[b] ? -1 : (ACles[a] > ACles[b] ? 1 : 0);
  };
  TMergeSort<uint32_t>::Trier(positions.data(), n - 1, compare, 0, n);
  ASSERT_EQ(positions, attendu) << "n = " << n;
}

std::vector<int32_t> Cles(int32_t n, int AGenre, std::mt19937& AAlea) {
  std::vector<int32_t> cles(n);
  switch (AGenre) {
    case 0:  // random
      for (auto& c : cles) c = static_cast<int32_t>(AAlea());
      break;
    case 1:  // sorted
      std::iota(cles.begin(), cles.end(), 0);
      break;
    case 2:  // reversed
      for (int32_t i = 0; i < n; ++i) cles[i] = n - i;
      break;
    case 3:  // few distinct keys
      for (auto& c : cles) c = static_cast<int32_t>(AAlea() % 4);
      break;
    case 4:  // organ pipe
      for (int32_t i = 0; i < n; ++i) cles[i] = std::min(i, n - i);
      break;
    case 5: {  // ascending runs of random lengths, some very short
      int32_t i = 0;
      while (i < n) {
        const int32_t longueur = 1 + static_cast<int32_t>(AAlea() % (AAlea() % 2 ? 40 : 3000));
        const int32_t depart = static_cast<int32_t>(AAlea() % 1000);
        for (int32_t j = 0; j < longueur && i < n; ++j, ++i) cles[i] = depart + j;
      }
      break;
    }
    default: {  // runs whose lengths shrink like a Fibonacci sequence, then grow again
      std::vector<int32_t> longueurs{1, 2};
      while (longueurs.back() < n)
        longueurs.push_back(longueurs[longueurs.size() - 1] + longueurs[longueurs.size() - 2] + 1);
      int32_t i = 0;
      for (auto it = longueurs.rbegin(); it != longueurs.rend() && i < n; ++it)
        for (int32_t j = 0; j < *it && i < n; ++j, ++i) cles[i] = j;
      for (; i < n; ++i) cles[i] = i % 37;
      break;
    }
  }
  return cles;
}

TEST(MergeSort, MatchesStableSortOnEveryShapeAndSize) {
  std::mt19937 alea(20240613);
  for (int32_t n : {0, 1, 2, 3, 31, 32, 33, 63, 64, 65, 255, 256, 257, 1000, 4099, 30000, 100000})
    for (int genre = 0; genre < 7; ++genre) VerifierContreStableSort(Cles(n, genre, alea));
}

TEST(MergeSort, MatchesStableSortOnFourMillionElements) {
  std::mt19937 alea(7);
  VerifierContreStableSort(Cles(1 << 22, 5, alea));
}

TEST(MergeSort, LongueurRunMinFollowsTheHalvingRule) {
  EXPECT_EQ(LongueurRunMin(32), 16);
  EXPECT_EQ(LongueurRunMin(64), 16);
  EXPECT_EQ(LongueurRunMin(33), 17);
  EXPECT_EQ(LongueurRunMin(63), 32);
  EXPECT_EQ(LongueurRunMin(31), 31);
}

TEST(MergeSort, RangesOfZeroAndOneElementAreNotCompared) {
  uint32_t valeurs[] = {3, 1, 2};
  int appels = 0;
  auto compte = [&](uint32_t, uint32_t) { return ++appels, 0; };
  TMergeSort<uint32_t>::Trier(valeurs, 2, compte, 1, 1);
  TMergeSort<uint32_t>::Trier(valeurs, 2, compte, 1, 2);
  EXPECT_EQ(appels, 0);
}

TEST(MergeSort, BadBoundsRaiseBeforeTouchingAnything) {
  uint32_t valeurs[] = {3, 1, 2};
  auto compare = [](uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); };
  EXPECT_RAISES_MESSAGE(TMergeSort<uint32_t>::Trier(valeurs, 2, compare, 2, 1), Exception,
                        u"fromIndex > toIndex");
  EXPECT_RAISES_MESSAGE(TMergeSort<uint32_t>::Trier(valeurs, 2, compare, -1, 2), Exception,
                        u"fromIndex < 0");
  EXPECT_RAISES_MESSAGE(TMergeSort<uint32_t>::Trier(valeurs, 2, compare, 0, 4), Exception,
                        u"toIndex > arrayLen");
  EXPECT_EQ(valeurs[0], 3u);
  EXPECT_EQ(valeurs[1], 1u);
}

TEST(MergeSort, DescendingRunWithEqualNeighboursKeepsEqualsInOrder) {
  const std::vector<int32_t> cles{5, 4, 4, 3, 2, 2, 1};
  VerifierContreStableSort(cles);
}

// The comparison lies at random: the sort must finish or raise, never write outside the range (the
// guards around it keep their values; AddressSanitizer watches the heap buffer) and never lose or
// duplicate an element.
TEST(MergeSort, InconsistentComparisonNeverWritesOutsideTheRange) {
  std::mt19937 alea(99);
  for (int essai = 0; essai < 200; ++essai) {
    const int32_t n = 32 + static_cast<int32_t>(alea() % 5000);
    std::vector<uint32_t> valeurs(n + 20);
    std::iota(valeurs.begin(), valeurs.end(), 0u);
    auto menteur = [&](uint32_t, uint32_t) { return static_cast<int>(alea() % 3) - 1; };
    try {
      TMergeSort<uint32_t>::Trier(valeurs.data(), n + 19, menteur, 10, n + 10);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Comparison method violates its general contract!");
    }
    for (uint32_t i = 0; i < 10; ++i) ASSERT_EQ(valeurs[i], i);
    for (uint32_t i = n + 10; i < static_cast<uint32_t>(n + 20); ++i) ASSERT_EQ(valeurs[i], i);
    std::vector<uint32_t> milieu(valeurs.begin() + 10, valeurs.begin() + n + 10);
    std::sort(milieu.begin(), milieu.end());
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(milieu[i], static_cast<uint32_t>(i + 10));
  }
}

}  // namespace
