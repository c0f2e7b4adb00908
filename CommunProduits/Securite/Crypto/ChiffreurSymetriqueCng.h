#pragma once

#include <openssl/types.h>

#include <optional>

#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"
#include "CommunProduits/Securite/Crypto/Chiffreur.h"

// The symmetric cipher on OpenSSL (the name is kept from the platform it replaces). Two contexts,
// one per direction, each keyed once; before every message only the initial vector (or nonce) of
// the one used is set again, so messages are independent of each other.
//
// Modes:
//   - with blocks (ABlocTaille = the cipher's block size): CBC with PKCS#7 padding, the initial
//     vector all zero when none is given;
//   - without blocks (0): CBC unpadded, or ChaCha20-Poly1305;
//   - authenticated (ChaCha20-Poly1305, nonce 12 and tag 16): nonce, ciphertext, tag. The nonce is
//     MaintenantUTCMs as 8 little-endian bytes then random bytes.
// Thread: one at a time (the contexts are state).
class TChiffreurSymetriqueCng : public TChiffreur {
 public:
  KZ_CLASSE(TChiffreurSymetriqueCng, TChiffreur)

  // An unsupported algorithm, key length, block, nonce or tag size, or an initial vector whose
  // length is not the block size, raise EExceptionChiffrement "Échec de l'opération de
  // chiffrement"; a number outside the algorithm table raises the pseudo-handle message.
  TChiffreurSymetriqueCng(TypeAlgorithmeCrypto AAlgorithme, const TBytes& ACle,
                          const std::optional<TBytes>& AVecteurInitial, int ATailleBloc,
                          int ATailleNonce, int ATailleTag);

  using TChiffreur::Chiffrer;
  using TChiffreur::EssayerDechiffrer;
  TBytes Chiffrer(const void* AAdresse, size_t ATaille) override;
  void ChiffrerALaSuite(std::span<const std::span<const uint8_t>> AMorceaux,
                        TBytes& ASortie) override;
  bool PeutDechiffrer() override { return true; }
  bool EssayerDechiffrer(const void* AAdresse, size_t ATaille, TBytes& AClair) override;
  // Without zeroing AClair's room first.
  bool EssayerDechiffrerDans(std::span<const uint8_t> AChiffre, TTamponOctets& AClair) override;
  bool EssayerDechiffrerSurPlace(std::span<uint8_t> AChiffre, std::span<uint8_t>& AClair) override;
  bool ChiffrerSurPlace(std::span<uint8_t> AZone, size_t ATailleClair,
                        size_t& ATailleChiffre) override;

 protected:
  ~TChiffreurSymetriqueCng() override;

 private:
  bool EstAuthentifie() const { return FTailleNonce != 0 || FTailleTag != 0; }
  template <class TTampon>
  bool DechiffrerVers(std::span<const uint8_t> AChiffre, TTampon& AClair);
  // AChiffre holds at least the nonce and the tag.
  bool DechiffrerEn(std::span<const uint8_t> AChiffre, uint8_t* ASortie, size_t& AProduit);

  EVP_CIPHER_CTX* FContexteChiffrement = nullptr;
  EVP_CIPHER_CTX* FContexteDechiffrement = nullptr;
  size_t FTailleBloc;
  size_t FTailleNonce;
  size_t FTailleTag;
  TBytes FVecteurInitial;  // the cipher's vector length; empty for ChaCha20-Poly1305
};
