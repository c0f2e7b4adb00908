/*
 * Checks the control code computed from a URL, a parameter and a secret, and where that secret
 * comes from. It is set for the process, but a value in the machine's key store takes precedence.
 * Both outlive a test, so the fixture sets a known secret first, then removes the stored value and
 * puts the default back.
 */
#include "CommunProduits/Communication/Intermediaires/CodeControlePasserelle.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

namespace {

class CodeControlePasserelle : public ::testing::Test {
 protected:
  void SetUp() override { DefinirSecretCodeControleOffusque(OffusquerChaine(u"secret-de-test")); }
  void TearDown() override {
    const String noms[] = {String(kValeurSecretCodeControle)};
    TMagasinCles::SupprimerValeurs(TypeRucheCles::HKLM, kCleSecretCodeControle, noms, true);
    DefinirSecretCodeControleOffusque(SecretCodeControleOffusqueParDefaut());
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  static void Surcharger(const TBytes& AOctets) {
    TValeurCles valeur;
    valeur.Type = TypeValeurCles::REG_BINARY;
    valeur.Octets.assign(AOctets.begin(), AOctets.end());
    ASSERT_EQ(TMagasinCles::EcrireValeur(TypeRucheCles::HKLM, kCleSecretCodeControle,
                                         kValeurSecretCodeControle, valeur),
              0u);
  }
};

TEST_F(CodeControlePasserelle, EmpreinteDeLUrlDuParametreEtDuSecret) {
  EXPECT_EQ(CalculerCodeControle(u"https://passerelle.invalid/retour", u"p1"),
            u"10F7CC426ABF2E030266789A323A256A00BD74D703C95DD7F71529D71716B73F");
  EXPECT_NE(CalculerCodeControle(u"https://passerelle.invalid/retour", u"p2"),
            CalculerCodeControle(u"https://passerelle.invalid/retour", u"p1"));
}

TEST_F(CodeControlePasserelle, LeSecretParDefautSeReveleEnSoixanteQuatreChiffres) {
  String secret;
  ASSERT_TRUE(EssayerDesoffusquerChaine(SecretCodeControleOffusqueParDefaut(), secret));
  ASSERT_EQ(secret.size(), 64u);
  for (const char16_t c : secret) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
}

TEST_F(CodeControlePasserelle, LaMachineSurchargeLeSecret) {
  const String sansSurcharge = CalculerCodeControle(u"u", u"p");
  // The expected code is obtained with the other secret set for the process. The test secret is
  // then put back, so only the stored value can yield that code again.
  DefinirSecretCodeControleOffusque(OffusquerChaine(u"autre"));
  const String attendu = CalculerCodeControle(u"u", u"p");
  DefinirSecretCodeControleOffusque(OffusquerChaine(u"secret-de-test"));
  Surcharger(OffusquerChaine(u"autre"));
  EXPECT_EQ(CalculerCodeControle(u"u", u"p"), attendu);
  // Were both secrets to give the same code, the equality above would prove nothing.
  EXPECT_NE(attendu, sansSurcharge);
}

// A stored value that cannot be revealed must raise, not fall back silently on the process secret.
TEST_F(CodeControlePasserelle, UneSurchargeEndommageeEmpecheLaRequete) {
  Surcharger(TBytes{1, 2, 3});
  try {
    CalculerCodeControle(u"u", u"p");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de déssoffuscation.");
  }
}

}  // namespace
