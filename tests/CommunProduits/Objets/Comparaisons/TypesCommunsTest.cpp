#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

#include <cmath>
#include <limits>
#include <vector>

#include "tests/Support/Support.h"

namespace {

// Checks what a chained comparison writes and that it returns whether it wrote non-zero.
template <class F>
void Verifier(F AComparaison, int AAttendu) {
  int resultat = 12345;
  EXPECT_EQ(AComparaison(resultat), AAttendu != 0);
  EXPECT_EQ(resultat, AAttendu);
}

TEST(TypesCommuns, OrderedComparisonsWriteTheSignOfTheOrder) {
  Verifier([](int& r) { return ComparerEntiers(-5, 3, r); }, -1);
  Verifier([](int& r) { return ComparerEntiers(INT32_MAX, INT32_MIN, r); }, 1);
  Verifier([](int& r) { return ComparerEntiers(7, 7, r); }, 0);
  Verifier([](int& r) { return ComparerInt64(INT64_MIN, INT64_MAX, r); }, -1);
  Verifier([](int& r) { return ComparerOctetsOrdre(0, 255, r); }, -1);
  Verifier([](int& r) { return ComparerCardinaux(0, 0xFFFFFFFF, r); }, -1);
  Verifier([](int& r) { return ComparerCardinaux(0x80000000, 1, r); }, 1);
  Verifier([](int& r) { return ComparerCaracteres(u'a', u'\xFFFF', r); }, -1);
  Verifier([](int& r) { return ComparerCaracteres(u'\x8000', u'a', r); }, 1);
}

TEST(TypesCommuns, ComparerOctetsWritesTheUnclampedDifference) {
  Verifier([](int& r) { return ComparerOctets(0, 255, r); }, -255);
  Verifier([](int& r) { return ComparerOctets(200, 3, r); }, 197);
  Verifier([](int& r) { return ComparerOctets(9, 9, r); }, 0);
}

TEST(TypesCommuns, ComparerReelsFollowsIeeeSoNaNGivesOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Verifier([&](int& r) { return ComparerReels(nan, nan, r); }, 1);
  Verifier([&](int& r) { return ComparerReels(1.0, nan, r); }, 1);
  Verifier([&](int& r) { return ComparerReels(nan, 1.0, r); }, 1);
  Verifier([](int& r) { return ComparerReels(0.0, -0.0, r); }, 0);
  Verifier([](int& r) { return ComparerReels(-1.5, 2.0, r); }, -1);
}

TEST(TypesCommuns, ComparerReelsTotalGivesNaNItsPlace) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infini = std::numeric_limits<double>::infinity();
  Verifier([&](int& r) { return ComparerReelsTotal(nan, nan, r); }, 0);
  Verifier([&](int& r) { return ComparerReelsTotal(infini, nan, r); }, -1);
  Verifier([&](int& r) { return ComparerReelsTotal(-nan, -infini, r); }, -1);
  Verifier([](int& r) { return ComparerReelsTotal(0.0, -0.0, r); }, 0);
}

TEST(TypesCommuns, MemoryComparesBytesAsUnsigned) {
  const uint8_t a[] = {1, 0x80, 0};
  const uint8_t b[] = {1, 0x7F, 9};
  Verifier([&](int& r) { return ComparerOctetsMemoire(a, b, 3, r); }, 1);
  Verifier([&](int& r) { return ComparerOctetsMemoire(b, a, 3, r); }, -1);
  Verifier([&](int& r) { return ComparerOctetsMemoire(a, b, 1, r); }, 0);
  Verifier([](int& r) { return ComparerOctetsMemoire(nullptr, nullptr, 0, r); }, 0);
}

TEST(TypesCommuns, ByteArraysOrderByLengthDifferenceThenContent) {
  const TBytes trois{1, 2, 3};
  const TBytes cinq{0, 0, 0, 0, 0};
  Verifier([&](int& r) { return ComparerTableauxOctets(trois, cinq, r); }, -2);
  Verifier([&](int& r) { return ComparerTableauxOctets(cinq, trois, r); }, 2);
  Verifier([&](int& r) { return ComparerTableauxOctets(trois, TBytes{1, 2, 0xFF}, r); }, -1);
  Verifier([&](int& r) { return ComparerTableauxOctets(trois, TBytes{1, 2, 3}, r); }, 0);
  Verifier([&](int& r) { return ComparerTableauxOctets(trois, trois, r); }, 0);
}

TEST(TypesCommuns, CardinalArraysCompareLikeVersionNumbers) {
  using V = std::vector<uint32_t>;
  Verifier([](int& r) { return ComparerTableauxCardinaux(V{1, 2}, V{1, 2, 0}, r); }, -1);
  Verifier([](int& r) { return ComparerTableauxCardinaux(V{1, 10}, V{1, 9, 5}, r); }, 1);
  Verifier([](int& r) { return ComparerTableauxCardinaux(V{1, 2, 0}, V{1, 2}, r); }, 1);
  Verifier([](int& r) { return ComparerTableauxCardinaux(V{3, 0xFFFFFFFF}, V{3, 1}, r); }, 1);
  Verifier([](int& r) { return ComparerTableauxCardinaux(V{}, V{}, r); }, 0);
}

TEST(TypesCommuns, ChainStopsAtTheFirstKeyThatDiffers) {
  struct Cle {
    int32_t Numero;
    String Nom;
  };
  auto comparer = [](const Cle& A, const Cle& B) {
    int r = 0;
    if (!ComparerEntiers(A.Numero, B.Numero, r)) ComparerChaines(A.Nom, B.Nom, r);
    return r;
  };
  EXPECT_EQ(comparer({1, u"b"}, {2, u"a"}), -1);
  EXPECT_EQ(comparer({2, u"b"}, {2, u"a"}), 1);
  EXPECT_EQ(comparer({2, u"a"}, {2, u"a"}), 0);
}

}  // namespace
