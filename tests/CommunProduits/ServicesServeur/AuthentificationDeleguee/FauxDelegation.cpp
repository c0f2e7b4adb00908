/*
 * Makes one self-signed P-256 certificate for localhost at the first call and returns the same
 * text afterwards.
 */
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

#include <openssl/evp.h>

#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "tests/Support/CertificatAutoSigne.h"

String CertificatEssaiBase64() {
  static const String texte =
      EncoderBase64(CertificatAutoSigneLocalhost(EVP_EC_gen("P-256")).Octets(), 76);
  return texte;
}
