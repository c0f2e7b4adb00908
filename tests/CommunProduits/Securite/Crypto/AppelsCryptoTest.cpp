#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "tests/Support/Support.h"

namespace {

// Leaves one OpenSSL error in the thread's queue.
void ProvoquerErreurOpenSsl() {
  ERR_clear_error();
  EXPECT_EQ(EVP_MD_fetch(nullptr, "PAS-UN-ALGORITHME", nullptr), nullptr);
  ASSERT_NE(ERR_peek_error(), 0u);
}

TEST(AppelsCrypto, FailuresTakeTheirRowsPatternAndClassAndEmptyTheQueue) {
  ProvoquerErreurOpenSsl();
  const unsigned long code = ERR_peek_error();
  char texte[256];
  ERR_error_string_n(code, texte, sizeof texte);
  try {
    RaiserEchecOpenSsl(kAppelOuvertureAlgorithme, u"EVP_MD_fetch");
  } catch (const EExceptionChiffrement&) {
    ADD_FAILURE() << "the opening row raises the base exception";
  } catch (const Exception& e) {
    char attendu[512];
    std::snprintf(attendu, sizeof attendu, "Erreur interne (EVP_MD_fetch, 0x%08lX) : %s", code,
                  texte);
    EXPECT_EQ(EnUtf8(e.Message()), attendu);
  }
  EXPECT_EQ(ERR_peek_error(), 0u);

  ProvoquerErreurOpenSsl();
  try {
    RaiserEchecOpenSsl(kAppelChiffrement, u"EVP_CipherUpdate");
  } catch (const EExceptionChiffrement& e) {
    EXPECT_EQ(e.Message().rfind(u"Chiffrement impossible (EVP_CipherUpdate, 0x", 0), 0u);
  }
  ProvoquerErreurOpenSsl();
  try {
    RaiserEchecOpenSsl(kAppelHachage, u"EVP_Digest");
  } catch (const EExceptionChiffrement&) {
    ADD_FAILURE() << "the hashing row raises the base exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind(u"Échec de l'opération de hachage (EVP_Digest, 0x", 0), 0u);
  }
  EXPECT_NO_THROW(VerifierOpenSsl(1, kAppelHachage, u"x"));
  EXPECT_THROW(VerifierOpenSsl(0, kAppelHachage, u"x"), Exception);
}

TEST(AppelsCrypto, AlgorithmsAreFetchedOnceAndAgainAfterFinalisation) {
  const EVP_MD* sha256 = AlgorithmeHachage(ALGO_SHA256);
  EXPECT_EQ(AlgorithmeHachage(ALGO_SHA256), sha256);
  EXPECT_EQ(EVP_MD_get_size(sha256), 32);
  const EVP_CIPHER* aes = AlgorithmeChiffrement(ALGO_AES_RUZ, 32);
  EXPECT_EQ(EVP_CIPHER_get_key_length(aes), 32);
  EXPECT_EQ(EVP_CIPHER_get_mode(aes), EVP_CIPH_CBC_MODE);
  EXPECT_EQ(AlgorithmeChiffrement(ALGO_AES_RUZ, 20), nullptr);
  EXPECT_EQ(AlgorithmeChiffrement(ALGO_MD5, 16), nullptr);
  TSingletonAlgorithmesCrypto::Finaliser();
  EXPECT_EQ(EVP_MD_get_size(AlgorithmeHachage(ALGO_SHA256)), 32);
  EXPECT_RAISES_MESSAGE(AlgorithmeChiffrement(0x181, 32), Exception,
                        u"Le pseudo-handle cryptographique 181 n'est pas géré sur ce système");
}

}  // namespace
