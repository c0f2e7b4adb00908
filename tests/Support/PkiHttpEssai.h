#pragma once

// A small test PKI made with OpenSSL: a CA and the certificates it signs, written as PEM files
// for the servers the tests start and for the trust anchors of the code under test. A file that
// cannot be written is left out: the server or the client using it then fails the test.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

struct TLiberationCleEssai {
  void operator()(EVP_PKEY* ACle) const { EVP_PKEY_free(ACle); }
};
struct TLiberationCertificatEssai {
  void operator()(X509* ACertificat) const { X509_free(ACertificat); }
};
using TCleEssai = std::unique_ptr<EVP_PKEY, TLiberationCleEssai>;
using TCertificatEssai = std::unique_ptr<X509, TLiberationCertificatEssai>;

struct TIdentiteEssai {
  TCleEssai Cle;
  TCertificatEssai Certificat;
};

inline TCleEssai NouvelleCleEssai() { return TCleEssai(EVP_EC_gen("P-256")); }

// ANomDns: the host name the certificate serves (CN and subjectAltName); AEmetteur null: a
// self-signed CA.
inline TIdentiteEssai NouvelleIdentiteEssai(const std::string& ANom, const std::string& ANomDns,
                                            const TIdentiteEssai* AEmetteur) {
  static long serie = 1;
  TIdentiteEssai identite{NouvelleCleEssai(), TCertificatEssai(X509_new())};
  X509* c = identite.Certificat.get();
  X509_set_version(c, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c), serie++);
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 86400);
  X509_set_pubkey(c, identite.Cle.get());
  X509_NAME* nom = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(ANom.c_str()), -1, -1, 0);
  X509* emetteur = AEmetteur ? AEmetteur->Certificat.get() : c;
  X509_set_issuer_name(c, X509_get_subject_name(emetteur));
  X509V3_CTX contexte;
  X509V3_set_ctx(&contexte, emetteur, c, nullptr, nullptr, 0);
  const auto ajouter = [&](int ANid, const std::string& AValeur) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &contexte, ANid, AValeur.c_str());
    X509_add_ext(c, extension, -1);
    X509_EXTENSION_free(extension);
  };
  if (AEmetteur == nullptr) {
    ajouter(NID_basic_constraints, "critical,CA:TRUE");
    ajouter(NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    ajouter(NID_basic_constraints, "CA:FALSE");
    ajouter(NID_subject_alt_name, "DNS:" + ANomDns);
    ajouter(NID_ext_key_usage, "serverAuth");
  }
  X509_sign(c, AEmetteur ? AEmetteur->Cle.get() : identite.Cle.get(), EVP_sha256());
  return identite;
}

inline void EcrireCertificatPem(const TIdentiteEssai& AIdentite, const std::filesystem::path& AFichier,
                                const char* AMode = "w") {
  std::FILE* f = std::fopen(AFichier.c_str(), AMode);
  if (f == nullptr) return;
  PEM_write_X509(f, AIdentite.Certificat.get());
  std::fclose(f);
}

inline void EcrireClePem(const TIdentiteEssai& AIdentite, const std::filesystem::path& AFichier) {
  std::FILE* f = std::fopen(AFichier.c_str(), "w");
  if (f == nullptr) return;
  PEM_write_PrivateKey(f, AIdentite.Cle.get(), nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
}
