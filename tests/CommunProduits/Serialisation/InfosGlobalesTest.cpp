/*
 * Global registries give the comparer, serialiser or string representation of a type from its type
 * information and size. A declaration attached to the type wins; otherwise a fallback is chosen
 * from the type, its kind and its size, and there may be none. The answer is kept per type,
 * including a null one, until the registry is finalised. The tests look up these entries, call
 * them on raw addresses, and compare the results or the bytes written in hexadecimal.
 */
#include "CommunProduits/Serialisation/InfosGlobales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/BaseSerialiseur.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"

namespace {

// Carries no declaration, so it gets the one-byte fallback, unlike TypeInverse below.
enum class TypeTrois : uint8_t { Un, Deux, Trois };
KZ_DECRIRE_ENUMERATION(TypeTrois, Un, Deux, Trois)

// A comparer that reverses the order of bytes, declared on a type whose kind has a fallback.
class TComparerInverse : public TComparerDecl {
 public:
  IPtr<IComparateurNonType> GetComparateur() const override {
    // Swapping the arguments is what reverses the order: 0 against 1 gives 1 instead of -1.
    return CreerReference<IComparateurNonType, TComparateurNonTypeFoncComparaison>(
        [](const void* A, const void* B) { return TBaseComparer::ComparerByte(B, A); });
  }
};
// The attributes below keep the address of this object and of the two like it, so they are
// constants that live as long as the program.
const TComparerInverse KComparerInverse;

class TSerializerFixe : public TSerializerDecl {
 public:
  TSerialiseur_ GetSerialiseur() const override {
    // The flag is true for reading and false for writing. This serialiser ignores both the flag
    // and the value, so its fixed text shows that it was the one called.
    return [](bool, void*, IFormatter& AFormateur) { AFormateur.EcrireChaine(u"fixe"); };
  }
};
const TSerializerFixe KSerializerFixe;

class TStringReprCouleur : public TStringReprDecl {
 public:
  String ToStringRepr(const void*) const override { return u"couleur"; }
};
const TStringReprCouleur KStringReprCouleur;

enum class TypeInverse : uint8_t { Bas, Haut };
KZ_DECRIRE_ENUMERATION_ATTRIBUTS(TypeInverse,
                                 (DefaultComparer(&KComparerInverse),
                                  DefaultSerializer(&KSerializerFixe),
                                  DefaultStringRepr(&KStringReprCouleur)),
                                 Bas, Haut)

struct TypeInconnu {
  // A record with no declaration, for which the registries find nothing.
  int32_t X;
};
KZ_DECRIRE_ENREGISTREMENT(TypeInconnu, KZ_CHAMP(X))

template <class T>
int Comparer(T A, T B, uint32_t ATaille = sizeof(T)) {
  IPtr<IComparateurNonType> comparateur =
      TInfosGlobalesComparateurs::GetInfo(&TypeInfoDe<T>(), ATaille);
  EXPECT_TRUE(comparateur) << EnUtf8(TypeInfoDe<T>().Nom);
  // 99 stands outside the results expected from a comparer, so a missing one fails the test
  // instead of dereferencing null.
  return comparateur ? comparateur->Comparer(&A, &B) : 99;
}

class InfosGlobales : public TTestObjets {};

TEST_F(InfosGlobales, ComparersFollowTheTypeThenItsKindAndSize) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The total order puts NaN after the numbers. Ordinary comparison finds it neither less nor
  // greater than 1, hence the 0 for TDateTime on the next line.
  EXPECT_EQ(Comparer(nan, 1.0), 1) << "Double: the total order";
  EXPECT_EQ(Comparer(TDateTime(nan), TDateTime(1.0)), 0) << "TDateTime: ordinary comparison";
  EXPECT_EQ(Comparer(TDateTime(2.0), TDateTime(1.0)), 1);
  EXPECT_EQ(Comparer(-0.0f, 1.0f), -1) << "Single: four bytes";
  EXPECT_EQ(Comparer(TypeTrois::Deux, TypeTrois::Trois), -1) << "one-byte enumeration";
  EXPECT_EQ(Comparer(TypeInverse::Bas, TypeInverse::Haut), 1) << "the attribute wins";
  EXPECT_EQ(Comparer(int8_t{-1}, int8_t{1}), -1) << "ShortInt is signed";
  EXPECT_EQ(Comparer(int16_t{-1}, int16_t{1}), -1) << "SmallInt is signed";
  EXPECT_EQ(Comparer(uint8_t{255}, uint8_t{1}), 1) << "Byte is unsigned";
  EXPECT_EQ(Comparer(uint16_t{65535}, uint16_t{1}), 1) << "Word is unsigned";
  // 3000000000 exceeds the signed 32-bit maximum and would come out negative, thus smaller than 1,
  // in a signed comparison.
  EXPECT_EQ(Comparer(TIntervalle<0, 3000000000>{3000000000}, TIntervalle<0, 3000000000>{1}), 1)
      << "4-byte unsigned";
  // By character codes "a" comes after "A" and the result would be 1; without case, "c" before "D"
  // decides.
  EXPECT_EQ(Comparer(String(u"abc"), String(u"ABD")), -1) << "texts ignore case";
  // Named constants: clang 14 crashes on a consteval constructor written in the call.
  constexpr TGUID kGuid100{"{00000100-0000-0000-0000-000000000000}"};
  constexpr TGUID kGuid1{"{00000001-0000-0000-0000-000000000000}"};
  // The first field 0x100 is stored as 00 01 00 00 and 1 as 01 00 00 00, so the numerically larger
  // GUID comes first.
  EXPECT_EQ(Comparer(kGuid100, kGuid1), -1)
      << "GUIDs as their 16 bytes in memory, first field little-endian";
  TObject a[2];
  // Pointers compare by address, and array elements have increasing addresses.
  EXPECT_EQ(Comparer<TObject*>(&a[0], &a[1]), -1);
  EXPECT_EQ(Comparer('a', 'b'), -1);
  EXPECT_EQ(Comparer(int64_t{-1}, int64_t{1}), -1);
}

TEST_F(InfosGlobales, SetsOfOddSizesGetAComparerOfThatSize) {
  using TypeVingt = TEnsembleDe<TIntervalle<0, 19>>;
  // Twenty values need 20 bits, so 3 bytes; the other mode rounds this up to 4.
  EXPECT_EQ(TailleEnsemble(TypeInfoDe<TypeVingt>(), false), 3u);
  EXPECT_EQ(TailleEnsemble(TypeInfoDe<TypeVingt>(), true), 4u);
  IPtr<IComparateurNonType> comparateur =
      TInfosGlobalesComparateurs::GetInfo(&TypeInfoDe<TypeVingt>(), 3);
  const uint8_t zero[4] = {0, 0, 0, 0};
  // These two arrays differ from zero in the third and the fourth byte respectively, one inside
  // and one just outside the size of 3.
  const uint8_t troisieme[4] = {0, 0, 1, 0};
  const uint8_t quatrieme[4] = {0, 0, 0, 1};
  EXPECT_EQ(comparateur->Comparer(troisieme, zero), 1);
  EXPECT_EQ(comparateur->Comparer(quatrieme, zero), 0) << "three bytes only";
}

TEST_F(InfosGlobales, TypesWithoutAnythingAreAskedOnce) {
  EXPECT_FALSE(TInfosGlobalesComparateurs::GetInfo(&TypeInfoDe<TypeInconnu>(), 4));
  EXPECT_FALSE(TInfosGlobalesComparateurs::GetInfo(nullptr, 4));
  EXPECT_FALSE(TInfosGlobalesSerialiseurs::GetInfo(&TypeInfoDe<TypeInconnu>(), 4));
  EXPECT_EQ(TInfosGlobalesStringRepr::GetInfo(&TypeInfoDe<TypeInconnu>(), 4), nullptr);
  // The string registry returns the declared object itself, so the address is compared.
  EXPECT_EQ(TInfosGlobalesStringRepr::GetInfo(&TypeInfoDe<TypeInverse>(), 1), &KStringReprCouleur);
}

// Counts its creations; what it creates is null.
class TRegistreCompte : public TSingletonInfosGlobales<const void*, TRegistreCompte> {
 public:
  // Called by the registry when it has no entry for a type. Returning null tests that a null
  // result counts as an entry.
  static const void* CreerInfo(const TTypeInfo*, uint32_t) {
    ++Creations;
    return nullptr;
  }
  // Nothing is registered beforehand, so these types must go through CreerInfo.
  static void PreEnregistrer(TDictionnaire&) {}
  static inline int Creations = 0;
};

TEST(SingletonInfosGlobales, CreationRunsOncePerTypeEvenWhenItGivesNull) {
  TRegistreCompte::GetInfo(&TypeInfoDe<TypeInconnu>(), 4);
  TRegistreCompte::GetInfo(&TypeInfoDe<TypeInconnu>(), 4);
  TRegistreCompte::GetInfo(&TypeInfoDe<TypeTrois>(), 1);
  // Three lookups over two types: the repeated one finds its null entry and creates nothing.
  EXPECT_EQ(TRegistreCompte::Creations, 2);
  TRegistreCompte::Finaliser();
  TRegistreCompte::GetInfo(&TypeInfoDe<TypeTrois>(), 1);
  EXPECT_EQ(TRegistreCompte::Creations, 3) << "a finalised registry starts again";
}

// The serialisers of small types keep the form of their kind but touch only their own bytes.
template <class T>
void VerifierSerialiseurGarde(T AValeur, const char* AHexa) {
  const std::string nom = EnUtf8(TypeInfoDe<T>().Nom);
  TSerialiseur_ serialiseur = TInfosGlobalesSerialiseurs::GetInfo(&TypeInfoDe<T>(), sizeof(T));
  ASSERT_NE(serialiseur, nullptr) << nom;
  constexpr uint8_t kSentinelle = 0xA5;
  constexpr size_t kMarge = 8;  // keeps the value aligned
  // The value sits between two margins of 8 bytes, and any write outside its size would alter the
  // sentinel there.
  alignas(8) uint8_t garde[kMarge + sizeof(T) + kMarge];
  std::memset(garde, kSentinelle, sizeof garde);
  std::memcpy(garde + kMarge, &AValeur, sizeof(T));

  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  serialiseur(false, garde + kMarge, Binaire(ecrivain));
  EXPECT_EQ(EnHexa(OctetsEcrits(Binaire(ecrivain))), AHexa) << nom;

  // The value's own bytes are overwritten too, so the comparison below can succeed only if the
  // serialiser really reads them back.
  std::memset(garde, kSentinelle, sizeof garde);
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  serialiseur(true, garde + kMarge, Binaire(lecteur));
  EXPECT_TRUE(std::memcmp(garde + kMarge, &AValeur, sizeof(T)) == 0) << nom;
  for (size_t i = 0; i < kMarge; ++i) {
    EXPECT_EQ(garde[i], kSentinelle) << nom << " byte " << i;
    EXPECT_EQ(garde[kMarge + sizeof(T) + i], kSentinelle) << nom << " byte after " << i;
  }
}

TEST_F(InfosGlobales, FallbackSerialisersNeverTouchTheBytesAroundTheirValue) {
  // Small signed integers are widened to four bytes with their sign, so -2 becomes FE FF FF FF;
  // unsigned ones are filled with zeros, so 200 becomes C8 00 00 00.
  VerifierSerialiseurGarde(int8_t{-2}, "FE FF FF FF");
  VerifierSerialiseurGarde(uint8_t{200}, "C8 00 00 00");
  VerifierSerialiseurGarde(int16_t{-2}, "FE FF FF FF");
  VerifierSerialiseurGarde(TIntervalle<0, 1000>{1000}, "E8 03 00 00");
  // A one-byte character is written as a two-byte one.
  VerifierSerialiseurGarde('\xE9', "E9 00");
  // A Single is written as an eight-byte Double, so reading must narrow it to four bytes again.
  VerifierSerialiseurGarde(1.5f, "00 00 00 00 00 00 F8 3F");
  // Word keeps its two bytes, 4660 being 0x1234, although SmallInt above is widened to four.
  VerifierSerialiseurGarde(uint16_t{4660}, "34 12");
  VerifierSerialiseurGarde(int32_t{-2}, "FE FF FF FF");
  VerifierSerialiseurGarde(true, "01");
  VerifierSerialiseurGarde(u'é', "E9 00");
  VerifierSerialiseurGarde(TDateTime(2.5), "00 00 00 00 00 00 04 40");
}

TEST_F(InfosGlobales, DeclaredSerialisersAndStringsWin) {
  TSerialiseur_ serialiseur = TInfosGlobalesSerialiseurs::GetInfo(&TypeInfoDe<TypeInverse>(), 1);
  // A four-byte length, then "fixe": the value Haut appears nowhere, so the declared serialiser
  // replaced the one for enumerations.
  EXPECT_EQ(HexaEcrit([&](IFormatter& f) {
              TypeInverse valeur = TypeInverse::Haut;
              serialiseur(false, &valeur, f);
            }),
            "04 00 00 00 66 69 78 65");
  String texte = u"abc";
  EXPECT_EQ(HexaEcrit([&](IFormatter& f) {
              // The size passed is 0 and the string serialiser is still found, from the type
              // alone.
              TInfosGlobalesSerialiseurs::GetInfo(&TypeInfoDe<String>(), 0)(false, &texte, f);
            }),
            "03 00 00 00 61 62 63");
}

}  // namespace
