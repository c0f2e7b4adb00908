#pragma once

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"

// Base of the ciphers: the byte-array forms and the checked forms on top of the three operations
// a cipher implements (Chiffrer by address, PeutDechiffrer, EssayerDechiffrer by address).
class TChiffreur : public TImplemente<TObjetInterfacable, IChiffreur> {
 public:
  KZ_CLASSE(TChiffreur, TObjetInterfacable)

  TChiffreur() : TImplemente(true) {}

  using IChiffreur::Chiffrer;
  using IChiffreur::EssayerDechiffrer;
  TBytes Chiffrer(const TBytes& AClair) override;
  bool EssayerDechiffrer(const TBytes& AChiffre, TBytes& AClair) override;
  // Through EssayerDechiffrer and a copy; ciphers that can override it.
  bool EssayerDechiffrerDans(std::span<const uint8_t> AChiffre, TTamponOctets& AClair) override;
  // Through a copy as well.
  bool EssayerDechiffrerSurPlace(std::span<uint8_t> AChiffre, std::span<uint8_t>& AClair) override;
  bool ChiffrerSurPlace(std::span<uint8_t> AZone, size_t ATailleClair,
                        size_t& ATailleChiffre) override;
  TBytes Dechiffrer(const void* AAdresse, size_t ATaille) override;
  TBytes Dechiffrer(const TBytes& AChiffre) override;
  bool EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override;
  void VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) override;
};
