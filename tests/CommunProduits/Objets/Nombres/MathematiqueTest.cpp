#include "CommunProduits/Objets/Nombres/Mathematique.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "tests/Support/Support.h"

namespace {

const uint8_t* Ascii(std::string_view ATexte) {
  return reinterpret_cast<const uint8_t*>(ATexte.data());
}

TEST(Crc, KnownAnswersOfBothCrcs) {
  EXPECT_EQ(TMethodesMathematique::Crc16(Ascii("123456789"), 9), 0xBB3D);
  EXPECT_EQ(TMethodesMathematique::Crc16(Ascii(""), 0), 0);
  EXPECT_EQ(TMethodesMathematique::Crc32(Ascii("123456789"), 9, 0), 0xCBF43926u);
  EXPECT_EQ(TMethodesMathematique::Crc32(Ascii("abc"), 3, 0), 0x352441C2u);
  EXPECT_EQ(TMethodesMathematique::Crc32(TBytes{'a', 'b', 'c'}, 0), 0x352441C2u);
}

TEST(Crc, Crc32ContinuesFromAPreviousResult) {
  const uint32_t debut = TMethodesMathematique::Crc32(Ascii("ab"), 2, 0);
  EXPECT_EQ(TMethodesMathematique::Crc32(Ascii("c"), 1, debut), 0x352441C2u);
  EXPECT_EQ(TMethodesMathematique::Crc32(TBytes{'c'}, debut), 0x352441C2u);
}

TEST(Crc, EmptyArrayGivesZeroWhateverTheInitialValue) {
  EXPECT_EQ(TMethodesMathematique::Crc32(TBytes{}, 0x12345678), 0u);
  EXPECT_EQ(TMethodesMathematique::Crc32(nullptr, 0, 0x12345678), 0u);
  // A real buffer of no bytes leaves the CRC where it was, as zlib does.
  EXPECT_EQ(TMethodesMathematique::Crc32(Ascii("x"), 0, 0x12345678), 0x12345678u);
}

TEST(Crc, OldCrcOfTextsKeepsTheValuesOfEarlierVersions) {
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(u"abc"), 0x1C57DB13u);
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(u""), 0xFFFFFFFFu);
  // Characters above Latin-1 hash both of their bytes.
  EXPECT_NE(TMethodesMathematique::Crc32_Old(u"\u0100"),
            TMethodesMathematique::Crc32_Old(u"\u0001"));
}

struct CasArrondi {
  double Valeur;
  TRoundingMode Mode;
  int32_t Attendu;
};

TEST(DoubleEnEntier, RoundsUnderEachModeWithTheDocumentedEpsilon) {
  const CasArrondi cas[] = {
      {2.9999999999999, rmDown, 3},
      {2.5, rmNearest, 3},
      {-2.5, rmNearest, -2},
      {-2.7, rmTruncate, -2},
      {2.7, rmTruncate, 2},
      {-2.9999999999999, rmTruncate, -3},
      {2.2, rmUp, 3},
      {3.0000000000001, rmUp, 3},
      {-2.2, rmDown, -3},
      {2.4, rmNearest, 2},
      {-2.6, rmNearest, -3},
      {0.0, rmTruncate, 0},
      {3e10, rmNearest, 2147483647},
      {3e10, rmDown, 2147483647},
      {3e10, rmUp, 2147483647},
      {3e10, rmTruncate, 2147483647},
      {2147483647.0, rmNearest, 2147483647},
      {2147483647.0, rmUp, 2147483647},
      {-3e10, rmDown, -2147483647},
      {-2147483647.5, rmDown, -2147483647},
      {-2147483647.0, rmNearest, -2147483647},
  };
  for (const CasArrondi& c : cas)
    EXPECT_EQ(TMethodesMathematique::DoubleEnEntier(c.Valeur, c.Mode), c.Attendu)
        << c.Valeur << " mode " << c.Mode;
}

TEST(DoubleEnEntier, NonFiniteValuesGiveNoUndefinedConversion) {
  const double infini = std::numeric_limits<double>::infinity();
  EXPECT_EQ(TMethodesMathematique::DoubleEnEntier(infini, rmDown), 2147483647);
  EXPECT_EQ(TMethodesMathematique::DoubleEnEntier(-infini, rmUp), -2147483647);
  EXPECT_EQ(TMethodesMathematique::DoubleEnEntier(std::nan(""), rmNearest), 0);
  EXPECT_EQ(TMethodesMathematique::DoubleEnEntier(-std::nan(""), rmTruncate), 0);
}

}  // namespace
