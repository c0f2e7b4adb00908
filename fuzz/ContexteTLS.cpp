// Gives arbitrary bytes to a TLS context as if from its peer: the first byte chooses the client or
// the server side (bit 0) and the state, handshake or established (bit 1). Bad bytes must end in
// the TLS error and state 5, never in a crash, a hang or an endless loop.

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"
#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"
#include "CommunProduits/Securite/Crypto/VerificationCertificatServeur.h"
#include "fuzz/RacineFuzz.h"
#include "tests/Support/CertificatAutoSigne.h"

namespace {

IPtr<ICertificat>& Certificat() {
  static IPtr<ICertificat> certificat;
  return certificat;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  Certificat() = CertificatDepuisContexte(CertificatAutoSigneLocalhost(EVP_EC_gen("P-256")));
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
