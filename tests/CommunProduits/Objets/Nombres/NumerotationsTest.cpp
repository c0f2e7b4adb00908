#include "CommunProduits/Objets/Nombres/Numerotations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "CommunProduits/Objets/Nombres/Geometrie2D.h"

namespace {

String Numero(int32_t AValeur, TypeNumerotation AFormat) {
  return TNumerotation::IntToTypeNumerotation(AValeur, AFormat);
}

TEST(Numerotations, LettersAndRomanNumerals) {
  const struct {
    int32_t Valeur;
    const char16_t* Lettres;
    const char16_t* Romain;
  } cas[] = {
      {1, u"A", u"I"},
      {4, u"D", u"IV"},
      {9, u"I", u"IX"},
      {14, u"N", u"XIV"},
      {26, u"Z", u"XXVI"},
      {27, u"AA", u"XXVII"},
      {28, u"AB", u"XXVIII"},
      {40, u"AN", u"XL"},
      {52, u"AZ", u"LII"},
      {53, u"BA", u"LIII"},
      {90, u"CL", u"XC"},
      {400, u"OJ", u"CD"},
      {702, u"ZZ", u"DCCII"},
      {703, u"AAA", u"DCCIII"},
      {944, u"AJH", u"CMXLIV"},
      {999, u"ALK", u"CMXCIX"},
      {1944, u"BVT", u"MCMXLIV"},
      {3000, u"DKJ", u"MMM"},
      {0, u"", u""},
      {-5, u"", u""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(EnUtf8(Numero(c.Valeur, TypeNumerotation::nABC)), EnUtf8(c.Lettres)) << c.Valeur;
    EXPECT_EQ(EnUtf8(Numero(c.Valeur, TypeNumerotation::NRoman)), EnUtf8(c.Romain)) << c.Valeur;
  }
  // The whole 32-bit value: 65536 is not taken as 0.
  EXPECT_EQ(Numero(65536, TypeNumerotation::nABC), u"CRXP");
  EXPECT_EQ(Numero(INT32_MAX, TypeNumerotation::nABC), u"FXSHRXW");
  EXPECT_EQ(Numero(-12, TypeNumerotation::n123), u"-12");
  EXPECT_EQ(Numero(INT32_MIN, TypeNumerotation::n123), u"-2147483648");
}

TEST(Droite2D, EquationAndAbscissaAtAnOrdinate) {
  TDroite2D diagonale;
  diagonale.ConstructFrom2Point({0, 0}, {2, 2});
  double a, b, c, x;
  ASSERT_TRUE(diagonale.GetEquationForme(a, b, c));
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(c, 0);
  ASSERT_TRUE(diagonale.CalcXFromY(3, x));
  EXPECT_EQ(x, 3);

  TDroite2D horizontale;
  horizontale.ConstructFrom2Point({0, 1}, {5, 1});
  EXPECT_TRUE(horizontale.GetEquationForme(a, b, c));
  EXPECT_FALSE(horizontale.CalcXFromY(1, x));

  TDroite2D point;
  point.ConstructFrom2Point({1, 1}, {1, 1});
  EXPECT_FALSE(point.GetEquationForme(a, b, c));
  EXPECT_EQ(a, 0);
  EXPECT_FALSE(point.CalcXFromY(1, x));

  TPoint2D nan{std::numeric_limits<double>::quiet_NaN(), 0};
  EXPECT_FALSE(nan.EstVecteurNul());
  point.SetVecteur(nullptr);
  EXPECT_TRUE(point.Vecteur().EstVecteurNul());
}

}  // namespace
