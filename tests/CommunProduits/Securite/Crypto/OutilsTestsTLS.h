#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <filesystem>
#include <string>

#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"
#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCertificats.h"

inline TBytes Octets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }
inline std::string Texte(const TBytes& AOctets) {
  return std::string(AOctets.begin(), AOctets.end());
}

// Stores of a machine that trusts the test PKI's root and keeps its intermediate in "CA"; no
// user store.
inline void InstallerPkiMachine() {
  std::filesystem::remove_all(RacineTests() / "etc");
  std::filesystem::remove_all(RacineTests() / "home");
  OuvrirMagasinSysteme(u"ROOT", true)
      ->Ajouter(*CertificatEssai(TPkiEssai::Instance().Racine, false), u"");
  OuvrirMagasinSysteme(u"CA", true)
      ->Ajouter(*CertificatEssai(TPkiEssai::Instance().Intermediaire, false), u"");
}

// A TLS peer on OpenSSL alone, over memory BIOs, to drive what our contexts must answer.
class TPairOpenSsl {
 public:
  // A server with the entity's certificate (and the intermediate), or a client trusting the root.
  TPairOpenSsl(bool AServeur, int AVersionMax, const TPkiEssai::TEntite* ACertificat) {
    const TPkiEssai& pki = TPkiEssai::Instance();
    FContexte = SSL_CTX_new(AServeur ? TLS_server_method() : TLS_client_method());
    SSL_CTX_set_max_proto_version(FContexte, AVersionMax);
    if (ACertificat) {
      SSL_CTX_use_certificate(FContexte, ACertificat->Certificat.get());
      SSL_CTX_use_PrivateKey(FContexte, ACertificat->Cle);
      SSL_CTX_add1_chain_cert(FContexte, pki.Intermediaire.Certificat.get());
    }
    X509_STORE* magasin = SSL_CTX_get_cert_store(FContexte);
    X509_STORE_add_cert(magasin, pki.Racine.Certificat.get());
    X509_STORE_add_cert(magasin, pki.Intermediaire.Certificat.get());
    FSession = SSL_new(FContexte);
    FLecture = BIO_new(BIO_s_mem());
    FEcriture = BIO_new(BIO_s_mem());
    BIO_set_mem_eof_return(FLecture, -1);
    SSL_set_bio(FSession, FLecture, FEcriture);
    if (AServeur)
      SSL_set_accept_state(FSession);
    else
      SSL_set_connect_state(FSession);
  }
  ~TPairOpenSsl() {
    SSL_free(FSession);
    SSL_CTX_free(FContexte);
  }

  SSL* Session() { return FSession; }
  SSL_CTX* Contexte() { return FContexte; }

  // Takes the bytes, runs the handshake or reads, and returns what it has to send.
  TBytes Echanger(const TBytes& AEntree) {
    BIO_write(FLecture, AEntree.data(), static_cast<int>(AEntree.size()));
    if (!SSL_is_init_finished(FSession)) {
      SSL_do_handshake(FSession);
    }
    char tampon[65536];
    size_t lus = 0;
    while (SSL_read_ex(FSession, tampon, sizeof tampon, &lus) == 1) Recus.append(tampon, lus);
    ERR_clear_error();
    return Sortie();
  }

  TBytes Sortie() {
    TBytes octets(static_cast<size_t>(BIO_pending(FEcriture)));
    BIO_read(FEcriture, octets.data(), static_cast<int>(octets.size()));
    return octets;
  }

  void Ecrire(const std::string& ATexte) {
    SSL_write(FSession, ATexte.data(), static_cast<int>(ATexte.size()));
  }

  std::string Recus;

 private:
  SSL_CTX* FContexte;
  SSL* FSession;
  BIO* FLecture;
  BIO* FEcriture;
};

// Moves bytes both ways until neither side has any.
inline void Pomper(IContexteSecuriteTLS& ANotre, TPairOpenSsl& APair, TBytes ADuPair = {}) {
  for (int passe = 0; passe < 100; ++passe) {
    const TBytes versPair = ANotre.ExtraireDonneesAEmettre();
    TBytes reponse = APair.Echanger(versPair);
    reponse.insert(reponse.begin(), ADuPair.begin(), ADuPair.end());
    ADuPair.clear();
    if (versPair.empty() && reponse.empty()) return;
    if (!reponse.empty()) ANotre.RecevoirDonnees(reponse);
  }
}
