#pragma once

#include <openssl/types.h>

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

// Every cryptographic call of the program goes through OpenSSL's EVP interface, here.

// Algorithm numbers: the values callers pass and peers may store, kept as they are.
using TypeAlgorithmeCrypto = uint32_t;
inline constexpr TypeAlgorithmeCrypto ALGO_MD5 = 0x21;
inline constexpr TypeAlgorithmeCrypto ALGO_SHA1 = 0x31;
inline constexpr TypeAlgorithmeCrypto ALGO_SHA256 = 0x41;
inline constexpr TypeAlgorithmeCrypto ALGO_SHA384 = 0x51;
inline constexpr TypeAlgorithmeCrypto ALGO_3DES_RUZ = 0x141;
inline constexpr TypeAlgorithmeCrypto ALGO_AES_RUZ = 0x1A1;
inline constexpr TypeAlgorithmeCrypto ALGO_CHACHA20_POLY1305 = 0x3A1;

// One row of the message table of failed calls: each OpenSSL call takes the row of the system call
// it stands for. The message gets %0 = the OpenSSL error code (ERR_get_error), %1 = its text,
// %2 = the OpenSSL function.
struct TypeAppelCrypto {
  const char16_t* Pattern;
  bool ExceptionChiffrement;  // EExceptionChiffrement, else the base exception
};

inline constexpr char16_t kPatternEchecHachage[] =
    u"Échec de l'opération de hachage (%2:s, 0x%0:.8x) : %1:s";

// Fetching an algorithm (the provider's opening).
inline constexpr TypeAppelCrypto kAppelOuvertureAlgorithme{kPatternErreurInterne, false};
// Keying a cipher context (the symmetric key's creation).
inline constexpr TypeAppelCrypto kAppelCreationCle{kPatternErreurInterne, false};
// Cipher init, update and final while ciphering.
inline constexpr TypeAppelCrypto kAppelChiffrement{
    u"Chiffrement impossible (%2:s, 0x%0:.8x) : %1:s", true};
// Digest calls.
inline constexpr TypeAppelCrypto kAppelHachage{kPatternEchecHachage, false};
// RAND_bytes.
inline constexpr TypeAppelCrypto kAppelAleatoire{kPatternErreurInterne, false};
// Signing with a private key.
inline constexpr TypeAppelCrypto kAppelSignature{u"Signature impossible (%2:s, 0x%0:.8x) : %1:s",
                                                 true};
// Verifying a signature with a public key.
inline constexpr TypeAppelCrypto kAppelVerificationSignature{
    u"La vérification de la signature a échoué (%2:s, 0x%0:.8x) : %1:s", true};
// Decoding a certificate's extension.
inline constexpr TypeAppelCrypto kAppelDecodage{kPatternErreurInterne, false};
// Encoding an X.500 name from its text.
inline constexpr TypeAppelCrypto kAppelEncodageNom{
    u"Impossible d'obtenir le nom du certificat (%2:s, 0x%0:.8x) : %1:s", false};

// Raises the row's exception for the failed OpenSSL function AFonction, with the first error of
// the thread's OpenSSL queue, and empties the queue.
[[noreturn]] void RaiserEchecOpenSsl(const TypeAppelCrypto& AAppel, StringView AFonction);

// OpenSSL's calls give 1 (or a positive value) on success.
inline void VerifierOpenSsl(int AResultat, const TypeAppelCrypto& AAppel, StringView AFonction) {
  if (AResultat <= 0) RaiserEchecOpenSsl(AAppel, AFonction);
}

// Forgets the errors of a failure that is reported another way (a refused deciphering).
void OublierErreursOpenSsl();

// The digest of a hash algorithm number. Any other number raises the base exception "Le
// pseudo-handle cryptographique %x n'est pas géré sur ce système".
const EVP_MD* AlgorithmeHachage(TypeAlgorithmeCrypto AAlgorithme);

// The cipher of a cipher algorithm number for a key of ALongueurCle bytes (16, 24 or 32 select
// AES-128, -192 or -256), null when the number is one of the table's that is no cipher or the key
// length does not fit. A number outside the table raises as above.
const EVP_CIPHER* AlgorithmeChiffrement(TypeAlgorithmeCrypto AAlgorithme, size_t ALongueurCle);

// The algorithms are fetched once per process, on first use from any thread. Finaliser frees them
// (ModuleSecurite registers it for the late finalisation phase); contexts keep their own
// reference, and a later use fetches them again.
class TSingletonAlgorithmesCrypto : public TClasseFinalisable {
 public:
  static void Finaliser();
};
