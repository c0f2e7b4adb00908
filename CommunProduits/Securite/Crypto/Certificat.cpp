/*
 * Loads X.509 certificates from DER, PEM or PKCS#12 and exposes them through ICertificat on top of
 * OpenSSL. The loaders at the end parse bytes into a TContexteCertificat, which owns one reference
 * to the X509 and one to the key, and CertificatDepuisContexte wraps that handle in a TCertificat.
 * Methods there reach the X509 through Certificat(), which raises once the handle has been
 * detached. Key operations first call VerifierClePrivee or ClePublique. OpenSSL failures become
 * exceptions through RaiserEchecOpenSsl or VerifierOpenSsl, except where a method answers false or
 * an empty value and clears the error queue.
 */
#include "CommunProduits/Securite/Crypto/Certificat.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Securite/Crypto/PointeursOpenSsl.h"
#include "CommunProduits/Transports/DroitsWindows.h"

namespace {

constexpr TypeAppelCrypto kAppelChargement{u"Impossible de charger le certificat [0x%0:.8x] : %1:s",
                                           false};
constexpr TypeAppelCrypto kAppelEmpreinte{
    u"Erreur d'évaluation de l'empreinte numérique d'un certificat [0x%0:.8x] : %1:s", false};

// Dotted-decimal text, compared exactly with what TexteOid gives in GetUsagesEtendus.
constexpr char kOidClient[] = "1.3.6.1.5.5.7.3.2";
constexpr char kOidServeur[] = "1.3.6.1.5.5.7.3.1";
constexpr char kOidCarteAPuce[] = "1.3.6.1.4.1.311.20.2.2";

// timegm reads the fields as UTC, whatever the local time zone. Seconds become milliseconds before
// the epoch shift: one second after the start of 1970 gives 1000 + kEcartMs1601A1970.
int64_t InstantEnUTCMs(const ASN1_TIME* AInstant) {
  struct tm champs {};
  if (ASN1_TIME_to_tm(AInstant, &champs) != 1)
    RaiserEchecOpenSsl(kAppelDecodage, u"ASN1_TIME_to_tm");
  return static_cast<int64_t>(timegm(&champs)) * 1000 + kEcartMs1601A1970;
}

// Copies the bytes, so the result outlives the decoded extension they came from. A null string
// gives no bytes, which lets callers pass an absent optional field directly.
TBytes OctetsAsn1(const ASN1_STRING* AChaine) {
  if (!AChaine) return {};
  const unsigned char* debut = ASN1_STRING_get0_data(AChaine);
  return TBytes(debut, debut + ASN1_STRING_length(AChaine));
}

// The extension decoded, null when the certificate has none; a damaged one raises unless
// AOuNulle, which takes it as missing.
template <class T, auto ALiberer>
std::unique_ptr<T, TLiberationOpenSsl<ALiberer>> Extension(const X509* ACertificat, int ANid,
                                                           bool AOuNulle = false) {
  // X509_get_ext_d2i sets this to -1 only when the extension is absent. A null result with another
  // value means that it is present but undecodable, or that it occurs more than once.
  int critique = 0;
  void* valeur = X509_get_ext_d2i(ACertificat, ANid, &critique, nullptr);
  if (!valeur && critique != -1) {
    if (!AOuNulle) RaiserEchecOpenSsl(kAppelDecodage, u"X509_get_ext_d2i");
    // The failure is being taken as an absence, so its errors must leave the queue or a later,
    // unrelated failure could report them.
    OublierErreursOpenSsl();
  }
  return std::unique_ptr<T, TLiberationOpenSsl<ALiberer>>(static_cast<T*>(valeur));
}

[[noreturn]] void RaiserClePubliqueInaccessible() {
  throw EExceptionChiffrement(u"Impossible d'accéder à la clé publique du certificat.");
}

// EC signatures travel as r then s, each of the curve's size; OpenSSL speaks DER.
TBytes SignatureDerEnBrute(const TBytes& ADer, size_t ATailleCourbe) {
  // d2i functions advance the pointer they are given, hence a local copy rather than the buffer's
  // own address.
  const unsigned char* p = ADer.data();
  std::unique_ptr<ECDSA_SIG, TLiberationOpenSsl<ECDSA_SIG_free>> signature(
      d2i_ECDSA_SIG(nullptr, &p, static_cast<long>(ADer.size())));
  if (!signature) RaiserEchecOpenSsl(kAppelSignature, u"d2i_ECDSA_SIG");
  TBytes brute(2 * ATailleCourbe);
  // BN_bn2binpad pads on the left with zeros, which keeps s at a fixed offset. With a 32-byte
  // size, an r of 31 significant bytes is written as one zero and those 31 bytes, s starts at byte
  // 32 and the result has 64 bytes. A number too large for its half gives -1 and raises.
  if (BN_bn2binpad(ECDSA_SIG_get0_r(signature.get()), brute.data(),
                   static_cast<int>(ATailleCourbe)) < 0 ||
      BN_bn2binpad(ECDSA_SIG_get0_s(signature.get()), brute.data() + ATailleCourbe,
                   static_cast<int>(ATailleCourbe)) < 0)
    RaiserEchecOpenSsl(kAppelSignature, u"BN_bn2binpad");
  return brute;
}

// Inverse of SignatureDerEnBrute, for the form that EVP_DigestVerify expects.
TBytes SignatureBruteEnDer(const TBytes& ABrute, size_t ATailleCourbe) {
  // The two halves are read below at fixed offsets, so a wrong length must stop here. An error is
  // queued by hand because no OpenSSL call has failed yet, and the call named is EVP_DigestVerify,
  // so the caller sees the same kind of failure as for a signature that does not match.
  if (ABrute.size() != 2 * ATailleCourbe) {
    ERR_raise(ERR_LIB_EC, EC_R_BAD_SIGNATURE);
    RaiserEchecOpenSsl(kAppelVerificationSignature, u"EVP_DigestVerify");
  }
  std::unique_ptr<ECDSA_SIG, TLiberationOpenSsl<ECDSA_SIG_free>> signature(ECDSA_SIG_new());
  BIGNUM* r = BN_bin2bn(ABrute.data(), static_cast<int>(ATailleCourbe), nullptr);
  BIGNUM* s = BN_bin2bn(ABrute.data() + ATailleCourbe, static_cast<int>(ATailleCourbe), nullptr);
  // ECDSA_SIG_set0 takes ownership of r and s only when it succeeds. On the failure path both
  // still belong to this function; BN_free accepts null.
  if (!signature || !r || !s || ECDSA_SIG_set0(signature.get(), r, s) != 1) {
    BN_free(r);
    BN_free(s);
    RaiserEchecOpenSsl(kAppelVerificationSignature, u"ECDSA_SIG_set0");
  }
  // With a null output pointer, i2d_ECDSA_SIG allocates the buffer itself, which must then go back
  // through OPENSSL_free.
  unsigned char* der = nullptr;
  const int longueur = i2d_ECDSA_SIG(signature.get(), &der);
  if (longueur < 0) RaiserEchecOpenSsl(kAppelVerificationSignature, u"i2d_ECDSA_SIG");
  TBytes octets(der, der + longueur);
  OPENSSL_free(der);
  return octets;
}

// Bits rounded up to whole bytes: 256 bits give 32, 521 bits give (521 + 7) / 8 = 66, so a raw
// signature takes 64 or 132 bytes.
size_t TailleCourbe(EVP_PKEY* ACle) {
  return (static_cast<size_t>(EVP_PKEY_get_bits(ACle)) + 7) / 8;
}

// The context must already be initialised for encryption or decryption. Both directions call this,
// so a given ARemplissage selects the same parameters on each side.
void ChoisirRemplissage(EVP_PKEY_CTX* AContexte, TypeRemplissageRsa ARemplissage,
                        const TypeAppelCrypto& AAppel) {
  if (ARemplissage == TypeRemplissageRsa::Pkcs1) {
    VerifierOpenSsl(EVP_PKEY_CTX_set_rsa_padding(AContexte, RSA_PKCS1_PADDING), AAppel,
                    u"EVP_PKEY_CTX_set_rsa_padding");
    return;
  }
  // The same digest serves for OAEP and for its MGF1 mask. A value other than Pkcs1 and OaepSha1
  // takes SHA-256.
  const EVP_MD* hachage =
      AlgorithmeHachage(ARemplissage == TypeRemplissageRsa::OaepSha1 ? ALGO_SHA1 : ALGO_SHA256);
  // OAEP padding has to be selected before the digests, since OpenSSL refuses OAEP parameters
  // under another padding mode.
  VerifierOpenSsl(EVP_PKEY_CTX_set_rsa_padding(AContexte, RSA_PKCS1_OAEP_PADDING), AAppel,
                  u"EVP_PKEY_CTX_set_rsa_padding");
  VerifierOpenSsl(EVP_PKEY_CTX_set_rsa_oaep_md(AContexte, hachage), AAppel,
                  u"EVP_PKEY_CTX_set_rsa_oaep_md");
  VerifierOpenSsl(EVP_PKEY_CTX_set_rsa_mgf1_md(AContexte, hachage), AAppel,
                  u"EVP_PKEY_CTX_set_rsa_mgf1_md");
}

// Holds one handle and caches the extension values that are costly to decode. Cached getters still
// call Certificat() before looking at their cache, so a detached object raises instead of
// answering from old values.
class TCertificat : public TImplemente<TObjetInterfacable, ICertificat> {
 public:
  KZ_CLASSE(TCertificat, TObjetInterfacable)

  explicit TCertificat(TContexteCertificat AContexte)
      : TImplemente(true), FContexte(std::move(AContexte)) {}

  String GetNomEmetteur(uint32_t ATypeTexte) override {
    return NomX500EnTexte(X509_get_issuer_name(Certificat()), ATypeTexte);
  }
  String GetNomSujet(uint32_t ATypeTexte) override {
    return NomX500EnTexte(X509_get_subject_name(Certificat()), ATypeTexte);
  }

  TypeUsagesEtendus GetUsagesEtendus() override {
    TypeUsagesEtendus usages;
    // As the platform's call: an extension that does not decode gives none.
    const auto liste = Extension<EXTENDED_KEY_USAGE, EXTENDED_KEY_USAGE_free>(
        Certificat(), NID_ext_key_usage, true);
    if (!liste) return usages;
    // Purposes other than the three known ones are skipped, so a certificate that has the
    // extension can still give an empty set.
    for (int i = 0; i < sk_ASN1_OBJECT_num(liste.get()); ++i) {
      const std::string oid = TexteOid(sk_ASN1_OBJECT_value(liste.get(), i));
      if (oid == kOidClient) usages.Inclure(ueAuthentificationClient);
      if (oid == kOidServeur) usages.Inclure(ueAuthentificationServeur);
      if (oid == kOidCarteAPuce) usages.Inclure(ueConnexionCarteAPuce);
    }
    return usages;
  }

  // Certificat() raises on an empty handle, so false means a certificate without a key, not a
  // missing certificate.
  bool AClePrivee() override { return Certificat() && FContexte.ClePrivee(); }

  TypeUsagesCle GetUsagesCle() override {
    TypeUsagesCle usages;
    const uint32_t bits = X509_get_key_usage(Certificat());
    // OpenSSL answers UINT32_MAX when the extension is absent. Without this test all the mask bits
    // would match and the set would come out full.
    if (bits == UINT32_MAX) return usages;
    // The members in the order of the first byte's bits, lowest first.
    static constexpr std::pair<uint8_t, TypeUsageCle> kBits[] = {
        {0x01, ucChiffrementSeul},   {0x02, ucSignatureCrlHorsLigne},
        {0x02, ucSignatureCrl},      {0x04, ucSignatureCertificat},
        {0x08, ucAccordCle},         {0x10, ucChiffrementDonnees},
        {0x20, ucChiffrementCle},    {0x40, ucNonRepudiation},
        {0x80, ucSignatureNumerique}};
    // 0xA0 gives ucSignatureNumerique (0x80) and ucChiffrementCle (0x20); 0x06 gives three
    // members, as 0x02 has two entries. Bits above the first byte match no entry.
    for (const auto& [bit, usage] : kBits)
      if (bits & bit) usages.Inclure(usage);
    return usages;
  }

  int64_t GetDebutValidite() override { return InstantEnUTCMs(X509_get0_notBefore(Certificat())); }
  int64_t GetFinValidite() override { return InstantEnUTCMs(X509_get0_notAfter(Certificat())); }

  TBytes GetEmpreinte(TypeAlgorithmeCrypto AAlgorithme) override {
    // Fetched before the algorithm is checked, so a detached object raises EExceptionChiffrement
    // whatever AAlgorithme is.
    X509* certificat = Certificat();
    if (AAlgorithme != ALGO_MD5 && AAlgorithme != ALGO_SHA1 && AAlgorithme != ALGO_SHA256)
      throw Exception(kMessageFonctionnaliteNonImplementee);
    // Sized for the largest digest, then cut to the length X509_digest reports: 16 bytes for MD5,
    // 20 for SHA-1, 32 for SHA-256.
    TBytes empreinte(EVP_MAX_MD_SIZE);
    unsigned int taille = 0;
    VerifierOpenSsl(
        X509_digest(certificat, AlgorithmeHachage(AAlgorithme), empreinte.data(), &taille),
        kAppelEmpreinte, u"X509_digest");
    empreinte.resize(taille);
    return empreinte;
  }

  String GetNomConvivial() override {
    int longueur = 0;
    // The alias is borrowed from the X509 and comes with a length, which is used instead of
    // relying on a terminator. No alias gives an empty string.
    const unsigned char* alias = X509_alias_get0(Certificat(), &longueur);
    return alias ? DepuisUtf8(std::string_view(reinterpret_cast<const char*>(alias), longueur))
                 : String();
  }

  // Decoded on the first call, then answered from FNomsDns. A damaged extension raises here,
  // unlike in GetUsagesEtendus, and leaves the cache unset, so the next call decodes again.
  std::vector<String> GetNomsDns() override {
    X509* certificat = Certificat();
    if (!FNomsDns) {
      std::vector<String> noms;
      const auto liste =
          Extension<GENERAL_NAMES, GENERAL_NAMES_free>(certificat, NID_subject_alt_name);
      for (int i = 0; liste && i < sk_GENERAL_NAME_num(liste.get()); ++i) {
        const GENERAL_NAME* nom = sk_GENERAL_NAME_value(liste.get(), i);
        // Alternative names of other kinds, such as e-mail or IP addresses, are passed over; the
        // union member read below is valid only for GEN_DNS.
        if (nom->type != GEN_DNS) continue;
        const TBytes octets = OctetsAsn1(nom->d.dNSName);
        noms.push_back(DepuisUtf8(
            std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size())));
      }
      FNomsDns = std::move(noms);
    }
    return *FNomsDns;
  }

  // Without the extension, the null pointer goes through OctetsAsn1 and an empty value is cached.
  // The decoded object is a temporary that lives to the end of the full expression, long enough
  // for its bytes to be copied.
  TBytes GetIdentifiantCleSujet() override {
    X509* certificat = Certificat();
    if (!FIdentifiantCleSujet)
      FIdentifiantCleSujet = OctetsAsn1(Extension<ASN1_OCTET_STRING, ASN1_OCTET_STRING_free>(
                                            certificat, NID_subject_key_identifier)
                                            .get());
    return *FIdentifiantCleSujet;
  }

  TBytes GetIdentifiantCleAutorite() override {
    X509* certificat = Certificat();
    if (!FIdentifiantCleAutorite) {
      const auto identifiant = Extension<AUTHORITY_KEYID, AUTHORITY_KEYID_free>(
          certificat, NID_authority_key_identifier);
      // keyid is optional inside the extension. When the issuer is identified only by name and
      // serial, it is null and the result is empty, as when the extension is missing.
      FIdentifiantCleAutorite = identifiant ? OctetsAsn1(identifiant->keyid) : TBytes();
    }
    return *FIdentifiantCleAutorite;
  }

  String GetUrlEmetteur() override {
    X509* certificat = Certificat();
    if (!FUrlEmetteur) {
      String url;
      const auto acces =
          Extension<AUTHORITY_INFO_ACCESS, AUTHORITY_INFO_ACCESS_free>(certificat, NID_info_access);
      for (int i = 0; acces && i < sk_ACCESS_DESCRIPTION_num(acces.get()); ++i) {
        const ACCESS_DESCRIPTION* description = sk_ACCESS_DESCRIPTION_value(acces.get(), i);
        // The access list can also hold entries for other methods, such as OCSP, or locations that
        // are not URIs. The union member read below needs GEN_URI, and the break keeps the first
        // match.
        if (OBJ_obj2nid(description->method) != NID_ad_ca_issuers ||
            description->location->type != GEN_URI)
          continue;
        const TBytes octets = OctetsAsn1(description->location->d.uniformResourceIdentifier);
        url = DepuisUtf8(
            std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
        break;
      }
      FUrlEmetteur = std::move(url);
    }
    return *FUrlEmetteur;
  }

  TContexteCertificat GetContexte(bool ADetacher) override {
    // The exchange leaves an empty handle behind and passes its references on, so counts do not
    // change. The other path copies the handle, and both sides then hold references to the same
    // objects.
    if (ADetacher) return std::exchange(FContexte, TContexteCertificat());
    return FContexte;
  }

  TBytes GetPropriete(uint32_t AIdentifiant) override {
    switch (AIdentifiant) {
      case CERT_SHA1_HASH_PROP_ID:
        return GetEmpreinte(ALGO_SHA1);
      case CERT_MD5_HASH_PROP_ID:
        return GetEmpreinte(ALGO_MD5);
      case CERT_SHA256_HASH_PROP_ID:
        return GetEmpreinte(ALGO_SHA256);
      case CERT_KEY_IDENTIFIER_PROP_ID:
        return GetIdentifiantCleSujet();
      case CERT_FRIENDLY_NAME_PROP_ID: {
        const String nom = GetNomConvivial();
        // A missing name gives no bytes at all, not a lone terminator.
        if (nom.empty()) return {};
        TBytes octets;
        // Low byte first, whatever the host's byte order: U+00C9 becomes C9 00, and the two zeros
        // added after the loop are the UTF-16 terminator.
        for (char16_t c : nom) {
          octets.push_back(static_cast<uint8_t>(c));
          octets.push_back(static_cast<uint8_t>(c >> 8));
        }
        octets.insert(octets.end(), {0, 0});
        return octets;
      }
      default:
        // Called only for its check: a detached object raises even for an unknown property.
        Certificat();
        return {};
    }
  }

  // The key is checked first, so a certificate without one raises before the text is looked at.
  // Nothing obtained from ASddl is kept or attached to the key.
  void ProtegerClePrivee(StringView ASddl) override {
    VerifierClePrivee();
    CreerDroitsWindows(ASddl, false);
  }

  // An RSA signature is returned as OpenSSL makes it, with its default PKCS#1 v1.5 padding; an EC
  // one is converted from DER to the fixed-size raw form.
  TBytes Signer(const TBytes& ADonnees, TypeAlgorithmeCrypto AAlgorithme) override {
    VerifierClePrivee();
    EVP_PKEY* cle = FContexte.ClePrivee();
    const EVP_MD* hachage = AlgorithmeHachage(AAlgorithme);
    TPtrContexteHachage contexte(EVP_MD_CTX_new());
    if (!contexte) RaiserEchecOpenSsl(kAppelSignature, u"EVP_MD_CTX_new");
    VerifierOpenSsl(EVP_DigestSignInit(contexte.get(), nullptr, hachage, nullptr, cle),
                    kAppelSignature, u"EVP_DigestSignInit");
    size_t taille = 0;
    // With a null output, this call only gives the maximum size and signs nothing.
    VerifierOpenSsl(
        EVP_DigestSign(contexte.get(), nullptr, &taille, ADonnees.data(), ADonnees.size()),
        kAppelSignature, u"EVP_DigestSign");
    TBytes signature(taille);
    VerifierOpenSsl(
        EVP_DigestSign(contexte.get(), signature.data(), &taille, ADonnees.data(), ADonnees.size()),
        kAppelSignature, u"EVP_DigestSign");
    // A DER-encoded EC signature is often shorter than the announced maximum, because its integers
    // vary in length. The second call sets the true size, and the unused tail must go before the
    // conversion.
    signature.resize(taille);
    if (EVP_PKEY_get_base_id(cle) == EVP_PKEY_EC)
      return SignatureDerEnBrute(signature, TailleCourbe(cle));
    return signature;
  }

  void SignerXml(void*, StringView, StringView) override {
    VerifierClePrivee();
    throw Exception(kMessageFonctionnaliteNonImplementee);
  }

  void VerifierSignature(const TBytes& ADonnees, const TBytes& ASignature,
                         TypeAlgorithmeCrypto AAlgorithme) override {
    EVP_PKEY* cle = ClePublique();
    const EVP_MD* hachage = AlgorithmeHachage(AAlgorithme);
    // Undoes the conversion made by Signer: EC signatures arrive as r then s, while the others go
    // to OpenSSL unchanged.
    const TBytes signature = EVP_PKEY_get_base_id(cle) == EVP_PKEY_EC
                                 ? SignatureBruteEnDer(ASignature, TailleCourbe(cle))
                                 : ASignature;
    TPtrContexteHachage contexte(EVP_MD_CTX_new());
    if (!contexte) RaiserEchecOpenSsl(kAppelVerificationSignature, u"EVP_MD_CTX_new");
    VerifierOpenSsl(EVP_DigestVerifyInit(contexte.get(), nullptr, hachage, nullptr, cle),
                    kAppelVerificationSignature, u"EVP_DigestVerifyInit");
    // The result is 0 for a mismatch and can be negative for other errors, so only 1 counts as
    // verified.
    if (EVP_DigestVerify(contexte.get(), signature.data(), signature.size(), ADonnees.data(),
                         ADonnees.size()) != 1)
      RaiserEchecOpenSsl(kAppelVerificationSignature, u"EVP_DigestVerify");
  }

  // Needs only the public key, so it works on a certificate loaded by ChargerCertificat. The first
  // EVP_PKEY_encrypt call asks for the size, the second ciphers, and the result is cut to the
  // length written.
  TBytes ChiffrerAvecClePublique(const void* AAdresse, size_t ATaille,
                                 TypeRemplissageRsa ARemplissage) override {
    TPtrContexteCle contexte(EVP_PKEY_CTX_new(ClePublique(), nullptr));
    if (!contexte) RaiserEchecOpenSsl(kAppelChiffrement, u"EVP_PKEY_CTX_new");
    VerifierOpenSsl(EVP_PKEY_encrypt_init(contexte.get()), kAppelChiffrement,
                    u"EVP_PKEY_encrypt_init");
    ChoisirRemplissage(contexte.get(), ARemplissage, kAppelChiffrement);
    const auto* donnees = static_cast<const unsigned char*>(AAdresse);
    size_t taille = 0;
    VerifierOpenSsl(EVP_PKEY_encrypt(contexte.get(), nullptr, &taille, donnees, ATaille),
                    kAppelChiffrement, u"EVP_PKEY_encrypt");
    TBytes chiffre(taille);
    VerifierOpenSsl(EVP_PKEY_encrypt(contexte.get(), chiffre.data(), &taille, donnees, ATaille),
                    kAppelChiffrement, u"EVP_PKEY_encrypt");
    chiffre.resize(taille);
    return chiffre;
  }

  // Setup failures raise; only a failure of the decryption itself answers false.
  bool DechiffrerAvecClePrivee(const void* AAdresse, size_t ATaille,
                               TypeRemplissageRsa ARemplissage, TBytes& AClair) override {
    VerifierClePrivee();
    AClair.clear();
    TPtrContexteCle contexte(EVP_PKEY_CTX_new(FContexte.ClePrivee(), nullptr));
    if (!contexte) RaiserEchecOpenSsl(kAppelChiffrement, u"EVP_PKEY_CTX_new");
    VerifierOpenSsl(EVP_PKEY_decrypt_init(contexte.get()), kAppelChiffrement,
                    u"EVP_PKEY_decrypt_init");
    ChoisirRemplissage(contexte.get(), ARemplissage, kAppelChiffrement);
    const auto* donnees = static_cast<const unsigned char*>(AAdresse);
    // On input this is the room available in AClair, on output the plaintext's length. RSA
    // plaintext is shorter than its ciphertext, so ATaille bytes are enough.
    size_t taille = ATaille;
    // At least one byte, because an empty vector may have a null data() and EVP_PKEY_decrypt
    // treats a null output as a size query, which would succeed without deciphering anything.
    AClair.resize(std::max<size_t>(ATaille, 1));
    if (EVP_PKEY_decrypt(contexte.get(), AClair.data(), &taille, donnees, ATaille) <= 0) {
      OublierErreursOpenSsl();
      // Wiped before clear(), which only resets the size and would leave any partial plaintext in
      // memory.
      Effacer(AClair);
      AClair.clear();
      return false;
    }
    AClair.resize(taille);
    return true;
  }

  // The serial is compared first, and AEmetteur is encoded only when it matches. AEmetteur is read
  // in object-identifier form.
  bool CorrespondA(StringView AEmetteur, const TBytes& ANumeroSerie) override {
    X509* certificat = Certificat();
    return NumeroSerieCorrespond(certificat, ANumeroSerie) &&
           EmetteurCorrespond(certificat, EncoderNomX500(AEmetteur, CERT_OID_NAME_STR));
  }

  IPtr<ICertificat> Dupliquer() override {
    // Without this check, a detached object would produce a duplicate with an empty handle instead
    // of raising.
    Certificat();
    // The duplicate shares the X509 and the key by reference count but starts with empty caches.
    // Detaching one object's handle leaves the other's intact.
    return CertificatDepuisContexte(FContexte);
  }

  bool EstValideA(int64_t AUTCMs) override {
    // The end is excluded: for a certificate ending at 12:00:00.000, 11:59:59.999 is accepted and
    // 12:00:00.000 is not.
    return GetDebutValidite() <= AUTCMs && AUTCMs < GetFinValidite();
  }

  void VerifierValidite() override {
    if (!EstValideA(MaintenantUTCMs()))
      throw Exception(u"Le certificat ne peut pas être utilisé hors de sa période de validité.");
  }

  // Methods that use FContexte.ClePrivee() directly call this first and rely on it for a non-null
  // key. On a detached object the exception comes from Certificat() instead, without this message.
  void VerifierClePrivee() override {
    if (!AClePrivee())
      // The platform adds its read-only domain controller warning, which is always empty here.
      throw EExceptionChiffrement(u"Impossible d'accéder à la clé privée du certificat.");
  }

 private:
  // The platform would dereference the missing context of a detached or removed certificate.
  X509* Certificat() {
    if (!FContexte) throw EExceptionChiffrement();
    return FContexte.Certificat();
  }

  // The pointer is borrowed from the X509: callers must not free it, and it is valid only while
  // the certificate is held.
  EVP_PKEY* ClePublique() {
    EVP_PKEY* cle = X509_get0_pubkey(Certificat());
    if (!cle) RaiserClePubliqueInaccessible();
    return cle;
  }

  TContexteCertificat FContexte;
  // In these caches, an unset optional means not read yet, while an empty value means read and
  // found absent. They are not reset, as FContexte is never replaced by another certificate, only
  // emptied.
  std::optional<std::vector<String>> FNomsDns;
  std::optional<TBytes> FIdentifiantCleSujet;
  std::optional<TBytes> FIdentifiantCleAutorite;
  std::optional<String> FUrlEmetteur;
};

// Password callback for OpenSSL's PEM reader. It returns the length and writes no terminator, so a
// password of exactly ATaille bytes still fits. A longer one gives -1, which fails the read
// instead of trying a truncated password.
int MotDePassePem(char* ATampon, int ATaille, int, void* AMotDePasse) {
  const std::string& motDePasse = *static_cast<const std::string*>(AMotDePasse);
  if (motDePasse.size() > static_cast<size_t>(ATaille)) return -1;
  std::copy(motDePasse.begin(), motDePasse.end(), ATampon);
  return static_cast<int>(motDePasse.size());
}

TContexteCertificat LirePkcs12(const TBytes& AOctets, const std::string& AMotDePasse) {
  const unsigned char* p = AOctets.data();
  std::unique_ptr<PKCS12, TLiberationOpenSsl<PKCS12_free>> paquet(
      d2i_PKCS12(nullptr, &p, static_cast<long>(AOctets.size())));
  // An empty handle tells ChargerCertificatAvecCle that the bytes are not PKCS#12 and that PEM is
  // worth trying. Once the structure has decoded, a parse failure such as a wrong password raises
  // instead.
  if (!paquet) return {};
  EVP_PKEY* cle = nullptr;
  X509* certificat = nullptr;
  STACK_OF(X509)* autres = nullptr;
  if (PKCS12_parse(paquet.get(), AMotDePasse.c_str(), &cle, &certificat, &autres) != 1)
    RaiserEchecOpenSsl(kAppelChargement, u"PKCS12_parse");
  // Additional certificates in the package are not kept; this owner frees them.
  TPtrPileX509 liberation(autres);
  return TContexteCertificat(certificat, cle);
}

TContexteCertificat LirePem(const TBytes& AOctets, std::string& AMotDePasse) {
  // Each read consumes its BIO, so the certificate and the key get their own, both starting at the
  // first byte. That is what allows them in either order. The BIO reads AOctets in place, without
  // a copy.
  auto lecteur = [&] {
    return TPtrBio(BIO_new_mem_buf(AOctets.data(), static_cast<int>(AOctets.size())));
  };
  TPtrBio bioCertificat = lecteur();
  // The AUX reader also keeps the auxiliary data stored with the certificate, including the alias
  // that GetNomConvivial answers.
  TPtrX509 certificat(PEM_read_bio_X509_AUX(bioCertificat.get(), nullptr, nullptr, nullptr));
  if (!certificat) RaiserEchecOpenSsl(kAppelChargement, u"PEM_read_bio_X509_AUX");
  TPtrBio bioCle = lecteur();
  TPtrClePublique cle(PEM_read_bio_PrivateKey(bioCle.get(), nullptr, MotDePassePem, &AMotDePasse));
  if (!cle) RaiserEchecOpenSsl(kAppelChargement, u"PEM_read_bio_PrivateKey");
  // Released only once both reads have succeeded; until then an exception frees whatever was read.
  return TContexteCertificat(certificat.release(), cle.release());
}

}  // namespace

TContexteCertificat::TContexteCertificat(X509* ACertificat, EVP_PKEY* AClePrivee)
    : FCertificat(ACertificat), FClePrivee(AClePrivee) {}

TContexteCertificat::TContexteCertificat(const TContexteCertificat& AAutre)
    : FCertificat(AAutre.FCertificat), FClePrivee(AAutre.FClePrivee) {
  // Each copy needs its own reference, since its destructor drops one. The up_ref functions do not
  // accept null, hence the tests.
  if (FCertificat) X509_up_ref(FCertificat);
  if (FClePrivee) EVP_PKEY_up_ref(FClePrivee);
}

TContexteCertificat::TContexteCertificat(TContexteCertificat&& AAutre) noexcept
    : FCertificat(std::exchange(AAutre.FCertificat, nullptr)),
      FClePrivee(std::exchange(AAutre.FClePrivee, nullptr)) {}

// The parameter is already a copy or a moved handle, so swapping is enough: the former pair is
// freed when AAutre goes out of scope, and self-assignment works.
TContexteCertificat& TContexteCertificat::operator=(TContexteCertificat AAutre) noexcept {
  std::swap(FCertificat, AAutre.FCertificat);
  std::swap(FClePrivee, AAutre.FClePrivee);
  return *this;
}

// Both functions drop one reference and accept null, so empty and moved-from handles need no test.
TContexteCertificat::~TContexteCertificat() {
  X509_free(FCertificat);
  EVP_PKEY_free(FClePrivee);
}

TBytes TContexteCertificat::Octets() const {
  unsigned char* der = nullptr;
  const int longueur = i2d_X509(FCertificat, &der);
  if (longueur < 0) RaiserEchecOpenSsl(kAppelDecodage, u"i2d_X509");
  TBytes octets(der, der + longueur);
  OPENSSL_free(der);
  return octets;
}

// The handle is not checked: an object made from an empty one behaves like a detached object.
IPtr<ICertificat> CertificatDepuisContexte(TContexteCertificat AContexte) {
  return CreerReference<ICertificat, TCertificat>(std::move(AContexte));
}

IPtr<ICertificat> ChargerCertificat(const TBytes& AOctetsDer) {
  const unsigned char* p = AOctetsDer.data();
  X509* certificat = d2i_X509(nullptr, &p, static_cast<long>(AOctetsDer.size()));
  if (!certificat) RaiserEchecOpenSsl(kAppelChargement, u"d2i_X509");
  return CertificatDepuisContexte(TContexteCertificat(certificat, nullptr));
}

IPtr<ICertificat> ChargerCertificatAvecCle(const TBytes& AOctets, String AMotDePasse) {
  std::string motDePasse = EnUtf8(AMotDePasse);
  // Set up before any parsing, so that it also covers the paths where a reader raises.
  TEffacementEnFin effacement(AMotDePasse, motDePasse);
  TContexteCertificat contexte = LirePkcs12(AOctets, motDePasse);
  if (!contexte) {
    // Clears what the PKCS#12 attempt left in the queue, so that a PEM failure reports its own
    // cause.
    OublierErreursOpenSsl();
    contexte = LirePem(AOctets, motDePasse);
  }
  // A PKCS#12 package may hold a certificate without its key, so null is tested first.
  // X509_check_private_key then confirms that the key belongs to this certificate.
  if (!contexte.ClePrivee() ||
      X509_check_private_key(contexte.Certificat(), contexte.ClePrivee()) != 1)
    RaiserEchecOpenSsl(kAppelChargement, u"X509_check_private_key");
  return CertificatDepuisContexte(std::move(contexte));
}

// Encodes the serial as a DER INTEGER and strips its header. For 500, the encoding 02 02 01 F4
// leaves 01 F4, returned as F4 01. A serial of 128 is encoded 02 02 00 80, the zero keeping it
// positive, and is returned as 80 00.
TBytes NumeroSerie(const X509* ACertificat) {
  unsigned char* der = nullptr;
  const int longueur = i2d_ASN1_INTEGER(X509_get0_serialNumber(ACertificat), &der);
  if (longueur < 2) RaiserEchecOpenSsl(kAppelDecodage, u"i2d_ASN1_INTEGER");
  // A length byte below 0x80 is the length itself, so the header takes two bytes. Otherwise its
  // low seven bits count the length bytes that follow: 0x81 gives a three-byte header.
  const size_t entete = der[1] < 0x80 ? 2 : 2 + (der[1] & 0x7F);
  TBytes serie(der + std::min(entete, static_cast<size_t>(longueur)), der + longueur);
  OPENSSL_free(der);
  std::reverse(serie.begin(), serie.end());
  return serie;
}

bool NumeroSerieCorrespond(const X509* ACertificat, const TBytes& ANumeroSerie) {
  const TBytes serie = NumeroSerie(ACertificat);
  // Only missing trailing zeros are forgiven: 80 is completed to 80 00 and matches that serial,
  // while a value longer than the certificate's never matches, even if the excess is zeros.
  if (ANumeroSerie.size() > serie.size()) return false;
  TBytes complete = ANumeroSerie;
  complete.resize(serie.size(), 0);
  return complete == serie;
}

// The issuer goes through text and back, so the comparison depends on EncoderNomX500's encoding
// rather than on the string types used inside the certificate. AEmetteurDer must therefore come
// from EncoderNomX500 too, not from the certificate's raw issuer bytes.
bool EmetteurCorrespond(const X509* ACertificat, const TBytes& AEmetteurDer) {
  return AEmetteurDer ==
         EncoderNomX500(NomX500EnTexte(X509_get_issuer_name(ACertificat), CERT_X500_NAME_STR),
                        CERT_OID_NAME_STR);
}
