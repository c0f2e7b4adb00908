#pragma once

#include <openssl/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"
#include "CommunProduits/Securite/Crypto/NomsX500.h"

// X.509 certificates on OpenSSL: names, dates, usages, thumbprints, extensions, and the keys that
// sign, verify, cipher and decipher. One thread at a time per object.

inline constexpr char16_t kMessageFonctionnaliteNonImplementee[] =
    u"Fonctionnalité non implémentée";

// Extended usages, read from the extended-key-usage extension only (none without it).
enum TypeUsageEtendu : uint8_t {
  ueAuthentificationClient,   // 1.3.6.1.5.5.7.3.2
  ueAuthentificationServeur,  // 1.3.6.1.5.5.7.3.1
  ueConnexionCarteAPuce,      // 1.3.6.1.4.1.311.20.2.2
};
KZ_DECRIRE_ENUMERATION(TypeUsageEtendu, ueAuthentificationClient, ueAuthentificationServeur,
                       ueConnexionCarteAPuce)
using TypeUsagesEtendus = TEnsembleDe<TypeUsageEtendu>;

// Key usages from the first byte of the key-usage bits (none without the extension); CRL signing
// (0x02) gives both of its members.
enum TypeUsageCle : uint8_t {
  ucChiffrementSeul,        // 0x01
  ucSignatureCrlHorsLigne,  // 0x02
  ucSignatureCrl,           // 0x02
  ucSignatureCertificat,    // 0x04
  ucAccordCle,              // 0x08
  ucChiffrementDonnees,     // 0x10
  ucChiffrementCle,         // 0x20
  ucNonRepudiation,         // 0x40
  ucSignatureNumerique,     // 0x80
};
KZ_DECRIRE_ENUMERATION(TypeUsageCle, ucChiffrementSeul, ucSignatureCrlHorsLigne, ucSignatureCrl,
                       ucSignatureCertificat, ucAccordCle, ucChiffrementDonnees, ucChiffrementCle,
                       ucNonRepudiation, ucSignatureNumerique)
using TypeUsagesCle = TEnsembleDe<TypeUsageCle>;

// Padding of RSA ciphering with the certificate's keys.
enum class TypeRemplissageRsa : uint8_t { Pkcs1, OaepSha1, OaepSha256 };

// Property identifiers of GetPropriete.
inline constexpr uint32_t CERT_SHA1_HASH_PROP_ID = 3;
inline constexpr uint32_t CERT_MD5_HASH_PROP_ID = 4;
inline constexpr uint32_t CERT_FRIENDLY_NAME_PROP_ID = 11;
inline constexpr uint32_t CERT_KEY_IDENTIFIER_PROP_ID = 20;
inline constexpr uint32_t CERT_SHA256_HASH_PROP_ID = 107;

// A certificate handle: the X509 and, when known, its private key, both counted by OpenSSL, so a
// copy shares them. The friendly name is the X509's alias. Empty: no certificate.
class TContexteCertificat {
 public:
  TContexteCertificat() = default;
  // Takes one reference of each (AClePrivee may be null).
  TContexteCertificat(X509* ACertificat, EVP_PKEY* AClePrivee);
  TContexteCertificat(const TContexteCertificat& AAutre);
  TContexteCertificat(TContexteCertificat&& AAutre) noexcept;
  TContexteCertificat& operator=(TContexteCertificat AAutre) noexcept;
  ~TContexteCertificat();

  explicit operator bool() const { return FCertificat != nullptr; }
  X509* Certificat() const { return FCertificat; }
  EVP_PKEY* ClePrivee() const { return FClePrivee; }
  // The DER bytes.
  TBytes Octets() const;

 private:
  X509* FCertificat = nullptr;
  EVP_PKEY* FClePrivee = nullptr;
};

class ICertificat : public IInterface {
 public:
  static constexpr TGUID IID{"{4B874E05-3674-4486-A202-ED29CC1A5BA1}"};
  using Parent = IInterface;

  // ATypeTexte: a string type of NomsX500.h with its flags.
  virtual String GetNomEmetteur(uint32_t ATypeTexte) = 0;
  virtual String GetNomSujet(uint32_t ATypeTexte) = 0;
  virtual TypeUsagesEtendus GetUsagesEtendus() = 0;
  virtual bool AClePrivee() = 0;
  virtual TypeUsagesCle GetUsagesCle() = 0;
  // UTC milliseconds since 1601.
  virtual int64_t GetDebutValidite() = 0;
  virtual int64_t GetFinValidite() = 0;
  // MD5, SHA-1 or SHA-256 of the DER bytes; another algorithm raises
  // kMessageFonctionnaliteNonImplementee.
  virtual TBytes GetEmpreinte(TypeAlgorithmeCrypto AAlgorithme) = 0;
  virtual String GetNomConvivial() = 0;
  // The DNS names of the subject-alternative-name extension, in order.
  virtual std::vector<String> GetNomsDns() = 0;
  virtual TBytes GetIdentifiantCleSujet() = 0;
  virtual TBytes GetIdentifiantCleAutorite() = 0;
  // The first URL of the certificate-authority issuers in the authority-information access.
  virtual String GetUrlEmetteur() = 0;
  // With ADetacher the caller takes the handle and the object holds none afterwards: every other
  // operation then raises EExceptionChiffrement, GetContexte answers an empty handle.
  virtual TContexteCertificat GetContexte(bool ADetacher) = 0;
  // The property's bytes (CERT_*_PROP_ID above; the friendly name as UTF-16LE with its
  // terminator); an unknown or missing property gives none.
  virtual TBytes GetPropriete(uint32_t AIdentifiant) = 0;
  // Checks the SDDL text; private keys are files of their owner only, whatever the text says.
  virtual void ProtegerClePrivee(StringView ASddl) = 0;
  // RSA PKCS#1 v1.5 over the digest of AAlgorithme; an EC key signs r then s, each the curve's
  // size, big-endian.
  virtual TBytes Signer(const TBytes& ADonnees, TypeAlgorithmeCrypto AAlgorithme) = 0;
  // XML signatures are not made here: raises kMessageFonctionnaliteNonImplementee.
  virtual void SignerXml(void* ASignature, StringView AMethodeSignature,
                         StringView AMethodeHachage) = 0;
  // Raises kAppelVerificationSignature's exception when the signature does not verify.
  virtual void VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature,
                                 TypeAlgorithmeCrypto AAlgorithme) = 0;
  virtual TBytes ChiffrerAvecClePublique(const void* AAdresse, size_t ATaille,
                                         TypeRemplissageRsa ARemplissage) = 0;
  // False with AClair empty when the data does not decipher.
  virtual bool DechiffrerAvecClePrivee(const void* AAdresse, size_t ATaille,
                                       TypeRemplissageRsa ARemplissage, TBytes& AClair) = 0;
  // ANumeroSerie: the serial's DER content bytes in reverse order; it may lack the trailing
  // zero bytes of the certificate's.
  virtual bool CorrespondA(StringView AEmetteur, const TBytes& ANumeroSerie) = 0;
  virtual IPtr<ICertificat> Dupliquer() = 0;
  // Not before <= AUTCMs < not after.
  virtual bool EstValideA(int64_t AUTCMs) = 0;
  virtual void VerifierValidite() = 0;
  virtual void VerifierClePrivee() = 0;
};

// The certificate of a handle (which the object then shares).
IPtr<ICertificat> CertificatDepuisContexte(TContexteCertificat AContexte);

// From DER bytes; bytes that are no certificate raise "Impossible de charger le certificat
// [0x%0:.8x] : %1:s".
IPtr<ICertificat> ChargerCertificat(const TBytes& AOctetsDer);

// A certificate with its private key, from PEM (the certificate, then the key, PKCS#8 or
// traditional, in any order) or from PKCS#12 bytes, with the password (wiped once read). The
// friendly name is kept (the PEM alias or the PKCS#12 one). Fails as ChargerCertificat.
IPtr<ICertificat> ChargerCertificatAvecCle(const TBytes& AOctets, String AMotDePasse);

// The serial number of a certificate as the interface gives it: the DER content bytes reversed.
TBytes NumeroSerie(const X509* ACertificat);
// Whether the serial is ANumeroSerie (as above), which may lack trailing zero bytes.
bool NumeroSerieCorrespond(const X509* ACertificat, const TBytes& ANumeroSerie);
// Whether the issuer, written in X.500 form and read back in object-identifier form, is the
// name AEmetteurDer (EncoderNomX500's bytes), as the platform compares names.
bool EmetteurCorrespond(const X509* ACertificat, const TBytes& AEmetteurDer);
