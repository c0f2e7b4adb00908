#include "CommunProduits/Objets/TypeInfo/Comparateurs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

namespace {

TEST(BaseComparer, BlobsCompareByLengthThenByBytes) {
  const TBytes vide;
  const TBytes un{1};
  const TBytes deux{0, 5};
  EXPECT_EQ(TBaseComparer::ComparerBlob(&vide, &un), -1);
  EXPECT_EQ(TBaseComparer::ComparerBlob(&vide, &vide), 0);
  EXPECT_EQ(TBaseComparer::ComparerBlob(&deux, &un), 1);
  const TBytes deuxBis{1, 0};
  EXPECT_EQ(TBaseComparer::ComparerBlob(&deux, &deuxBis), -1);
}

TEST(BaseComparer, DatesCompareAsNumbersAndNaNIsEqual) {
  const double nan = std::nan("");
  const double un = 1;
  EXPECT_EQ(TBaseComparer::ComparerDate(&nan, &un), 0);
  EXPECT_EQ(TBaseComparer::ComparerDate(&un, &nan), 0);
  EXPECT_NE(TBaseComparer::ComparerDouble(&nan, &un), 0);
}

TEST(BaseComparer, ByteRunsStopAtTheirSize) {
  const uint8_t a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  const uint8_t b[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1};
  EXPECT_EQ(TBaseComparer::ComparerEnsembleNeufOctets(a, b), 0);
  EXPECT_EQ(TComparateurEnsemble(10).Comparer(a, b), -1);
  EXPECT_EQ(TComparateurEnsemble(3).Comparer(a, b), 0);
}

TEST(TailleEnsemble, SizesFollowTheBoundsAndRoundToPowersOfTwo) {
  EXPECT_EQ(TailleEnsemble(8, 15), 1u);
  EXPECT_EQ(TailleEnsemble(0, 8), 2u);
  EXPECT_EQ(TailleEnsemble(0, 9), 2u);
  EXPECT_EQ(TailleEnsemble(3, 5), 1u);
  EXPECT_EQ(TailleEnsemble(7, 8), 2u);
  const uint32_t tailles[] = {0, 1, 2, 3, 5, 8, 9, 32};
  const uint32_t arrondies[] = {1, 1, 2, 4, 8, 8, 9, 32};
  for (size_t i = 0; i < std::size(tailles); ++i)
    EXPECT_EQ(ArrondirTailleEnsemble(tailles[i]), arrondies[i]) << tailles[i];
  EXPECT_EQ(TailleEnsemble(TypeInfoDe<TEnsembleDe<TIntervalle<8, 15>>>(), false), 1u);
  EXPECT_EQ(&TypeElementEnsemble(TypeInfoDe<TEnsembleDe<bool>>()), &TypeInfoDe<bool>());
  static_assert(sizeof(TEnsembleDe<TIntervalle<0, 19>>) == 4);
  static_assert(sizeof(TEnsembleDe<TIntervalle<0, 255>>) == 32);
}

TEST(TEnsembleDe, UnionAndEmptinessSeeEveryByte) {
  using TypeTroisADouze = TEnsembleDe<TIntervalle<3, 12>>;
  const TypeTroisADouze haut{{12}};
  EXPECT_TRUE(TypeTroisADouze{}.EstVide());
  EXPECT_FALSE(haut.EstVide());
  const TypeTroisADouze tous = TypeTroisADouze{{3}} + haut;
  EXPECT_TRUE(tous.Contient({3}) && tous.Contient({12}));
  EXPECT_FALSE(tous.Contient({4}));
  EXPECT_EQ(tous, (TypeTroisADouze{{3}, {12}}));
}

}  // namespace
