/*
 * Checks the signature against a known digest, then that a shortened masked secret raises an
 * Exception with the expected message.
 */
#include "console/messagerie/SignatureControle.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

namespace {

// SHA-256 of "https://a.invalid/?x=1|state=abcsecret" as sha256sum gives it, in upper case.
TEST(SignatureControle, HashesUrlStateAndSecret) {
  EXPECT_EQ(SignatureControle(u"https://a.invalid/?x=1", u"state=abc", OffusquerChaine(u"secret")),
            u"4A2A7921E35418B63EC35DF51437AD658B62491EC836F8506769F25E0BFB5A44");
  TBytes abime = OffusquerChaine(u"secret");
  // Shortens the masked bytes themselves, so the failure must come from reading the secret back,
  // before any digest is returned.
  abime.resize(abime.size() - 3);
  try {
    SignatureControle(u"u", u"e", abime);
    ADD_FAILURE();
  } catch (const Exception& AErreur) {
    EXPECT_EQ(AErreur.Message(), u"Erreur de déssoffuscation.");
  }
}

}  // namespace
