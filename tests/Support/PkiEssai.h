#pragma once

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/PointeursOpenSsl.h"
#include "tests/Support/RacineTests.h"

// A small PKI made once per test program with libcrypto: a root, an intermediate, and leaf
// certificates issued by the intermediate. Each is also written as "<nom>.pem" and "<nom>.key"
// under RacineTests()/pki, for the openssl command.
class TPkiEssai {
 public:
  struct TEntite {
    std::string Nom;
    TPtrX509 Certificat;
    EVP_PKEY* Cle = nullptr;  // owned by the PKI
    std::string FichierCertificat() const { return (Dossier() / (Nom + ".pem")).string(); }
    std::string FichierCle() const { return (Dossier() / (Nom + ".key")).string(); }
    TBytes Der() const {
      unsigned char* der = nullptr;
      const int longueur = i2d_X509(Certificat.get(), &der);
      TBytes octets(der, der + longueur);
      OPENSSL_free(der);
      return octets;
    }
    // The certificate then its key, PEM.
    TBytes PemAvecCle() const {
      TPtrBio bio(BIO_new(BIO_s_mem()));
      PEM_write_bio_X509(bio.get(), Certificat.get());
      PEM_write_bio_PrivateKey(bio.get(), Cle, nullptr, nullptr, 0, nullptr, nullptr);
      char* debut = nullptr;
      const long longueur = BIO_get_mem_data(bio.get(), &debut);
      return TBytes(debut, debut + longueur);
    }
  };

  static const TPkiEssai& Instance() {
    static const TPkiEssai pki;
    return pki;
  }

  static std::filesystem::path Dossier() { return RacineTests() / "pki"; }

  // 2026-01-01 12:00 and 2026-12-31 12:00 UTC: the same dates in every time zone of ±12 h.
  static constexpr time_t kDebut2026 = 1767268800;
  static constexpr time_t kFin2026 = 1798718400;
  // Serial of "serveur": its DER content is 00 8A 01 00.
  static constexpr const char* kSerieServeur = "8A0100";

  TEntite Racine, Intermediaire, Serveur, Client, Expire, PasEncoreValide, SansUsage, ServeurEc,
      Annee2026, AutoSigne;

  ~TPkiEssai() {
    for (EVP_PKEY* cle : {FCleRacine, FCleIntermediaire, FCleFeuille, FCleEc}) EVP_PKEY_free(cle);
  }

 private:
  struct TDescription {
    const char* Nom;
    const char* Sujet;  // "CN" value
    const char* Serie;
    time_t Debut;
    time_t Fin;
    bool Ac = false;
    const char* Usages = nullptr;  // extended key usage
    const char* UsagesCle = "critical,digitalSignature,keyEncipherment";
    const char* Alternatifs = nullptr;
  };

  TPkiEssai() {
    std::filesystem::create_directories(Dossier());
    FCleRacine = CleRsa();
    FCleIntermediaire = CleRsa();
    FCleFeuille = CleRsa();
    FCleEc = EVP_EC_gen("P-256");
    const time_t maintenant = std::time(nullptr);
    const time_t jour = 86400;
    Racine = Emettre({"racine", "Racine Essai", "01", maintenant - jour, maintenant + 3650 * jour,
                      true, nullptr, "critical,keyCertSign,cRLSign"},
                     FCleRacine, nullptr, FCleRacine);
    Intermediaire =
        Emettre({"intermediaire", "Intermédiaire Essai", "02", maintenant - jour,
                 maintenant + 3650 * jour, true, nullptr, "critical,keyCertSign,cRLSign"},
                FCleIntermediaire, &Racine, FCleRacine);
    const char* noms = "DNS:localhost,DNS:serveur.exemple.test,IP:127.0.0.1";
    Serveur =
        Emettre({"serveur", "localhost", kSerieServeur, maintenant - jour, maintenant + 365 * jour,
                 false, "serverAuth", "critical,digitalSignature,keyEncipherment", noms},
                FCleFeuille, &Intermediaire, FCleIntermediaire);
    Client = Emettre({"client", "Client Essai", "10", maintenant - jour, maintenant + 365 * jour,
                      false, "clientAuth"},
                     FCleFeuille, &Intermediaire, FCleIntermediaire);
    Expire = Emettre({"expire", "localhost", "11", maintenant - 30 * jour, maintenant - jour, false,
                      "serverAuth", "critical,digitalSignature,keyEncipherment", noms},
                     FCleFeuille, &Intermediaire, FCleIntermediaire);
    PasEncoreValide = Emettre({"pas-encore-valide", "localhost", "12", maintenant + jour,
                               maintenant + 30 * jour, false, "serverAuth"},
                              FCleFeuille, &Intermediaire, FCleIntermediaire);
    SansUsage = Emettre({"sans-usage", "Sans Usage", "13", maintenant - jour,
                         maintenant + 365 * jour, false, nullptr, nullptr},
                        FCleFeuille, &Intermediaire, FCleIntermediaire);
    ServeurEc =
        Emettre({"serveur-ec", "localhost", "14", maintenant - jour, maintenant + 365 * jour, false,
                 "serverAuth", "critical,digitalSignature", noms},
                FCleEc, &Intermediaire, FCleIntermediaire);
    Annee2026 =
        Emettre({"annee-2026", "localhost", "15", kDebut2026, kFin2026, false, "serverAuth"},
                FCleFeuille, &Intermediaire, FCleIntermediaire);
    AutoSigne =
        Emettre({"auto-signe", "localhost", "16", maintenant - jour, maintenant + 365 * jour, false,
                 "serverAuth", "critical,digitalSignature,keyEncipherment", noms},
                FCleFeuille, nullptr, FCleFeuille);
  }

  static EVP_PKEY* CleRsa() { return EVP_RSA_gen(2048); }

  static void Ajouter(X509* ACertificat, X509* AEmetteur, int ANid, const char* AValeur) {
    if (!AValeur) return;
    X509V3_CTX contexte;
    X509V3_set_ctx(&contexte, AEmetteur ? AEmetteur : ACertificat, ACertificat, nullptr, nullptr,
                   0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &contexte, ANid, AValeur);
    X509_add_ext(ACertificat, extension, -1);
    X509_EXTENSION_free(extension);
  }

  static TPtrNomX509 Nom(const char* ACn) {
    TPtrNomX509 nom(X509_NAME_new());
    auto ajouter = [&](const char* AChamp, const char* AValeur) {
      X509_NAME_add_entry_by_txt(nom.get(), AChamp, MBSTRING_UTF8,
                                 reinterpret_cast<const unsigned char*>(AValeur), -1, -1, 0);
    };
    ajouter("C", "FR");
    ajouter("O", "Morvane Essais");
    ajouter("CN", ACn);
    return nom;
  }

  static TEntite Emettre(const TDescription& ADescription, EVP_PKEY* ACle, const TEntite* AEmetteur,
                         EVP_PKEY* ACleEmetteur) {
    TPtrX509 certificat(X509_new());
    X509* x = certificat.get();
    X509_set_version(x, 2);
    BIGNUM* serie = nullptr;
    BN_hex2bn(&serie, ADescription.Serie);
    BN_to_ASN1_INTEGER(serie, X509_get_serialNumber(x));
    BN_free(serie);
    ASN1_TIME_set(X509_getm_notBefore(x), ADescription.Debut);
    ASN1_TIME_set(X509_getm_notAfter(x), ADescription.Fin);
    X509_set_subject_name(x, Nom(ADescription.Sujet).get());
    X509_set_issuer_name(x, AEmetteur ? X509_get_subject_name(AEmetteur->Certificat.get())
                                      : X509_get_subject_name(x));
    X509_set_pubkey(x, ACle);
    X509* emetteur = AEmetteur ? AEmetteur->Certificat.get() : nullptr;
    Ajouter(x, emetteur, NID_basic_constraints, ADescription.Ac ? "critical,CA:TRUE" : "CA:FALSE");
    Ajouter(x, emetteur, NID_key_usage, ADescription.UsagesCle);
    Ajouter(x, emetteur, NID_ext_key_usage, ADescription.Usages);
    Ajouter(x, emetteur, NID_subject_alt_name, ADescription.Alternatifs);
    Ajouter(x, emetteur, NID_subject_key_identifier, "hash");
    if (AEmetteur) {
      Ajouter(x, emetteur, NID_authority_key_identifier, "keyid:always");
      Ajouter(x, emetteur, NID_info_access,
              "OCSP;URI:http://ocsp.exemple.test,caIssuers;URI:http://pki.exemple.test/ac.crt");
    }
    X509_sign(x, ACleEmetteur, EVP_sha256());
    TEntite entite{ADescription.Nom, std::move(certificat), ACle};
    FILE* fichier = std::fopen(entite.FichierCertificat().c_str(), "w");
    PEM_write_X509(fichier, x);
    std::fclose(fichier);
    fichier = std::fopen(entite.FichierCle().c_str(), "w");
    PEM_write_PrivateKey(fichier, ACle, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(fichier);
    return entite;
  }

  EVP_PKEY* FCleRacine = nullptr;
  EVP_PKEY* FCleIntermediaire = nullptr;
  EVP_PKEY* FCleFeuille = nullptr;
  EVP_PKEY* FCleEc = nullptr;
};
