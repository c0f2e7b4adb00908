/*
 * Builds the convenience forms of a cipher on two pointer-and-size operations, Chiffrer and
 * EssayerDechiffrer. The Essayer forms report failure as false, while Dechiffrer and
 * VerifierChiffrementDe turn it into exceptions. The in-place forms work through a temporary
 * buffer and copy back only a result that fits.
 */
#include "CommunProduits/Securite/Crypto/Chiffreur.h"

#include <algorithm>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"

KZ_CHAINE_RESSOURCE(Chiffreur, DechiffrementImpossible,
                    u"Ce chiffreur ne permet pas le déchiffrement.");

TBytes TChiffreur::Chiffrer(const TBytes& AClair) { return Chiffrer(AClair.data(), AClair.size()); }

bool TChiffreur::EssayerDechiffrer(const TBytes& AChiffre, TBytes& AClair) {
  AClair.clear();
  return EssayerDechiffrer(AChiffre.data(), AChiffre.size(), AClair);
}

bool TChiffreur::EssayerDechiffrerDans(std::span<const uint8_t> AChiffre, TTamponOctets& AClair) {
  TBytes clair;
  const bool reussi = EssayerDechiffrer(AChiffre.data(), AChiffre.size(), clair);
  AClair.assign(clair.begin(), clair.end());
  return reussi;
}

bool TChiffreur::EssayerDechiffrerSurPlace(std::span<uint8_t> AChiffre,
                                           std::span<uint8_t>& AClair) {
  AClair = {};
  TBytes clair;
  // Both failures leave AChiffre untouched and AClair empty; on success AClair is a view of the
  // start of AChiffre, not a copy.
  if (!EssayerDechiffrer(AChiffre.data(), AChiffre.size(), clair) || clair.size() > AChiffre.size())
    return false;
  std::copy(clair.begin(), clair.end(), AChiffre.begin());
  AClair = AChiffre.first(clair.size());
  return true;
}

// ATailleClair must not exceed the zone, whose full size is the room for the result: 16 bytes that
// cipher to 40 need a zone of at least 40.
bool TChiffreur::ChiffrerSurPlace(std::span<uint8_t> AZone, size_t ATailleClair,
                                  size_t& ATailleChiffre) {
  const TBytes chiffre = Chiffrer(AZone.data(), ATailleClair);
  if (chiffre.size() > AZone.size()) return false;
  std::copy(chiffre.begin(), chiffre.end(), AZone.begin());
  ATailleChiffre = chiffre.size();
  return true;
}

TBytes TChiffreur::Dechiffrer(const void* AAdresse, size_t ATaille) {
  if (!PeutDechiffrer()) throw Exception(ChargerChaine(Chiffreur_RS_DechiffrementImpossible));
  TBytes clair;
  if (!EssayerDechiffrer(AAdresse, ATaille, clair)) throw EExceptionChiffrement();
  return clair;
}

TBytes TChiffreur::Dechiffrer(const TBytes& AChiffre) {
  return Dechiffrer(AChiffre.data(), AChiffre.size());
}

// Deciphers and compares, which also works when ciphering the same text twice gives different
// bytes.
bool TChiffreur::EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  TBytes clair;
  return EssayerDechiffrer(AChiffre, clair) && clair == AClair;
}

void TChiffreur::VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  if (!EstChiffrementDe(AClair, AChiffre)) throw EExceptionChiffrement();
}
