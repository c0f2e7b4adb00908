#pragma once

#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

// An AES-RUZ cipher that travels: peers (the main server) send it serialised, its key and initial
// vector obfuscated. Obfuscation is no protection against whoever holds the program, so it must
// only travel inside ciphered messages, and its trace form writes neither block.
//
// Serialised form, after the inherited part:
//   EcrireOctets  the obfuscated key (seed, then the padded and masked key)
//   EcrireOctets  the obfuscated initial vector, in the same form
//
// Made empty by its factory, it ciphers nothing until read: every operation of an empty one
// raises EExceptionChiffrement "Échec de l'opération de chiffrement".
class TChiffreurAESSerialisable : public TImplemente<TObjetSerialisable, IChiffreur, IFSPourTrace> {
 public:
  KZ_OBJET_SERIALISABLE(TChiffreurAESSerialisable, TObjetSerialisable)

  explicit TChiffreurAESSerialisable(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  // Reading raises "Erreur de déssoffuscation." for a damaged block, and EExceptionChiffrement
  // for a key or vector of a length AES does not take; the object is then left as it was.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TBytes Chiffrer(const void* AAdresse, size_t ATaille) override;
  TBytes Chiffrer(const TBytes& AClair) override;
  void ChiffrerALaSuite(std::span<const std::span<const uint8_t>> AMorceaux,
                        TBytes& ASortie) override;
  bool PeutDechiffrer() override;
  bool EssayerDechiffrer(const void* AAdresse, size_t ATaille, TBytes& AClair) override;
  bool EssayerDechiffrer(const TBytes& AChiffre, TBytes& AClair) override;
  bool EssayerDechiffrerDans(std::span<const uint8_t> AChiffre, TTamponOctets& AClair) override;
  bool EssayerDechiffrerSurPlace(std::span<uint8_t> AChiffre, std::span<uint8_t>& AClair) override;
  bool ChiffrerSurPlace(std::span<uint8_t> AZone, size_t ATailleClair,
                        size_t& ATailleChiffre) override;
  TBytes Dechiffrer(const void* AAdresse, size_t ATaille) override;
  TBytes Dechiffrer(const TBytes& AChiffre) override;
  bool EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override;
  void VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override;

  // Keys of 16, 24 or 32 bytes, a vector of 16 bytes; EExceptionChiffrement otherwise.
  void Affecter(const TBytes& ACle, const TBytes& AVecteurInitial);

 protected:
  ~TChiffreurAESSerialisable() override = default;

 private:
  IChiffreur& Interne();

  TBytes FCleOffusquee;
  TBytes FVecteurOffusque;
  IPtr<IChiffreur> FInterne;
};

// A cipher to send, from its clear key and vector (the stand-in main server, tests).
IPtr<IChiffreur> CreerChiffreurAESSerialisable(const TBytes& ACle, const TBytes& AVecteurInitial);

// Registers the class's meta-information, so that a reader finds it by name.
void EnregistrerMetaInfoChiffreurAESSerialisable();
