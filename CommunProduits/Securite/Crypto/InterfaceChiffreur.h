#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "CommunProduits/Base/TamponOctets.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// The system's one symmetric cipher (AES-RUZ with PKCS#7 padding in every use). A cipher object
// ciphers and deciphers any number of independent messages in any order, on one thread at a time.
class IChiffreur : public IInterface {
 public:
  static constexpr TGUID IID{"{AEFB2AB8-A4F1-437F-9E91-6694BBEFD430}"};
  using Parent = IInterface;

  virtual TBytes Chiffrer(const void* AAdresse, size_t ATaille) = 0;
  virtual TBytes Chiffrer(const TBytes& AClair) = 0;
  // Ciphers the pieces, one after the other, as one message, and appends it to ASortie: what
  // Chiffrer gives for their concatenation, without joining them first.
  virtual void ChiffrerALaSuite(std::span<const std::span<const uint8_t>> AMorceaux,
                                TBytes& ASortie) = 0;
  virtual bool PeutDechiffrer() = 0;
  // False, with an empty output, for data that does not decipher (wrong key, damaged padding, short
  // input): never raises for bad data.
  virtual bool EssayerDechiffrer(const void* AAdresse, size_t ATaille, TBytes& AClair) = 0;
  virtual bool EssayerDechiffrer(const TBytes& AChiffre, TBytes& AClair) = 0;
  // The same into a buffer that keeps its capacity from one message to the next (a scratch
  // buffer): AClair is resized to the clear bytes, or emptied on false. AChiffre must not lie in
  // AClair.
  virtual bool EssayerDechiffrerDans(std::span<const uint8_t> AChiffre, TTamponOctets& AClair) = 0;
  // The same where AChiffre lies: on true, AClair views the clear bytes inside it. On false its
  // bytes are lost and AClair is empty.
  virtual bool EssayerDechiffrerSurPlace(std::span<uint8_t> AChiffre,
                                         std::span<uint8_t>& AClair) = 0;
  // Ciphers the first ATailleClair bytes of AZone where they lie, the cipher text from AZone's
  // start, and gives its length: what Chiffrer gives for them. False, AZone untouched, when the
  // cipher text would not fit in AZone; a failure raises as Chiffrer does, AZone's bytes lost.
  virtual bool ChiffrerSurPlace(std::span<uint8_t> AZone, size_t ATailleClair,
                                size_t& ATailleChiffre) = 0;
  // Raise EExceptionChiffrement "Échec de l'opération de chiffrement" where EssayerDechiffrer
  // gives false.
  virtual TBytes Dechiffrer(const void* AAdresse, size_t ATaille) = 0;
  virtual TBytes Dechiffrer(const TBytes& AChiffre) = 0;
  virtual bool EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) = 0;
  virtual void VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) = 0;
};
