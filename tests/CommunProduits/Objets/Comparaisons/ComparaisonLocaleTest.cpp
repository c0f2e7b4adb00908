#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "tests/Support/Support.h"

namespace {

constexpr LCID Francais = 0x040C;
constexpr LCID Turc = 0x041F;

TEST(ComparaisonLocale, LettersSortAlphabeticallyBeforeCase) {
  for (LCID locale : {LOCALE_USER_DEFAULT, Francais, LOCALE_INVARIANT}) {
    EXPECT_EQ(ComparerChainesLocale(locale, 0, u"a", u"B"), CSTR_LESS_THAN) << locale;
    EXPECT_EQ(ComparerChainesLocale(locale, 0, u"B", u"a"), CSTR_GREATER_THAN) << locale;
    EXPECT_EQ(ComparerChainesLocale(locale, 0, u"abc", u"abc"), CSTR_EQUAL) << locale;
  }
}

TEST(ComparaisonLocale, FlagsIgnoreCaseThenAccents) {
  EXPECT_NE(ComparerChainesLocale(Francais, 0, u"a", u"A"), CSTR_EQUAL);
  EXPECT_EQ(ComparerChainesLocale(Francais, NORM_IGNORECASE, u"Paris", u"pARIS"), CSTR_EQUAL);
  EXPECT_NE(ComparerChainesLocale(Francais, NORM_IGNORECASE, u"é", u"e"), CSTR_EQUAL);
  EXPECT_EQ(ComparerChainesLocale(Francais, NORM_IGNORENONSPACE, u"é", u"e"), CSTR_EQUAL);
  EXPECT_EQ(ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE | NORM_IGNORENONSPACE,
                                  u"Élève", u"eleve"),
            CSTR_EQUAL);
  EXPECT_EQ(ComparerChainesLocale(Francais, NORM_IGNORECASE | SORT_STRINGSORT, u"x", u"X"),
            CSTR_EQUAL);
}

TEST(ComparaisonLocale, LcidSelectsTheLocaleCollation) {
  // Turkish dotted and dotless i are different letters; elsewhere "i" and "I" differ by case only.
  EXPECT_NE(ComparerChainesLocale(Turc, NORM_IGNORECASE, u"i", u"I"), CSTR_EQUAL);
  EXPECT_EQ(ComparerChainesLocale(Francais, NORM_IGNORECASE, u"i", u"I"), CSTR_EQUAL);
  EXPECT_EQ(ComparerChainesLocale(0x7C7C, NORM_IGNORECASE, u"i", u"I"), CSTR_EQUAL);
}

TEST(ComparaisonLocale, EmptyTextsCompareByLength) {
  EXPECT_EQ(ComparerChainesLocale(Francais, 0, u"", u""), CSTR_EQUAL);
  EXPECT_EQ(ComparerChainesLocale(Francais, 0, u"", u"a"), CSTR_LESS_THAN);
  EXPECT_EQ(ComparerChainesLocale(Francais, 0, u"a", u""), CSTR_GREATER_THAN);
}

TEST(ComparaisonLocale, ChainedStringComparisonsUseTheUserLocale) {
  int r = 0;
  EXPECT_TRUE(ComparerChaines(u"a", u"B", r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ComparerChaines(u"a", u"A", r));
  EXPECT_FALSE(ComparerChainesSansCasse(u"a", u"A", r));
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(ComparerChainesSansCasse(u"é", u"E", r));
}

TEST(ComparaisonLocale, IndexKeysIgnoreCaseAndAccentsWithEmptyTextsFirst) {
  EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"", u""), 0);
  EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"", u"a"), -1);
  EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"a", u""), 1);
  EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"Élève", u"ELEVE"), 0);
  EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"ecole", u"élève"), -1);
}

// Answers every comparison with one value and counts the calls.
class TIntercepteurFixe : public TImplemente<TObjetInterfacable, IIntercepteurCompareString> {
 public:
  KZ_CLASSE(TIntercepteurFixe, TObjetInterfacable)
  explicit TIntercepteurFixe(int32_t AReponse) : TImplemente(true), FReponse(AReponse) {}

  int32_t CompareStringW(LCID ALocale, uint32_t AOptions, StringView, StringView) override {
    ++Appels;
    DernierLocale = ALocale;
    DernieresOptions = AOptions;
    return FReponse;
  }
  int32_t CompareStringEx(std::optional<StringView>, uint32_t, StringView, StringView) override {
    return FReponse;
  }

  int Appels = 0;
  LCID DernierLocale = 0;
  uint32_t DernieresOptions = 0;

 private:
  int32_t FReponse;
};

class Intercepteur : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(IntercepteurCompareString()) << "the slot must be empty by default";
    FIntercepteur = CreerReference<TIntercepteurFixe>(CSTR_GREATER_THAN);
    DefinirIntercepteurCompareString(FIntercepteur);
  }
  void TearDown() override { DefinirIntercepteurCompareString(nullptr); }

  IPtr<TIntercepteurFixe> FIntercepteur;
};

TEST_F(Intercepteur, InstalledInterceptorAnswersEveryLocaleComparison) {
  EXPECT_EQ(IntercepteurCompareString().get(), FIntercepteur.get());
  EXPECT_EQ(ComparerChainesLocale(Francais, NORM_IGNORECASE, u"a", u"b"), CSTR_GREATER_THAN);
  EXPECT_EQ(FIntercepteur->DernierLocale, Francais);
  EXPECT_EQ(FIntercepteur->DernieresOptions, NORM_IGNORECASE);

  int r = 0;
  EXPECT_TRUE(ComparerChainesSansCasse(u"a", u"b", r));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(FIntercepteur->DernierLocale, LOCALE_USER_DEFAULT);
  EXPECT_EQ(ComparerChainesSansCasseNiAccents(u"a", u"b"), 1);
  EXPECT_EQ(FIntercepteur->DernieresOptions, NORM_IGNORECASE | NORM_IGNORENONSPACE);
  EXPECT_EQ(FIntercepteur->Appels, 3);
}

TEST_F(Intercepteur, SameStringInstanceIsEqualWithoutAsking) {
  const String texte = u"abc";
  int r = 99;
  EXPECT_FALSE(ComparerChaines(texte, texte, r));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(FIntercepteur->Appels, 0);
  const String copie = texte;
  EXPECT_TRUE(ComparerChaines(texte, copie, r));
  EXPECT_EQ(FIntercepteur->Appels, 1);
}

TEST_F(Intercepteur, RemovingTheInterceptorReleasesItAndRestoresIcu) {
  DefinirIntercepteurCompareString(nullptr);
  EXPECT_EQ(FIntercepteur->CompteurReferences(), 1);
  EXPECT_EQ(ComparerChainesLocale(Francais, 0, u"a", u"b"), CSTR_LESS_THAN);
  EXPECT_EQ(FIntercepteur->Appels, 0);
}

}  // namespace
