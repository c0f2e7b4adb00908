#include "CommunProduits/Securite/Crypto/Chiffreur.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"

TBytes TChiffreur::Chiffrer(const TBytes& AClair) { return Chiffrer(AClair.data(), AClair.size()); }

bool TChiffreur::EssayerDechiffrer(const TBytes& AChiffre, TBytes& AClair) {
  AClair.clear();
  return EssayerDechiffrer(AChiffre.data(), AChiffre.size(), AClair);
}

TBytes TChiffreur::Dechiffrer(const void* AAdresse, size_t ATaille) {
  if (!PeutDechiffrer()) throw Exception(u"Ce chiffreur ne permet pas le déchiffrement.");
  TBytes clair;
  if (!EssayerDechiffrer(AAdresse, ATaille, clair)) throw EExceptionChiffrement();
  return clair;
}

TBytes TChiffreur::Dechiffrer(const TBytes& AChiffre) {
  return Dechiffrer(AChiffre.data(), AChiffre.size());
}

bool TChiffreur::EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  TBytes clair;
  return EssayerDechiffrer(AChiffre, clair) && clair == AClair;
}

void TChiffreur::VerifierChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  if (!EstChiffrementDe(AClair, AChiffre)) throw EExceptionChiffrement();
}
