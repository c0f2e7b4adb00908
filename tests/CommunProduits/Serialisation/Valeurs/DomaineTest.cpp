/*
 * Checks a set of cycles numbered 1 to 208 that carries a mark, then date intervals and the
 * comparer of their arrays. Cycle n is bit n and the mark is bit 0, so the mark travels inside the
 * serialised value. Without the mark and without a cycle above 63, eight bytes are written;
 * otherwise it is 32, and the reader tells the two forms apart by the mark. The same comparison,
 * serialisation and text are also reached through the type description, as generic code would do.
 */
#include "CommunProduits/Serialisation/Valeurs/Domaine.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "CommunProduits/Serialisation/InfosGlobales.h"
#include "CommunProduits/Serialisation/Valeurs/IntervalleDateTime.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"

namespace {

TypeDomaine Domaine(std::initializer_list<int32_t> ACycles, bool AMarque = false) {
  TypeDomaine domaine;
  for (int32_t cycle : ACycles) domaine.InclureCycle(cycle);
  domaine.SetMarqueEtendue(AMarque);
  return domaine;
}

std::string Serialise(const TypeDomaine& ADomaine) {
  return HexaEcrit([&](IFormatter& AFormateur) { ADomaine.Serialiser(AFormateur); });
}

// Writes with one formatter and reads with another built on the bytes of the first, so nothing but
// those bytes passes from one value to the other.
TypeDomaine Relu(const TypeDomaine& ADomaine) {
  TPossede<TBinaryFormatter> ecrit = NouveauFormateur();
  ADomaine.Serialiser(Binaire(ecrit));
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrit)));
  TypeDomaine relu;
  relu.Deserialiser(Binaire(lecteur));
  return relu;
}

class Domaines : public TTestObjets {};

TEST_F(Domaines, TextComparisonAndSetViews) {
  EXPECT_EQ(Domaine({1, 2, 3, 10, 208}).ToString(), u"[1..3,10,208]");
  EXPECT_EQ(Domaine({}).ToString(), u"[]");
  EXPECT_EQ(Domaine({5, 6, 63, 64, 65}, true).ToString(), u"[5..6,63..65]");
  // The mark has no part in the comparison.
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({4}), Domaine({4}, true)), 0);
  // The number of cycles does not decide: a single cycle 200 ranks above four low ones.
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({200}), Domaine({1, 2, 3, 4})), 1);
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({2}), Domaine({3})), -1);
  const TypeDomaine domaine = Domaine({1, 9, 62, 63, 100, 208}, true);
  const TypeNumsCycles cycles = domaine.Cycles();
  // Bits 0 to 208 are 209 bits, which take 27 bytes.
  EXPECT_EQ(sizeof(cycles), 27u);
  // Bit n of byte n div 8: the same bytes as the words, mark excepted.
  EXPECT_EQ(cycles.Octets()[0], 0x02);
  EXPECT_EQ(cycles.Octets()[1], 0x02);
  EXPECT_EQ(cycles.Octets()[7], 0xC0);
  // Cycle 100 is 12 * 8 + 4, so bit 4 of byte 12. In the same way 62 and 63 are the two top bits
  // of byte 7, and 208 is bit 0 of byte 26.
  EXPECT_EQ(cycles.Octets()[12], 0x10);
  EXPECT_EQ(cycles.Octets()[26], 0x01);
  TypeDomaine copie;
  copie.SetCycles(cycles);
  EXPECT_EQ(TypeDomaine::Comparer(copie, domaine), 0);
  EXPECT_FALSE(copie.MarqueEtendue());
  const TypeNumsCycles62 premiers = domaine.Cycles62();
  EXPECT_EQ(sizeof(premiers), 8u);
  TypeDomaine autre = Domaine({2, 62, 63});
  // Replaces cycles 1 to 62 only. Cycle 2 goes, 1, 9 and 62 come from the other set, and 63 stays
  // because it lies outside the range.
  autre.SetCycles62(premiers);
  EXPECT_EQ(autre.ToString(), u"[1,9,62..63]");
  // Bit 0 is set in this domain, but it is the mark and must not be taken for a cycle.
  EXPECT_FALSE(domaine.ContientCycle(0));
  EXPECT_FALSE(domaine.ContientCycle(209));
}

TEST_F(Domaines, SerialisedFormsAndRoundTrips) {
  EXPECT_EQ(Serialise(Domaine({1, 2, 3})), "0E 00 00 00 00 00 00 00");
  EXPECT_EQ(Serialise(Domaine({1, 2, 3}, true)),
            "0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  // A cycle above 63 without the mark: the mark is written, so the cycle is kept.
  const TypeDomaine cent = Domaine({7, 100});
  EXPECT_EQ(Serialise(cent),
            "81 00 00 00 00 00 00 00 00 00 00 00 10 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(Relu(cent).ToString(), u"[7,100]");
  // The copy read back has gained the mark, so it is compared with Comparer, which ignores it, and
  // not through the raw words as below.
  EXPECT_EQ(TypeDomaine::Comparer(Relu(cent), cent), 0);
  EXPECT_EQ(Relu(Domaine({208}, true)).Valeur, Domaine({208}, true).Valeur);
  EXPECT_EQ(Relu(Domaine({62})).Valeur, Domaine({62}).Valeur);
  // The first byte has bit 0 set, which announces the 32-byte form, but only nine bytes are there.
  TPossede<TBinaryFormatter> tronque = FormateurSur(TBytes{0x01, 0, 0, 0, 0, 0, 0, 0, 0xFF});
  TypeDomaine lu;
  EXPECT_THROW(lu.Deserialiser(Binaire(tronque)), Exception);
}

TEST_F(Domaines, TheTypeDescriptionCarriesComparerSerialiserAndText) {
  const TTypeInfo& info = TypeInfoDe<TypeDomaine>();
  const TypeDomaine a = Domaine({1, 2}), b = Domaine({1, 2}, true), c = Domaine({70});
  const IPtr<IComparateurNonType> comparateur = TInfosGlobalesComparateurs::GetInfo(&info, 32);
  ASSERT_TRUE(comparateur);
  EXPECT_EQ(comparateur->Comparer(&a, &b), 0);
  EXPECT_EQ(comparateur->Comparer(&a, &c), -1);
  const TSerialiseur_ serialiseur = TInfosGlobalesSerialiseurs::GetInfo(&info, 32);
  ASSERT_TRUE(serialiseur);
  // The serialiser takes a pointer to a non-const value, hence the cast; with false as first
  // argument it writes.
  EXPECT_EQ(HexaEcrit([&](IFormatter& AFormateur) {
              serialiseur(false, const_cast<TypeDomaine*>(&a), AFormateur);
            }),
            "06 00 00 00 00 00 00 00");
  const TClassStringReprDecl texte = TInfosGlobalesStringRepr::GetInfo(&info, 32);
  ASSERT_TRUE(texte);
  EXPECT_EQ(texte->ToStringRepr(&c), u"[70]");
}

// Takes hours and stores fractions of a day, so 12 becomes 0.5.
TypeIntervalDateTime Intervalle(double ADebut, double AFin) {
  return TypeIntervalDateTime::Create(ADebut / 24, AFin / 24);
}

TEST_F(Domaines, IntervalsAndTheirArrays) {
  const TypeIntervalDateTime matin = Intervalle(8, 10);
  // Both ends belong to the interval.
  EXPECT_TRUE(matin.Contient(8.0 / 24));
  EXPECT_TRUE(matin.Contient(10.0 / 24));
  EXPECT_FALSE(matin.Contient(10.5 / 24));
  EXPECT_TRUE(matin.Inclut(Intervalle(8, 9)));
  EXPECT_TRUE(matin.Inclut(matin));
  EXPECT_FALSE(matin.Inclut(Intervalle(7 + 59.0 / 60, 9)));
  // Within a millisecond the ends are equal.
  EXPECT_TRUE(matin.Inclut(Intervalle(8 - 0.0001 / 3600, 10)));
  int resultat = 0;
  // The return value says whether the intervals differ, and the order is left in resultat.
  EXPECT_FALSE(ComparerIntervalles(matin, matin, resultat));
  // The starts are equal, so the ends decide: 10 comes before 11.
  EXPECT_TRUE(ComparerIntervalles(matin, Intervalle(8, 11), resultat));
  EXPECT_LT(resultat, 0);
  EXPECT_TRUE(Intervalle(7, 12) < matin);

  const TIntervalDatetimeDynArray vide;
  const TIntervalDatetimeDynArray un{matin};
  const TIntervalDatetimeDynArray deux{Intervalle(12, 13), matin};
  const TIntervalDatetimeDynArray autre{Intervalle(9, 10)};
  const IPtr<IComparateurNonType> croissant =
      CreerReference<IComparateurNonType, TCompareIntervalDateTimeDynArray>(false);
  const IPtr<IComparateurNonType> decroissant =
      CreerReference<IComparateurNonType, TCompareIntervalDateTimeDynArray>(true);
  // An empty array goes after a filled one. This holds for the descending comparer too, so empty
  // arrays end up last in either direction.
  EXPECT_EQ(croissant->Comparer(&vide, &un), 1);
  EXPECT_EQ(croissant->Comparer(&un, &vide), -1);
  EXPECT_EQ(croissant->Comparer(&vide, &vide), 0);
  // Once sorted, deux starts with the 8 to 10 interval, the same as un; its second interval does
  // not count.
  EXPECT_EQ(croissant->Comparer(&un, &deux), 0) << "sorted copies: equal first intervals";
  EXPECT_EQ(croissant->Comparer(&un, &autre), -1);
  EXPECT_EQ(decroissant->Comparer(&un, &autre), 1);
  EXPECT_EQ(decroissant->Comparer(&vide, &un), 1);
  EXPECT_EQ(deux[0].DateDebut, 0.5) << "the arrays themselves stay as they are";
  EXPECT_EQ(TypeListe<TIntervalDatetimeDynArray>::Comparateur(autre, un), 1);
  const IPtr<IComparateurNonType> declare = TInfosGlobalesComparateurs::GetInfo(
      &TypeInfoDe<TIntervalDatetimeDynArray>(), sizeof(TIntervalDatetimeDynArray));
  ASSERT_TRUE(declare);
  // The comparer declared for the type is the ascending one, as it gives the same sign as
  // croissant above.
  EXPECT_EQ(declare->Comparer(&un, &autre), -1);
  EXPECT_EQ(TypeInfoDe<TIntervalDatetimeDynArray>().Nom, u"TIntervalDatetimeDynArray");
}

}  // namespace
