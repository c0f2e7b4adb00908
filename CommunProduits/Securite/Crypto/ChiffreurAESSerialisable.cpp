#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"

#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

namespace {

constexpr size_t kTailleVecteur = 16;

// The inner cipher; lengths AES does not take raise before anything is built.
IPtr<IChiffreur> ChiffreurInterne(const TBytes& ACle, const TBytes& AVecteurInitial) {
  if ((ACle.size() != 16 && ACle.size() != 24 && ACle.size() != 32) ||
      AVecteurInitial.size() != kTailleVecteur)
    throw EExceptionChiffrement();
  return CreerChiffreurAES(ACle, AVecteurInitial);
}

}  // namespace

void TChiffreurAESSerialisable::Serialiser(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireOctets(FCleOffusquee);
  AFormateur.EcrireOctets(FVecteurOffusque);
}

void TChiffreurAESSerialisable::Deserialiser(IFormatter& AFormateur,
                                             TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  TBytes cleOffusquee = AFormateur.LireOctets();
  TBytes vecteurOffusque = AFormateur.LireOctets();
  TBytes cle = Desoffusquer(cleOffusquee);
  TEffacementEnFin effacement(cle);
  IPtr<IChiffreur> interne = ChiffreurInterne(cle, Desoffusquer(vecteurOffusque));
  FCleOffusquee = std::move(cleOffusquee);
  FVecteurOffusque = std::move(vecteurOffusque);
  FInterne = std::move(interne);
}

void TChiffreurAESSerialisable::SerialiserPourTrace(IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat) {
  // The blocks reverse into the key with the program's constants: never in a trace.
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
}

void TChiffreurAESSerialisable::Affecter(const TBytes& ACle, const TBytes& AVecteurInitial) {
  IPtr<IChiffreur> interne = ChiffreurInterne(ACle, AVecteurInitial);
  FCleOffusquee = Offusquer(ACle);
  FVecteurOffusque = Offusquer(AVecteurInitial);
  FInterne = std::move(interne);
}

IChiffreur& TChiffreurAESSerialisable::Interne() {
  if (!FInterne) throw EExceptionChiffrement();
  return *FInterne;
}

TBytes TChiffreurAESSerialisable::Chiffrer(const void* AAdresse, size_t ATaille) {
  return Interne().Chiffrer(AAdresse, ATaille);
}

TBytes TChiffreurAESSerialisable::Chiffrer(const TBytes& AClair) {
  return Interne().Chiffrer(AClair);
}

void TChiffreurAESSerialisable::ChiffrerALaSuite(
    std::span<const std::span<const uint8_t>> AMorceaux, TBytes& ASortie) {
  Interne().ChiffrerALaSuite(AMorceaux, ASortie);
}

bool TChiffreurAESSerialisable::PeutDechiffrer() { return Interne().PeutDechiffrer(); }

bool TChiffreurAESSerialisable::EssayerDechiffrer(const void* AAdresse, size_t ATaille,
                                                  TBytes& AClair) {
  return Interne().EssayerDechiffrer(AAdresse, ATaille, AClair);
}

bool TChiffreurAESSerialisable::EssayerDechiffrer(const TBytes& AChiffre, TBytes& AClair) {
  return Interne().EssayerDechiffrer(AChiffre, AClair);
}

bool TChiffreurAESSerialisable::EssayerDechiffrerDans(std::span<const uint8_t> AChiffre,
                                                      TTamponOctets& AClair) {
  return Interne().EssayerDechiffrerDans(AChiffre, AClair);
}

bool TChiffreurAESSerialisable::EssayerDechiffrerSurPlace(std::span<uint8_t> AChiffre,
                                                          std::span<uint8_t>& AClair) {
  return Interne().EssayerDechiffrerSurPlace(AChiffre, AClair);
}

bool TChiffreurAESSerialisable::ChiffrerSurPlace(std::span<uint8_t> AZone, size_t ATailleClair,
                                                 size_t& ATailleChiffre) {
  return Interne().ChiffrerSurPlace(AZone, ATailleClair, ATailleChiffre);
}

TBytes TChiffreurAESSerialisable::Dechiffrer(const void* AAdresse, size_t ATaille) {
  return Interne().Dechiffrer(AAdresse, ATaille);
}

TBytes TChiffreurAESSerialisable::Dechiffrer(const TBytes& AChiffre) {
  return Interne().Dechiffrer(AChiffre);
}

bool TChiffreurAESSerialisable::EstChiffrementDe(const TBytes& AClair, const TBytes& AChiffre) {
  return Interne().EstChiffrementDe(AClair, AChiffre);
}

void TChiffreurAESSerialisable::VerifierChiffrementDe(const TBytes& AClair,
                                                      const TBytes& AChiffre) {
  Interne().VerifierChiffrementDe(AClair, AChiffre);
}

IPtr<IChiffreur> CreerChiffreurAESSerialisable(const TBytes& ACle, const TBytes& AVecteurInitial) {
  auto chiffreur = CreerReference<TChiffreurAESSerialisable>(TCreationVirtuelle{true});
  chiffreur->Affecter(ACle, AVecteurInitial);
  return chiffreur;
}

void EnregistrerMetaInfoChiffreurAESSerialisable() {
  TSingletonMetaInfo::EntrerSectionCritique();
  try {
    TObjetSerialisable::DeclarerMetaInfoClasse<TChiffreurAESSerialisable>();
  } catch (...) {
    TSingletonMetaInfo::SortirSectionCritique();
    throw;
  }
  TSingletonMetaInfo::SortirSectionCritique();
}
