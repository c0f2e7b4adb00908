#pragma once

#include <openssl/evp.h>
#include <openssl/x509v3.h>

#include <utility>

#include "CommunProduits/Securite/Crypto/Certificat.h"

// A self-signed server certificate for "localhost" (its DNS name, server usage), valid from a day
// ago for ten years, holding AClePrivee (whose reference it takes).
inline TContexteCertificat CertificatAutoSigneLocalhost(EVP_PKEY* AClePrivee) {
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -86400);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400L * 3650);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(x, X509_get_subject_name(x));
  X509_set_pubkey(x, AClePrivee);
  X509V3_CTX contexte;
  X509V3_set_ctx(&contexte, x, x, nullptr, nullptr, 0);
  for (auto [nid, valeur] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                             std::pair{NID_ext_key_usage, "serverAuth"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &contexte, nid, valeur);
    X509_add_ext(x, extension, -1);
    X509_EXTENSION_free(extension);
  }
  X509_sign(x, AClePrivee, EVP_sha256());
  return TContexteCertificat(x, AClePrivee);
}
