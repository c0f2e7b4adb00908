#include "CommunProduits/Objets/Nombres/KzDouble.h"

#include <cmath>
#include <limits>

#include "tests/Support/Support.h"

namespace {

struct Repere {
  uint64_t Bits;
  int Classe;
};

// Patterns in increasing total order, one per rank, with their classes.
const Repere Ordre[] = {
    {0xFFFFFFFFFFFFFFFF, 0},  // negative NaN farthest from -∞
    {0xFFF8000000000000, 0},  // negative quiet NaN
    {0xFFF0000000000001, 0},  // negative NaN next to -∞
    {0xFFF0000000000000, 1},  // -∞
    {0xFFEFFFFFFFFFFFFF, 2},  // -max
    {0xBFF0000000000000, 2},  // -1
    {0x8000000000000001, 2},  // smallest negative denormal
    {0x0000000000000000, 2},  // +0 (-0 ranks with it)
    {0x0000000000000001, 2},  // smallest positive denormal
    {0x3FF0000000000000, 2},  // 1
    {0x7FEFFFFFFFFFFFFF, 2},  // max
    {0x7FF0000000000000, 3},  // +∞
    {0x7FF0000000000001, 4},  // positive NaN next to +∞
    {0x7FF8000000000000, 4},  // positive quiet NaN
    {0x7FFFFFFFFFFFFFFF, 4},  // positive NaN farthest from +∞
};

TEST(KzDouble, ClassesFollowTheBitPatterns) {
  for (const Repere& r : Ordre)
    EXPECT_EQ(ClasseDouble(BitsEnDouble(r.Bits)), r.Classe) << std::hex << r.Bits;
  EXPECT_EQ(ClasseDouble(-0.0), 2);
}

TEST(KzDouble, EveryPairComparesByItsRankInTheTotalOrder) {
  const int n = static_cast<int>(std::size(Ordre));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int attendu = i < j ? -1 : i > j ? 1 : 0;
      EXPECT_EQ(ComparerDoubles(BitsEnDouble(Ordre[i].Bits), BitsEnDouble(Ordre[j].Bits)), attendu)
          << std::hex << Ordre[i].Bits << " vs " << Ordre[j].Bits;
    }
}

TEST(KzDouble, ZerosOfBothSignsAreEqual) {
  EXPECT_EQ(ComparerDoubles(0.0, -0.0), 0);
  EXPECT_EQ(ComparerDoubles(-0.0, 0.0), 0);
  EXPECT_TRUE(DoublesEgaux(0.0, -0.0));
  EXPECT_FALSE(DoublesEgaux(1.0, std::nextafter(1.0, 2.0)));
}

TEST(KzDouble, NaNEqualsOnlyTheSamePattern) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(DoublesEgaux(nan, nan));
  EXPECT_FALSE(DoublesEgaux(nan, BitsEnDouble(DoubleEnBits(nan) + 1)));
  EXPECT_FALSE(DoublesEgaux(nan, -nan));
}

TEST(KzDouble, BitsRoundTripKeepsNaNPayloads) {
  for (const Repere& r : Ordre) EXPECT_EQ(DoubleEnBits(BitsEnDouble(r.Bits)), r.Bits);
  EXPECT_EQ(DoubleEnBits(1.0), 0x3FF0000000000000u);
}

}  // namespace
