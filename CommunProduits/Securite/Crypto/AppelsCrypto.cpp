#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <atomic>
#include <iterator>
#include <mutex>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"

KZ_CHAINE_RESSOURCE(AppelsCrypto, PseudoHandleNonGere,
                    u"Le pseudo-handle cryptographique %x n'est pas géré sur ce système");

namespace {

enum TypeGenreAlgorithme { gaHachage, gaChiffrement };

struct TypeAlgorithmeOpenSsl {
  TypeAlgorithmeCrypto Numero;
  TypeGenreAlgorithme Genre;
  size_t LongueurCle;  // 0 for digests
  const char* Nom;
};

// AES-RUZ is AES-CBC with PKCS#7 padding; 3DES-RUZ is DES-EDE3-CBC.
constexpr TypeAlgorithmeOpenSsl kAlgorithmes[] = {
    {ALGO_MD5, gaHachage, 0, "MD5"},
    {ALGO_SHA1, gaHachage, 0, "SHA1"},
    {ALGO_SHA256, gaHachage, 0, "SHA256"},
    {ALGO_SHA384, gaHachage, 0, "SHA384"},
    {ALGO_AES_RUZ, gaChiffrement, 16, "AES-128-CBC"},
    {ALGO_AES_RUZ, gaChiffrement, 24, "AES-192-CBC"},
    {ALGO_AES_RUZ, gaChiffrement, 32, "AES-256-CBC"},
    {ALGO_3DES_RUZ, gaChiffrement, 24, "DES-EDE3-CBC"},
    {ALGO_CHACHA20_POLY1305, gaChiffrement, 32, "ChaCha20-Poly1305"},
};
constexpr size_t kNombreAlgorithmes = std::size(kAlgorithmes);

// Fetched objects, by row of kAlgorithmes. Read without lock once set; set and freed under the
// mutex.
std::atomic<void*> Charges[kNombreAlgorithmes];
std::mutex VerrouCharges;

[[noreturn]] void RaiserPseudoHandleNonGere(TypeAlgorithmeCrypto AAlgorithme) {
  throw Exception(Format(ChargerChaine(AppelsCrypto_RS_PseudoHandleNonGere), {AAlgorithme}));
}

bool EstNumeroConnu(TypeAlgorithmeCrypto AAlgorithme) {
  for (const TypeAlgorithmeOpenSsl& a : kAlgorithmes)
    if (a.Numero == AAlgorithme) return true;
  return false;
}

void* Charger(size_t AIndex) {
  if (void* charge = Charges[AIndex].load(std::memory_order_acquire)) return charge;
  std::lock_guard verrou(VerrouCharges);
  if (void* charge = Charges[AIndex].load(std::memory_order_relaxed)) return charge;
  const TypeAlgorithmeOpenSsl& algorithme = kAlgorithmes[AIndex];
  void* charge;
  if (algorithme.Genre == gaHachage) {
    charge = EVP_MD_fetch(nullptr, algorithme.Nom, nullptr);
    if (!charge) RaiserEchecOpenSsl(kAppelOuvertureAlgorithme, u"EVP_MD_fetch");
  } else {
    charge = EVP_CIPHER_fetch(nullptr, algorithme.Nom, nullptr);
    if (!charge) RaiserEchecOpenSsl(kAppelOuvertureAlgorithme, u"EVP_CIPHER_fetch");
  }
  Charges[AIndex].store(charge, std::memory_order_release);
  return charge;
}

}  // namespace

void RaiserEchecOpenSsl(const TypeAppelCrypto& AAppel, StringView AFonction) {
  const unsigned long code = ERR_get_error();
  char texte[256];
  ERR_error_string_n(code, texte, sizeof texte);
  ERR_clear_error();
  const String message =
      Format(AAppel.Pattern, {static_cast<uint32_t>(code), DepuisUtf8(texte), AFonction});
  if (AAppel.ExceptionChiffrement) throw EExceptionChiffrement(message);
  throw Exception(message);
}

void OublierErreursOpenSsl() { ERR_clear_error(); }

const EVP_MD* AlgorithmeHachage(TypeAlgorithmeCrypto AAlgorithme) {
  for (size_t i = 0; i < kNombreAlgorithmes; ++i)
    if (kAlgorithmes[i].Numero == AAlgorithme && kAlgorithmes[i].Genre == gaHachage)
      return static_cast<const EVP_MD*>(Charger(i));
  RaiserPseudoHandleNonGere(AAlgorithme);
}

const EVP_CIPHER* AlgorithmeChiffrement(TypeAlgorithmeCrypto AAlgorithme, size_t ALongueurCle) {
  if (!EstNumeroConnu(AAlgorithme)) RaiserPseudoHandleNonGere(AAlgorithme);
  for (size_t i = 0; i < kNombreAlgorithmes; ++i)
    if (kAlgorithmes[i].Numero == AAlgorithme && kAlgorithmes[i].Genre == gaChiffrement &&
        kAlgorithmes[i].LongueurCle == ALongueurCle)
      return static_cast<const EVP_CIPHER*>(Charger(i));
  return nullptr;
}

void TSingletonAlgorithmesCrypto::Finaliser() {
  std::lock_guard verrou(VerrouCharges);
  for (size_t i = 0; i < kNombreAlgorithmes; ++i) {
    void* charge = Charges[i].exchange(nullptr);
    if (!charge) continue;
    if (kAlgorithmes[i].Genre == gaHachage)
      EVP_MD_free(static_cast<EVP_MD*>(charge));
    else
      EVP_CIPHER_free(static_cast<EVP_CIPHER*>(charge));
  }
}
