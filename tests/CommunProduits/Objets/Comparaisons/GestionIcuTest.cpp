#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "tests/Support/Support.h"

namespace {

bool IcuAbsente() { return false; }

int32_t Signe(int32_t AValeur) { return AValeur < 0 ? -1 : (AValeur > 0 ? 1 : 0); }

// The service for one test; the interceptor slot is empty again afterwards.
class GestionIcu : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_FALSE(IntercepteurCompareString()); }
};

TEST_F(GestionIcu, StrengthsOfTheFrenchComparers) {
  const IPtr<IGestionIcu> icu = CreerReference<IGestionIcu, TGestionIcu>(true);
  ASSERT_TRUE(icu->IcuChargee());
  const IPtr<IComparateurChaines> primaire = icu->CreerComparateurLocale(kForcePrimaire, u"fr-FR");
  const IPtr<IComparateurChaines> secondaire = icu->CreerComparateur(kForceSecondaire, 0x040C);
  const IPtr<IComparateurChaines> identique =
      icu->CreerComparateurLocale(kForceIdentique, u"fr-FR");
  EXPECT_EQ(primaire->Compare(u"élève", u"ELEVE"), 0);
  EXPECT_EQ(secondaire->Compare(u"Élève", u"élève"), 0);
  EXPECT_NE(secondaire->Compare(u"élève", u"eleve"), 0);
  EXPECT_NE(identique->Compare(u"élève", u"ELEVE"), 0);
  EXPECT_NE(identique->Compare(u"Élève", u"élève"), 0);
  EXPECT_NE(identique->Compare(u"élève", u"eleve"), 0);
  for (const IPtr<IComparateurChaines>& comparateur : {primaire, secondaire, identique}) {
    EXPECT_LT(comparateur->Compare(u"", u"a"), 0);
    EXPECT_GT(comparateur->Compare(u"a", u""), 0);
    EXPECT_EQ(comparateur->Compare(u"", u""), 0);
  }
  EXPECT_EQ(primaire->Compare(u"cote", u"côte"), 0);
  EXPECT_LT(secondaire->Compare(u"cote", u"côte"), 0);
  // One buffer against itself is equal at once, its length alone deciding.
  const char16_t texte[] = u"abc";
  EXPECT_LT(primaire->ComparerTampons(texte, 2, texte, 3), 0);
  // Equal to ICU at the primary strength, of different lengths: the native comparer decides, and
  // agrees.
  EXPECT_EQ(primaire->Compare(u"e\u0301", u"é"), 0);
}

TEST_F(GestionIcu, InterceptorAnswersThroughComparerChainesLocale) {
  const IPtr<IGestionIcu> icu = CreerReference<IGestionIcu, TGestionIcu>(true);
  const IPtr<IIntercepteurCompareString> intercepteur = IntercepteurCompareString();
  ASSERT_TRUE(intercepteur);
  EXPECT_EQ(ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORENONSPACE, u"Élève", u"eleve"),
            CSTR_EQUAL);
  EXPECT_EQ(ComparerChainesLocale(0x040C, NORM_IGNORECASE, u"é", u"e"), CSTR_GREATER_THAN);
  EXPECT_EQ(ComparerChainesLocale(LOCALE_INVARIANT, 0, u"a", u"B"), CSTR_LESS_THAN);
  EXPECT_EQ(ComparerChainesLocale(LOCALE_INVARIANT, 0, u"", u""), CSTR_EQUAL);
  EXPECT_EQ(intercepteur->CompareStringEx(u"", NORM_IGNORECASE, u"Abc", u"aBC"), CSTR_EQUAL);
  EXPECT_EQ(intercepteur->CompareStringEx(std::nullopt, 0, u"b", u"a"), CSTR_GREATER_THAN);
  EXPECT_EQ(intercepteur->CompareStringEx(u"fr-FR", 0, u"", u"a"), CSTR_LESS_THAN);
}

TEST_F(GestionIcu, NativeModeAgreesWithComparerChainesLocale) {
  for (const bool option : {false, true}) {
    const IPtr<IGestionIcu> icu = option
                                      ? CreerReference<IGestionIcu, TGestionIcu>(true, &IcuAbsente)
                                      : CreerReference<IGestionIcu, TGestionIcu>(false);
    EXPECT_FALSE(icu->IcuChargee());
    EXPECT_FALSE(IntercepteurCompareString());
    const struct {
      int32_t Force;
      uint32_t Options;
    } forces[] = {{kForcePrimaire, NORM_IGNORENONSPACE},
                  {kForceSecondaire, NORM_IGNORECASE},
                  {kForceIdentique, 0}};
    const char16_t* textes[] = {u"", u"a", u"B", u"élève", u"ELEVE", u"Élève", u"eleve"};
    for (const auto& f : forces) {
      const IPtr<IComparateurChaines> natif = icu->CreerComparateur(f.Force, 0x040C);
      for (const char16_t* a : textes)
        for (const char16_t* b : textes)
          EXPECT_EQ(Signe(natif->Compare(a, b)) + CSTR_EQUAL,
                    ComparerChainesLocale(0x040C, f.Options, a, b))
              << EnUtf8(a) << " " << EnUtf8(b) << " " << f.Force;
    }
  }
}

TEST_F(GestionIcu, LcidsBecomeLanguageTags) {
  EXPECT_EQ(LCIDEnNomLocale(0x040C), u"fr-FR");
  EXPECT_EQ(LCIDEnNomLocale(0x0409), u"en-US");
  EXPECT_EQ(LCIDEnNomLocale(LOCALE_INVARIANT), u"");
  const std::string utilisateur = NomLocaleIcu(LOCALE_USER_DEFAULT);
  EXPECT_EQ(EnUtf8(LCIDEnNomLocale(LOCALE_USER_DEFAULT)).empty(), utilisateur.empty());
  EXPECT_EQ(LCIDEnNomLocale(LOCALE_SYSTEM_DEFAULT), LCIDEnNomLocale(LOCALE_USER_DEFAULT));
  EXPECT_RAISES_MESSAGE(LCIDEnNomLocale(0x1234), Exception,
                        FormaterErreurWindows(kPatternErreurInterne, 87, u"LCIDToLocaleName"));
  EXPECT_EQ(NomLocaleIcu(0x040C), "fr_FR");
  EXPECT_EQ(NomLocaleIcu(0x1234), "");
}

}  // namespace
