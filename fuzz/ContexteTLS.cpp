// Gives arbitrary bytes to a TLS context as if from its peer: the first byte chooses the client or
// the server side (bit 0) and the state, handshake or established (bit 1). Bad bytes must end in
// the TLS error and state 5, never in a crash, a hang or an endless loop.

#include <openssl/evp.h>
#include <openssl/x509v3.h>

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"
#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"
#include "CommunProduits/Securite/Crypto/VerificationCertificatServeur.h"
#include "fuzz/RacineFuzz.h"

namespace {

IPtr<ICertificat>& Certificat() {
  static IPtr<ICertificat> certificat;
  return certificat;
}

// A self-signed EC certificate for "localhost", trusted by the machine.
IPtr<ICertificat> CreerCertificat() {
  EVP_PKEY* cle = EVP_EC_gen("P-256");
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -86400);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400L * 3650);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(x), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(x, X509_get_subject_name(x));
  X509_set_pubkey(x, cle);
  X509V3_CTX contexte;
  X509V3_set_ctx(&contexte, x, x, nullptr, nullptr, 0);
  for (auto [nid, valeur] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                             std::pair{NID_ext_key_usage, "serverAuth"}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &contexte, nid, valeur);
    X509_add_ext(x, extension, -1);
    X509_EXTENSION_free(extension);
  }
  X509_sign(x, cle, EVP_sha256());
  return CertificatDepuisContexte(TContexteCertificat(x, cle));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  Certificat() = CreerCertificat();
  OuvrirMagasinSysteme(u"ROOT", true)->Ajouter(*Certificat(), u"");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const bool client = AOctets[0] & 1;
  const bool etabli = AOctets[0] & 2;
  const IPtr<IContexteSecuriteTLS> contexteClient =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(u"localhost", false, nullptr, 0x801C));
  const IPtr<IContexteSecuriteTLS> contexteServeur =
      CreerContexteSecuriteTLS(CreerIdentificationTLSServeur(Certificat(), false, 0x1001C));
  contexteClient->Demarrer();
  contexteServeur->Demarrer();
  if (etabli) EchangerDonneesTLS(*contexteClient, *contexteServeur);
  IContexteSecuriteTLS& cible = client ? *contexteClient : *contexteServeur;
  try {
    cible.RecevoirDonnees(std::span<const uint8_t>(AOctets + 1, ATaille - 1));
    cible.ExtraireDonneesRecues();
    cible.ExtraireDonneesAEmettre();
  } catch (const Exception&) {
    if (cible.GetEtat() != kEtatTLSEchec) __builtin_trap();
  }
  return 0;
}
