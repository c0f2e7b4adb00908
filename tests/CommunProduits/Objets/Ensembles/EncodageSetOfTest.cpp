#include "CommunProduits/Objets/Ensembles/EncodageSetOf.h"

#include <gtest/gtest.h>

namespace {

TypeSetOfByte Ensemble(std::initializer_list<int> AMembres) {
  TypeSetOfByte ensemble;
  for (int m : AMembres) ensemble.Inclure(static_cast<uint8_t>(m));
  return ensemble;
}

TypeSetOfByte Plage(int ABas, int AHaut) {
  TypeSetOfByte ensemble;
  for (int m = ABas; m <= AHaut; ++m) ensemble.Inclure(static_cast<uint8_t>(m));
  return ensemble;
}

TEST(EncodageSetOf, RunsAreWrittenAsRangesUpTo255) {
  const struct {
    TypeSetOfByte Ensemble;
    const char16_t* Texte;
  } cas[] = {
      {Ensemble({1, 2, 3, 5, 7, 8}), u"[1..3,5,7..8]"},
      {Ensemble({0}), u"[0]"},
      {Plage(0, 255), u"[0..255]"},
      {Ensemble({255}), u"[255]"},
      {Plage(250, 255), u"[250..255]"},
      {TypeSetOfByte(), u"[]"},
  };
  for (const auto& c : cas) {
    String texte;
    EXPECT_TRUE(TEncodageSetOf::EncoderSetOfEnCHaine(texte, c.Ensemble));
    EXPECT_EQ(texte, c.Texte);
    TypeSetOfByte relu;
    EXPECT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(texte, relu));
    EXPECT_EQ(relu, c.Ensemble) << EnUtf8(c.Texte);
  }
}

TEST(EncodageSetOf, ReadingTrimsOnTheLeftOfEachPieceAndKeepsWhatWasAddedBeforeAFailure) {
  const struct {
    const char16_t* Texte;
    bool Resultat;
    TypeSetOfByte Ensemble;
  } cas[] = {
      {u" [ 1..3,5 ] ", true, Ensemble({1, 2, 3, 5})},
      {u"[1 ,2]", true, Ensemble({1, 2})},
      {u"[1 ..3]", false, TypeSetOfByte()},
      {u"[5..2]", true, TypeSetOfByte()},
      {u"[1..2..3]", false, TypeSetOfByte()},
      {u"1,2", false, TypeSetOfByte()},
      {u"[]", true, TypeSetOfByte()},
      {u"[", false, TypeSetOfByte()},
      {u"[256]", true, Ensemble({0})},
      {u"[-1]", true, Ensemble({255})},
      {u"[4,x,6]", false, Ensemble({4})},
      {u"[1,,2,]", true, Ensemble({1, 2})},
      {u"[99999999999]", false, TypeSetOfByte()},
  };
  for (const auto& c : cas) {
    TypeSetOfByte ensemble = Ensemble({42});
    EXPECT_EQ(TEncodageSetOf::DecoderChaineEnSetOf(c.Texte, ensemble), c.Resultat)
        << EnUtf8(c.Texte);
    EXPECT_EQ(ensemble, c.Ensemble) << EnUtf8(c.Texte);
  }
}

}  // namespace
