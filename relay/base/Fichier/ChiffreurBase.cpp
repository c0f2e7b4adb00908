/*
 * Picks the cipher for stored values from the held secret, by kind (0 reading, 1 writing) and
 * position. Each choice ends in GetChiffreur, which gives null until SetGestionSecret has supplied
 * a secret. Requests for reading fall back to the writing cipher; requests for writing have no
 * fallback. The choosing methods hand a null on to their caller, while Dechiffrer and Chiffrer
 * turn it into an exception.
 */
#include "relay/base/Fichier/ChiffreurBase.h"

#include "CommunProduits/Base/Exception.h"

IPtr<IChiffreur> ChiffreurLectureOuEcriture(IChiffreurBase& ABase, int32_t APosition) {
  IPtr<IChiffreur> chiffreur = ABase.GetChiffreur(0, APosition);
  return chiffreur ? chiffreur : ABase.GetChiffreur(1, APosition);
}

IPtr<IChiffreur> TChiffreurBase::Choisir(bool ALecture, int32_t APosition) {
  return ALecture ? ChiffreurLectureOuEcriture(*this, APosition) : GetChiffreur(1, APosition);
}

IPtr<IChiffreur> TChiffreurBase::ChiffreurNormal(bool ALecture) { return Choisir(ALecture, 0); }

IPtr<IChiffreur> TChiffreurBase::ChiffreurSensible(bool ALecture) { return Choisir(ALecture, 1); }

IPtr<IChiffreur> TChiffreurBase::GetChiffreur(uint8_t AGenre, int32_t APosition) {
  if (!FGestionSecret) return nullptr;
  if (AGenre == 0) return FGestionSecret->GetChiffreurLecture(APosition);
  if (AGenre == 1) return FGestionSecret->GetChiffreurEcriture(APosition);
  return nullptr;
}

void TChiffreurBase::OublierChiffreursLecture() {
  if (FGestionSecret) FGestionSecret->OublierChiffreursLecture();
}

void TChiffreurBase::Dechiffrer(TBytes& ACible, const TBytes& AOctets, uint8_t AMode,
                                int32_t APosition) {
  // Stays null for a mode other than 0 or 1, which then raises the same error as a missing cipher.
  IPtr<IChiffreur> chiffreur;
  if (AMode == 0)
    chiffreur = ChiffreurLectureOuEcriture(*this, APosition);
  else if (AMode == 1)
    chiffreur = GetChiffreur(1, APosition);
  if (!chiffreur) throw Exception(kMessageChiffreurNonAssigne);
  ACible = chiffreur->Dechiffrer(AOctets);
}

void TChiffreurBase::Chiffrer(TBytes& ACible, const TBytes& AOctets, int32_t APosition) {
  IPtr<IChiffreur> chiffreur = GetChiffreur(1, APosition);
  if (!chiffreur) throw Exception(kMessageChiffreurNonAssigne);
  ACible = chiffreur->Chiffrer(AOctets);
}
