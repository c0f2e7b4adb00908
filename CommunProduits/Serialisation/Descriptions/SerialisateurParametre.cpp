#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"

#include <cassert>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"

const TOperationsValeur& TSerialisateurParametre::Operations() const {
  assert(FOperations && "a serialiser read from a peer only describes");
  return *FOperations;
}

TConteneurParametre* TSerialisateurParametre::CreerConteneur(StringView ANom) {
  return new TConteneurParametreValeur(ANom, Operations());
}

void TSerialisateurParametre::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  // C++ values own what they hold: releasing the value is the container's destruction.
  (void)ALiberer;
  delete AConteneur;
}

void TSerialisateurParametre::Copier(const void* ASource, void* ADestination, bool ALiberer) {
  (void)ALiberer;
  assert(Operations().Copier && "values of this type only move");
  if (ASource != ADestination) Operations().Copier(ASource, ADestination);
}

void TSerialisateurParametre::Finaliser(void* AAdresse, bool ALiberer) {
  (void)ALiberer;
  Operations().Reinitialiser(AAdresse);
}

void TSerialisateurParametre::Deplacer(TConteneurParametre& AConteneur, void* ADestination) {
  if (AConteneur.AdresseValeur() != ADestination)
    Operations().Deplacer(AConteneur.AdresseValeur(), ADestination);
}

bool TSerialisateurParametre::EstCompatible(ISerialisateurParametre* AAutre) {
  return AAutre->Taille() == Taille() && AAutre->Alignement() == Alignement();
}

String TSerialisateurParametre::Difference(ISerialisateurParametre& AAutre) {
  const TClasse& autre = AAutre.ClasseSerialisateur();
  if (&autre != &ClasseType())
    return String(u"classe ") + autre.Nom + u" au lieu de " + ClassName();
  return String();
}

void TSerialisateurParametre::SerialiserPourTrace(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  EcrireElementTrace(AFormateur, u"Classe", [&] { AFormateur.EcrireChaine(ClassName()); });
}

void VerifierNombreLu(IFormatter& AFormateur, int64_t ANombre, uint64_t AOctetsMinimum) {
  if (ANombre < 0) ErreurLectureFlux();
  const uint64_t parValeur = AOctetsMinimum < 1 ? 1 : AOctetsMinimum;
  if (static_cast<uint64_t>(ANombre) > AFormateur.GetFlux().OctetsRestants() / parValeur)
    ErreurLectureFlux();
}

int32_t ArrondirTailleValeur(int32_t ATaille) {
  if (ATaille < 1) return 0;
  return static_cast<int32_t>(ArrondirTailleEnsemble(static_cast<uint32_t>(ATaille)));
}

int32_t ArrondirAuMultiple(int32_t AValeur, int32_t AMultiple) {
  if (AMultiple < 2) return AValeur;
  const uint32_t multiple = static_cast<uint32_t>(AMultiple);
  const uint32_t valeur = static_cast<uint32_t>(AValeur) + multiple - 1;
  return static_cast<int32_t>(valeur - valeur % multiple);
}
