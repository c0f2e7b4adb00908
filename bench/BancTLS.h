#pragma once

// What the benchmarks that speak TLS share: a root of their own (VEVEZOQOV_RACINE, with the
// system's bundle of roots) and a self-signed certificate for "localhost" that the machine
// trusts (added to the "ROOT" store under that root).

#include <benchmark/benchmark.h>
#include <openssl/ssl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"
#include "tests/Support/CertificatAutoSigne.h"

inline const std::filesystem::path& RacineBanc() {
  static const std::filesystem::path racine = "/tmp/kz-bench-tls-" + std::to_string(getpid());
  return racine;
}

// Before anything reads the root.
inline void PreparerRacineBanc() {
  setenv("VEVEZOQOV_RACINE", RacineBanc().c_str(), 1);
  std::error_code erreur;
  std::filesystem::create_directories(RacineBanc() / "etc/ssl/certs", erreur);
  std::filesystem::copy_file("/etc/ssl/certs/ca-certificates.crt",
                             RacineBanc() / "etc/ssl/certs/ca-certificates.crt", erreur);
}

inline void RetirerRacineBanc() {
  std::error_code erreur;
  std::filesystem::remove_all(RacineBanc(), erreur);
}

struct TCertificatBanc {
  X509* Certificat;
  EVP_PKEY* Cle;
  IPtr<ICertificat> Interface;
};

inline const TCertificatBanc& CertificatBanc() {
  static const TCertificatBanc banc = [] {
    const TContexteCertificat contexte = CertificatAutoSigneLocalhost(EVP_RSA_gen(2048));
    X509* x = contexte.Certificat();
    EVP_PKEY* cle = contexte.ClePrivee();
    X509_up_ref(x);
    EVP_PKEY_up_ref(cle);
    TCertificatBanc resultat{x, cle, CertificatDepuisContexte(contexte)};
    OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(*resultat.Interface, u"");
    return resultat;
  }();
  return banc;
}

// The whole run of a benchmark program under its own root, with the certificate trusted first.
inline int LancerBancsTLS(int argc, char** argv) {
  PreparerRacineBanc();
  CertificatBanc();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RetirerRacineBanc();
  return 0;
}
