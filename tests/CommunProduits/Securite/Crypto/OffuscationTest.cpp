#include "CommunProduits/Securite/Crypto/Offuscation.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

// Seeds 01 02 03 04 for every obfuscation of the test.
class Offuscation : public ::testing::Test {
 protected:
  TSourceOctetsFixe FSource{{1, 2, 3, 4}};
  TSubstitutionSourceGrainesOffuscation FSubstitution{FSource};
};

TEST_F(Offuscation, KnownAnswers) {
  const TBytes vide = Offusquer({});
  EXPECT_EQ(EnHex(vide), u"01020304D95714921493F0299FF28CDB4DBEB90D");
  // The empty value is 16 pad bytes of 0x10: unmasking them shows the keystream.
  TBytes flux(vide.begin() + 4, vide.end());
  for (uint8_t& octet : flux) octet ^= 0x10;
  EXPECT_EQ(EnHex(flux), u"C94704820483E0398FE29CCB5DAEA91D");
  EXPECT_EQ(EnHex(OffusquerChaine(u"Émile")), u"010203040ACE69EB68E6EA3385E896C157A4A317");
  EXPECT_EQ(TypeLoginOffusque::Create(u"Émile").GetValeurHexa(),
            u"010203040ACE69EB68E6EA3385E896C157A4A31701000000");
}

TEST_F(Offuscation, LengthsArePaddedToTheNextWholeBlock) {
  for (auto [taille, attendue] :
       {std::pair{0, 20}, {1, 20}, {15, 20}, {16, 36}, {31, 36}, {32, 52}}) {
    const TBytes valeur(taille, 0xAB);
    const TBytes offusque = Offusquer(valeur);
    EXPECT_EQ(offusque.size(), size_t(attendue)) << taille;
    EXPECT_EQ(Desoffusquer(offusque), valeur) << taille;
  }
}

TEST_F(Offuscation, SixteenBytesGetAWholeBlockOfSixteens) {
  const TBytes offusque = Offusquer(TBytes(16, 0x00));
  // Masking zeros leaves the keystream; the pad block is 0x10 XOR the keystream's next bytes.
  const TBytes flux = Offusquer(TBytes(32, 0x00));
  for (size_t i = 20; i < 36; ++i) EXPECT_EQ(offusque[i] ^ flux[i], 0x10) << i;
}

TEST_F(Offuscation, DamagedValuesAreRefused) {
  const TBytes bon = Offusquer(TBytes(16, 0xC8));  // every byte of the value above 16
  std::vector<TBytes> abimes;
  for (size_t taille = 0; taille < bon.size(); ++taille)
    abimes.emplace_back(bon.begin(), bon.begin() + taille);
  for (size_t position = 20; position < 35; ++position) {
    TBytes altere = bon;
    altere[position] ^= 0x01;
    abimes.push_back(altere);
  }
  for (const TBytes& abime : abimes) {
    TBytes valeur{1};
    EXPECT_FALSE(EssayerDesoffusquer(abime, valeur)) << abime.size();
    EXPECT_TRUE(valeur.empty());
    String texte = u"x";
    EXPECT_FALSE(EssayerDesoffusquerChaine(abime, texte));
    EXPECT_TRUE(texte.empty());
    EXPECT_RAISES_MESSAGE(Desoffusquer(abime), Exception, u"Erreur de déssoffuscation.");
    EXPECT_RAISES_MESSAGE(DesoffusquerChaine(abime), Exception, u"Erreur de déssoffuscation.");
  }
}

TEST_F(Offuscation, LastUnmaskedByteOfZeroOrAboveSixteenIsRefused) {
  // Seed 01020304: the keystream's 16th byte is 0x1D, so masking 0x1D gives 0 and 0x0C gives 17.
  const TBytes vide = Offusquer({});
  for (uint8_t dernier : {0x00, 0x11, 0xFF}) {
    TBytes abime = vide;
    abime.back() = static_cast<uint8_t>(dernier ^ 0x1D);
    TBytes valeur;
    EXPECT_FALSE(EssayerDesoffusquer(abime, valeur)) << int(dernier);
  }
}

TEST_F(Offuscation, ModesPackIntoTwoBits) {
  EXPECT_EQ(CompacterModeComparaison({}), 0u);
  EXPECT_EQ(CompacterModeComparaison({coIgnoreCase}), 1u);
  EXPECT_EQ(CompacterModeComparaison({coIgnoreNonSpace}), 2u);
  EXPECT_EQ(CompacterModeComparaison({coIgnoreCase, coIgnoreNonSpace}), 3u);
  EXPECT_EQ(DecompacterModeComparaison(3), (TCompareOptions{coIgnoreCase, coIgnoreNonSpace}));
  EXPECT_EQ(DecompacterModeComparaison(0xFFFFFFF1), TCompareOptions{coIgnoreCase});
}

TEST(OffuscationAleatoire, SeedsComeFromTheSystemGenerator) {
  EXPECT_NE(Offusquer({}), Offusquer({}));
}

TEST(OffuscationAleatoire, LoginsIgnoreCaseAndPasswordsDoNot) {
  EXPECT_TRUE(
      TypeLoginOffusque::Create(u"Émile").MemeValeurQue(TypeLoginOffusque::Create(u"éMILE")));
  EXPECT_FALSE(
      TypeLoginOffusque::Create(u"Émile").MemeValeurQue(TypeLoginOffusque::Create(u"Emile")));
  EXPECT_FALSE(TypeMotDePasseOffusque::Create(u"Secret").MemeValeurQue(
      TypeMotDePasseOffusque::Create(u"secret")));
  EXPECT_TRUE(TypeMotDePasseOffusque::Create(u"Secret").MemeValeurQue(
      TypeMotDePasseOffusque::Create(u"Secret")));
  EXPECT_LT(TypeLoginOffusque::Comparer(TypeLoginOffusque::Create(u"alain"),
                                        TypeLoginOffusque::Create(u"Bruno")),
            0);
  EXPECT_GT(TypeLoginOffusque::Comparer(TypeLoginOffusque::Create(u"bruno"),
                                        TypeLoginOffusque::Create(u"Alain")),
            0);
  // The union of the two modes applies.
  TypeMotDePasseOffusque sansCasse = TypeMotDePasseOffusque::Create(u"SECRET");
  sansCasse.ModeComparaison = TCompareOptions{coIgnoreCase};
  EXPECT_TRUE(sansCasse.MemeValeurQue(TypeMotDePasseOffusque::Create(u"secret")));
}

TEST(OffuscationAleatoire, ClearTextLosesBlanksAndControlsAtBothEnds) {
  EXPECT_EQ(TypeLoginOffusque::Create(u" Émile\t").GetLoginEnClair(), u"Émile");
  EXPECT_EQ(TypeMotDePasseOffusque::Create(u"\r\n a b \x01").GetMotDePasseEnClair(), u"a b");
  EXPECT_EQ(TypeLoginOffusque::Create(u"   ").GetLoginEnClair(), u"");
  EXPECT_EQ(TypeLoginOffusque::Create(u"x").ModeComparaison, TCompareOptions{coIgnoreCase});
  EXPECT_EQ(TypeMotDePasseOffusque::Create(u"x").ModeComparaison, TCompareOptions{});
}

TEST(OffuscationAleatoire, HexFormRoundTripsWithItsMode) {
  const TypeLoginOffusque login = TypeLoginOffusque::Create(u"Émile");
  const TypeLoginOffusque relu = TypeLoginOffusque::CreateHexa(login.GetValeurHexa());
  EXPECT_EQ(relu.ValeurOffusquee, login.ValeurOffusquee);
  EXPECT_EQ(relu.ModeComparaison, login.ModeComparaison);
  EXPECT_TRUE(relu.MemeValeurQue(login));
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(u"pw");
  EXPECT_EQ(motDePasse.GetValeurHexa().substr(40), u"00000000");
  EXPECT_TRUE(
      TypeMotDePasseOffusque::CreateHexa(motDePasse.GetValeurHexa()).MemeValeurQue(motDePasse));
  // Lower-case digits are read too.
  EXPECT_EQ(TypeLoginOffusque::CreateHexa(u"0a03000000").ModeComparaison,
            (TCompareOptions{coIgnoreCase, coIgnoreNonSpace}));
}

TEST(OffuscationAleatoire, BadHexTextsRaiseAndChangeNothing) {
  TypeLoginOffusque login = TypeLoginOffusque::Create(u"x");
  const TypeLoginOffusque avant = login;
  for (const char16_t* texte : {u"", u"0100000", u"001000000", u"ZZ01000000", u"0001000G00"})
    EXPECT_RAISES_MESSAGE(login.AffecterHexa(texte), EConvertError,
                          u"Valeur héxadécimale incorrecte");
  EXPECT_EQ(login.ValeurOffusquee, avant.ValeurOffusquee);
  EXPECT_EQ(login.ModeComparaison, avant.ModeComparaison);
  // Only the digits are checked: a value too short to reverse is accepted, then fails on use.
  login.AffecterHexa(u"AABB01000000");
  EXPECT_EQ(login.ValeurOffusquee, (TBytes{0xAA, 0xBB}));
  EXPECT_RAISES_MESSAGE(login.GetLoginEnClair(), Exception, u"Erreur de déssoffuscation.");
  EXPECT_RAISES_MESSAGE(TypeLoginOffusque::Comparer(login, TypeLoginOffusque::Create(u"x")),
                        Exception, u"Erreur de déssoffuscation.");
  // Byte-equal values compare equal without being reversed.
  EXPECT_EQ(TypeLoginOffusque::Comparer(login, login.Dupliquer()), 0);
}

TEST(OffuscationAleatoire, ConstantsAreASetting) {
  const TBytes valeur{1, 2, 3};
  const TBytes offusque = Offusquer(valeur);
  DefinirConstantesOffuscation({{1, 2, 3, 4}, 5, 6});
  TBytes autre;
  const bool lu = EssayerDesoffusquer(offusque, autre);
  const TBytes offusqueAutre = Offusquer(valeur);
  DefinirConstantesOffuscation(kConstantesOffuscationParDefaut);
  EXPECT_TRUE(!lu || autre != valeur);
  EXPECT_EQ(Desoffusquer(offusque), valeur);
  TBytes relu;
  EXPECT_TRUE(!EssayerDesoffusquer(offusqueAutre, relu) || relu != valeur);
}

}  // namespace
