#include "CommunProduits/Base/EntiersDecimaux.h"

#include <gtest/gtest.h>

TEST(EntiersDecimaux, SignAndDigitsOnlyTheMagnitudeSaturating) {
  struct {
    const char16_t* Texte;
    bool Lu;
    int64_t Valeur;
  } const kCas[] = {
      {u"0", true, 0},          {u"+42", true, 42},        {u"-42", true, -42},
      {u"007", true, 7},        {u"1000", true, 1000},     {u"99999999999999999999", true, 1000},
      {u"-1001", true, -1000},  {u"", false, 0},           {u"-", false, 0},
      {u"+", false, 0},         {u" 1", false, 0},         {u"1 ", false, 0},
      {u"1a", false, 0},        {u"--1", false, 0},        {u"0x10", false, 0},
      {u"\uFF11", false, 0},  // a full-width digit is not a decimal digit here
  };
  for (const auto& cas : kCas) {
    int64_t valeur = -7;
    EXPECT_EQ(LireEntierDecimal(cas.Texte, 1000, valeur), cas.Lu) << EnUtf8(cas.Texte);
    EXPECT_EQ(valeur, cas.Lu ? cas.Valeur : -7) << EnUtf8(cas.Texte);
  }
}
