#include "CommunProduits/Securite/Crypto/Codage.h"

#include <map>
#include <set>

#include "CommunProduits/Base/Exception.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

bool DansClasse(char16_t ACaractere, TypePwdChar AType) {
  return StringView(kCaracteresGeneration[AType]).find(ACaractere) != StringView::npos;
}

int NombreDansClasse(StringView ATexte, TypePwdChar AType) {
  int nombre = 0;
  for (char16_t c : ATexte) nombre += DansClasse(c, AType);
  return nombre;
}

bool SansDoublon(StringView ATexte) {
  return std::set<char16_t>(ATexte.begin(), ATexte.end()).size() == ATexte.size();
}

TEST(Codage, DrawsAreUniformWithoutModuloBias) {
  // Bytes 0..255 in turn: below 10, bytes 250-255 are rejected, the others give each value 25
  // times; the 251st draw skips them and starts again at 0.
  TSourceOctetsFixe source(OctetsTousDansLOrdre());
  const String tire =
      TCustomCodage::GetRandomString(251, false, {tcSpe}, {}, kOccurencesSansLimite, source);
  std::map<char16_t, int> nombres;
  for (char16_t c : tire.substr(0, 250)) ++nombres[c];
  EXPECT_EQ(nombres.size(), 10u);
  for (auto [caractere, nombre] : nombres) EXPECT_EQ(nombre, 25) << char(caractere);
  EXPECT_EQ(tire[250], tire[0]);
  EXPECT_EQ(source.Lus(), 257u);
  TSourceOctetsFixe autre(OctetsTousDansLOrdre());
  for (uint32_t borne : {1u, 7u, 110u, 256u, 300u})
    EXPECT_LT(TirerEntierUniforme(autre, borne), borne);
}

TEST(Codage, MandatoryClassesAlwaysAppearAndConfusingCharactersNever) {
  for (int i = 0; i < 200; ++i) {
    const String s = TCustomCodage::GetRandomString(8, false, {tcLet}, {tcNum, tcSpe});
    ASSERT_EQ(s.size(), 8u);
    EXPECT_GE(NombreDansClasse(s, tcNum), 1) << EnUtf8(s);
    EXPECT_GE(NombreDansClasse(s, tcSpe), 1) << EnUtf8(s);
    EXPECT_EQ(s.find_first_of(u"01iloILO"), String::npos) << EnUtf8(s);
  }
  for (int i = 0; i < 100; ++i) {
    const String s = TCustomCodage::GetRandomString(3, false, {}, {tcNum, tcMin, tcMaj});
    EXPECT_EQ(NombreDansClasse(s, tcNum), 1);
    EXPECT_EQ(NombreDansClasse(s, tcMin), 1);
    EXPECT_EQ(NombreDansClasse(s, tcMaj), 1);
  }
}

TEST(Codage, LimitsAndNoRepetitionHold) {
  for (int i = 0; i < 200; ++i) {
    const String s =
        TCustomCodage::GetRandomString(12, true, {tcMin, tcMaj}, {tcNum}, {2, -1, -1, -1, -1});
    EXPECT_LE(NombreDansClasse(s, tcNum), 2);
    EXPECT_GE(NombreDansClasse(s, tcNum), 1);
    EXPECT_TRUE(SansDoublon(s)) << EnUtf8(s);
  }
  // tcLet overlaps tcMin and tcMaj: 46 distinct letters, and none may come twice.
  for (int i = 0; i < 50; ++i) {
    const String s = TCustomCodage::GetRandomString(46, true, {tcLet, tcMin, tcMaj}, {tcMin});
    EXPECT_TRUE(SansDoublon(s)) << EnUtf8(s);
    const String t = TCustomCodage::GetRandomString(46, true, {tcLet, tcMin}, {});
    EXPECT_TRUE(SansDoublon(t)) << EnUtf8(t);
  }
}

TEST(Codage, EveryCharacterOfASmallClassWithoutRepetition) {
  const String s = TCustomCodage::GetRandomString(10, true, {tcSpe}, {});
  EXPECT_EQ(std::set<char16_t>(s.begin(), s.end()),
            std::set<char16_t>(std::begin(u"&$*%!?#@+="), std::end(u"&$*%!?#@+=") - 1));
}

TEST(Codage, RequestsTheClassesCannotFillRaise) {
  EXPECT_RAISES_MESSAGE(TCustomCodage::GetRandomString(11, true, {tcSpe}, {}),
                        EArgumentOutOfRangeException,
                        u"Le nombre de caractères demandé sans doublons (11) dépasse l'ensemble "
                        u"des caractères disponibles (10)");
  // Overlapping classes count their characters once.
  EXPECT_RAISES_MESSAGE(TCustomCodage::GetRandomString(47, true, {tcLet, tcMin, tcMaj}, {}),
                        EArgumentOutOfRangeException,
                        u"Le nombre de caractères demandé sans doublons (47) dépasse l'ensemble "
                        u"des caractères disponibles (46)");
  EXPECT_RAISES_MESSAGE(TCustomCodage::GetRandomString(1, false, {}, {tcNum, tcMaj}),
                        EArgumentOutOfRangeException,
                        u"Le nombre de caractères demandé (1) doit être supérieur ou égal aux "
                        u"nombres d'éléments obligatoires à insérer (2)");
  // Classes used up by their limits: an error, not an endless loop or a division by zero.
  EXPECT_RAISES_MESSAGE(
      TCustomCodage::GetRandomString(5, false, {tcMaj}, {tcNum}, {1, -1, -1, 2, -1}),
      EArgumentOutOfRangeException,
      u"Le nombre de caractères demandé sans doublons (5) dépasse l'ensemble des caractères "
      u"disponibles (3)");
  EXPECT_RAISES_MESSAGE(TCustomCodage::GetRandomString(2, false, {}, {}),
                        EArgumentOutOfRangeException,
                        u"Le nombre de caractères demandé sans doublons (2) dépasse l'ensemble "
                        u"des caractères disponibles (0)");
  EXPECT_EQ(TCustomCodage::GetRandomString(0, false, {}, {}), u"");
}

TEST(Codage, VerifierStringSetsOnlyTheFlagsOfItsFaults) {
  TypesPwdChar manquants;
  bool tropCourt = true, repetitions = false, chaines = true;
  const String interdites[] = {u"Motdepasse", u"azerty"};
  EXPECT_FALSE(TCustomCodage::VerifierString(u"abca", 2, true, {}, interdites,
                                             kOccurencesSansLimite, manquants, tropCourt,
                                             repetitions, chaines));
  EXPECT_TRUE(repetitions);
  EXPECT_FALSE(tropCourt);
  EXPECT_FALSE(chaines);
  EXPECT_TRUE(manquants.EstVide());

  EXPECT_FALSE(TCustomCodage::VerifierString(u"AZERTY", 2, false, {}, interdites,
                                             kOccurencesSansLimite, manquants, tropCourt,
                                             repetitions, chaines));
  EXPECT_TRUE(chaines);
  EXPECT_FALSE(repetitions);

  EXPECT_FALSE(TCustomCodage::VerifierString(u"ab", 3, false, {}, {}, {5, 5, 5, 5, 5}, manquants,
                                             tropCourt, repetitions, chaines));
  EXPECT_TRUE(tropCourt);
  EXPECT_TRUE(manquants.EstVide()) << "no class is counted without mandatory classes";

  EXPECT_TRUE(TCustomCodage::VerifierString(u"Ab1!", 4, true, {tcNum, tcMaj, tcSpe}, interdites,
                                            kOccurencesSansLimite, manquants, tropCourt,
                                            repetitions, chaines));
}

TEST(Codage, VerifierStringReportsClassesBelowTheirMinimum) {
  TypesPwdChar manquants;
  bool tropCourt, repetitions, chaines;
  // "éa1": é is a special character; one lower-case letter where two are asked.
  EXPECT_FALSE(TCustomCodage::VerifierString(u"éa1", 0, false, {tcNum, tcMaj}, {},
                                             {-1, -1, 2, -1, 1}, manquants, tropCourt, repetitions,
                                             chaines));
  EXPECT_EQ(manquants, (TypesPwdChar{tcMin, tcMaj}));
  EXPECT_TRUE(TCustomCodage::VerifierString(u"éab1", 0, false, {tcNum}, {}, {1, 2, 2, -1, 1},
                                            manquants, tropCourt, repetitions, chaines));
}

}  // namespace
