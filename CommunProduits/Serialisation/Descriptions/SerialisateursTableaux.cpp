#include "CommunProduits/Serialisation/Descriptions/SerialisateursTableaux.h"

#include <cassert>
#include <limits>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursValeurs.h"

TSerialisateurParametreTableau::TSerialisateurParametreTableau(TCreationVirtuelle ACreation)
    : TImplemente(ACreation) {
  FSousParametres.CreerInfoParametres(2);
  SousParametreElements().SetNom(u"Elements");
  SousParametreElements().SetPlusieursParametres(true);
  SousParametreIndices().SetNom(u"Elements.@Indice");
  SousParametreIndices().SetPlusieursParametres(true);
  SousParametreIndices().SetSerialisateur(
      CreerReference<TSerialisateurParametreRaw>(4, -1, KOperationsValeur<int32_t>));
}

TConteneurParametre* TSerialisateurParametreTableau::CreerConteneur(StringView ANom) {
  TConteneurParametre* conteneur = CreerConteneurValeur(ANom);
  conteneur->SetNombreSousConteneurs(2);
  try {
    conteneur->SetSousConteneurs(0, SousParametreElements().CreerConteneur());
    conteneur->SetSousConteneurs(1, SousParametreIndices().CreerConteneur());
  } catch (...) {
    LibererConteneur(conteneur, true);
    throw;
  }
  return conteneur;
}

void TSerialisateurParametreTableau::LibererConteneur(TConteneurParametre* AConteneur,
                                                      bool ALiberer) {
  if (TConteneurParametre* elements = AConteneur->GetSousConteneurs(0))
    SousParametreElements().LibererConteneur(elements, false);
  if (TConteneurParametre* indice = AConteneur->GetSousConteneurs(1))
    SousParametreIndices().LibererConteneur(indice, false);
  TSerialisateurParametre::LibererConteneur(AConteneur, ALiberer);
}

bool TSerialisateurParametreTableau::ParBloc(const TConteneurParametre& AConteneur,
                                             const TSerialisateurParametre*& ARaw) {
  ISerialisateurParametre* elements = SousParametreElements().Serialisateur();
  const TClasse& classe = elements->ClasseSerialisateur();
  if (&classe != &TSerialisateurParametreRaw::Classe() &&
      &classe != &TSerialisateurParametreFlottant::Classe())
    return false;
  const auto* raw = static_cast<const TSerialisateurParametreRaw*>(elements);
  if (static_cast<size_t>(raw->TailleUtile()) != FPas ||
      AConteneur.GetSousConteneurs(0)->EstCouple() || AConteneur.GetSousConteneurs(1)->EstCouple())
    return false;
  ARaw = raw;
  return true;
}

void TSerialisateurParametreTableau::EcrireElements(TConteneurParametre& AConteneur, void* APremier,
                                                    size_t ANombre, IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat,
                                                    bool AEnPlace) {
  const int32_t taille = SousParametreElements().Taille();
  AFormateur.ReserverCapacite(static_cast<uint64_t>(taille < 0 ? 0 : taille) * ANombre);
  const TSerialisateurParametre* raw = nullptr;
  if (ParBloc(AConteneur, raw)) return AFormateur.EcrireTampon(APremier, ANombre * FPas);
  TConteneurParametre& elements = *AConteneur.GetSousConteneurs(0);
  auto* indice = static_cast<int32_t*>(AConteneur.GetSousConteneurs(1)->AdresseValeur());
  for (size_t i = 0; i < ANombre; ++i) {
    *indice = static_cast<int32_t>(i);
    TReferenceTemporaire reference(elements, static_cast<std::byte*>(APremier) + i * FPas);
    SousParametreElements().Serialiser(elements, AFormateur, AFormat, AEnPlace);
  }
}

void TSerialisateurParametreTableau::LireElements(TConteneurParametre& AConteneur, void* APremier,
                                                  size_t ANombre, IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat,
                                                  bool AEnPlace) {
  const TSerialisateurParametre* raw = nullptr;
  if (ParBloc(AConteneur, raw)) {
    AFormateur.LireTampon(APremier, ANombre * FPas);
    if (static_cast<const TSerialisateurParametreRaw*>(raw)->Booleens())
      TSerialisateurParametreRaw::NormaliserBooleens(APremier, ANombre * FPas);
    return;
  }
  TConteneurParametre& elements = *AConteneur.GetSousConteneurs(0);
  auto* indice = static_cast<int32_t*>(AConteneur.GetSousConteneurs(1)->AdresseValeur());
  for (size_t i = 0; i < ANombre; ++i) {
    *indice = static_cast<int32_t>(i);
    TReferenceTemporaire reference(elements, static_cast<std::byte*>(APremier) + i * FPas);
    SousParametreElements().Deserialiser(elements, AFormateur, AFormat, AEnPlace);
  }
}

void TSerialisateurParametreTableau::VerifierNombre(IFormatter& AFormateur, int64_t ANombre,
                                                    bool AEnPlace) {
  if (ANombre < 0) ErreurLectureFlux();
  const int32_t taille = SousParametreElements().Taille();
  if (taille > 0 && static_cast<uint64_t>(ANombre) >
                        4 * AFormateur.GetFlux().Taille() / static_cast<uint64_t>(taille))
    ErreurLectureFlux();
  VerifierNombreLu(AFormateur, ANombre,
                   SousParametreElements().Serialisateur()->TailleMinimaleForme(AEnPlace));
  AFormateur.ImputerAllocation(static_cast<uint64_t>(ANombre) * FPas);
}

String TSerialisateurParametreTableau::Difference(ISerialisateurParametre& AAutre) {
  String difference = TSerialisateurParametre::Difference(AAutre);
  if (!difference.empty()) return difference;
  return DifferenceSousParametres(
      FSousParametres, static_cast<TSerialisateurParametreTableau&>(AAutre).FSousParametres);
}

void TSerialisateurParametreTableau::Serialiser(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormat->SerialiserObjet(&SousParametreElements(), AFormateur);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  AFormat->DeserialiserObjet(&SousParametreElements(), AFormateur);
}

void TSerialisateurParametreTableau::SerialiserV1(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  TFSSerialisationGeneriqueV1SousParametre::Classe()->SerialiserObjet(&SousParametreElements(),
                                                                      AFormateur);
}

void TSerialisateurParametreTableau::DeserialiserV1(IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  TFSSerialisationGeneriqueV1SousParametre::Classe()->DeserialiserObjet(&SousParametreElements(),
                                                                        AFormateur);
}

void TSerialisateurParametreTableau::SerialiserPourTrace(IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTrace(AFormateur, u"SousParametreElements",
                     [&] { AFormat->SerialiserObjet(&SousParametreElements(), AFormateur); });
  EcrireElementTrace(AFormateur, u"SousParametreIndices",
                     [&] { AFormat->SerialiserObjet(&SousParametreIndices(), AFormateur); });
}

TSerialisateurParametreTableauDynamique::TSerialisateurParametreTableauDynamique(
    const TOperationsValeur& AOperations, const TOperationsTableau& ATableau, size_t APas)
    : TSerialisateurParametreTableau(TCreationVirtuelle{true}), FTableau(&ATableau) {
  SetTypeCpp(AOperations, APas);
}

void TSerialisateurParametreTableauDynamique::Serialiser(TConteneurParametre& AConteneur,
                                                         IFormatter& AFormateur,
                                                         TypeClasseFormatSerialisation AFormat,
                                                         bool AEnPlace) {
  void* tableau = AConteneur.AdresseValeur();
  const size_t nombre = FTableau->Longueur(tableau);
  if (nombre > static_cast<size_t>(std::numeric_limits<int32_t>::max())) ErreurTailleElements(2);
  AFormateur.EcrireEntier(static_cast<int32_t>(nombre));
  if (nombre > 0)
    EcrireElements(AConteneur, FTableau->Element(tableau, 0), nombre, AFormateur, AFormat,
                   AEnPlace);
}

void TSerialisateurParametreTableauDynamique::Deserialiser(TConteneurParametre& AConteneur,
                                                           IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat,
                                                           bool AEnPlace) {
  void* tableau = AConteneur.AdresseValeur();
  FTableau->Redimensionner(tableau, 0);
  const int32_t nombre = AFormateur.LireEntier();
  VerifierNombre(AFormateur, nombre, AEnPlace);
  if (nombre == 0) return;
  if (LireOctetsSurPlace(AConteneur, tableau, static_cast<size_t>(nombre), AFormateur)) return;
  FTableau->Redimensionner(tableau, static_cast<size_t>(nombre));
  LireElements(AConteneur, FTableau->Element(tableau, 0), static_cast<size_t>(nombre), AFormateur,
               AFormat, AEnPlace);
}

bool TSerialisateurParametreTableauDynamique::LireOctetsSurPlace(
    const TConteneurParametre& AConteneur, void* ATableau, size_t ANombre, IFormatter& AFormateur) {
  const TSerialisateurParametre* raw = nullptr;
  // The binary form's block is the stream's bytes as they stand; other forms encode theirs.
  if (FTableau != &TOperationsVecteur<uint8_t>::Operations ||
      !dynamic_cast<IBinaryFormatter*>(&AFormateur) || !ParBloc(AConteneur, raw) ||
      static_cast<const TSerialisateurParametreRaw*>(raw)->Booleens())
    return false;
  const uint8_t* enPlace = AFormateur.GetFlux().LireSurPlace(ANombre);
  if (!enPlace) return false;
  static_cast<TBytes*>(ATableau)->assign(enPlace, enPlace + ANombre);
  return true;
}

uint64_t TSerialisateurParametreTableauDynamique::TailleMinimaleForme(bool AEnPlace) {
  (void)AEnPlace;
  return 4;
}

TSerialisateurParametreTableauOuvert::TSerialisateurParametreTableauOuvert(
    const TOperationsValeur& AOperations, TypeFabriqueConteneur AFabrique, size_t APas)
    : TSerialisateurParametreTableau(TCreationVirtuelle{true}), FFabrique(AFabrique) {
  SetTypeCpp(AOperations, APas);
}

TConteneurParametre* TSerialisateurParametreTableauOuvert::CreerConteneurValeur(StringView ANom) {
  assert(FFabrique && "a serialiser read from a peer only describes");
  return FFabrique(ANom);
}

void TSerialisateurParametreTableauOuvert::Serialiser(TConteneurParametre& AConteneur,
                                                      IFormatter& AFormateur,
                                                      TypeClasseFormatSerialisation AFormat,
                                                      bool AEnPlace) {
  auto& conteneur = static_cast<TConteneurParametreTableauOuvert&>(AConteneur);
  const size_t nombre = conteneur.Longueur();
  if (nombre > static_cast<size_t>(std::numeric_limits<int32_t>::max())) ErreurTailleElements(2);
  AFormateur.EcrireEntier(static_cast<int32_t>(nombre) - 1);
  if (nombre > 0)
    EcrireElements(AConteneur, conteneur.Premier(), nombre, AFormateur, AFormat, AEnPlace);
}

void TSerialisateurParametreTableauOuvert::Deserialiser(TConteneurParametre& AConteneur,
                                                        IFormatter& AFormateur,
                                                        TypeClasseFormatSerialisation AFormat,
                                                        bool AEnPlace) {
  auto& conteneur = static_cast<TConteneurParametreTableauOuvert&>(AConteneur);
  const int32_t plusHautIndice = AFormateur.LireEntier();
  if (plusHautIndice < -1) ErreurLectureFlux();
  const int64_t nombre = int64_t(plusHautIndice) + 1;
  VerifierNombre(AFormateur, nombre, AEnPlace);
  conteneur.Allouer(static_cast<size_t>(nombre));
  if (nombre > 0)
    LireElements(AConteneur, conteneur.Premier(), static_cast<size_t>(nombre), AFormateur, AFormat,
                 AEnPlace);
}

void TSerialisateurParametreTableauOuvert::Deplacer(TConteneurParametre& AConteneur,
                                                    void* ADestination) {
  if (AConteneur.AdresseValeur() == ADestination) return;
  auto& conteneur = static_cast<TConteneurParametreTableauOuvert&>(AConteneur);
  if (conteneur.LongueurDe(ADestination) != conteneur.Longueur()) ErreurLectureFlux();
  conteneur.DeplacerElements(ADestination);
}

uint64_t TSerialisateurParametreTableauOuvert::TailleMinimaleForme(bool AEnPlace) {
  (void)AEnPlace;
  return 4;
}

TSerialisateurParametreTableauTailleFixe::TSerialisateurParametreTableauTailleFixe(
    int32_t ANombreElements, const TOperationsValeur& AOperations, size_t APas)
    : TSerialisateurParametreTableau(TCreationVirtuelle{true}), FNombreElements(ANombreElements) {
  SetTypeCpp(AOperations, APas);
}

int32_t TSerialisateurParametreTableauTailleFixe::Taille() {
  return static_cast<int32_t>(static_cast<uint32_t>(FNombreElements) *
                              static_cast<uint32_t>(SousParametreElements().Taille()));
}

int32_t TSerialisateurParametreTableauTailleFixe::Alignement() {
  return SousParametreElements().Alignement();
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(TConteneurParametre& AConteneur,
                                                          IFormatter& AFormateur,
                                                          TypeClasseFormatSerialisation AFormat,
                                                          bool AEnPlace) {
  EcrireElements(AConteneur, AConteneur.AdresseValeur(), static_cast<size_t>(FNombreElements),
                 AFormateur, AFormat, AEnPlace);
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(TConteneurParametre& AConteneur,
                                                            IFormatter& AFormateur,
                                                            TypeClasseFormatSerialisation AFormat,
                                                            bool AEnPlace) {
  LireElements(AConteneur, AConteneur.AdresseValeur(), static_cast<size_t>(FNombreElements),
               AFormateur, AFormat, AEnPlace);
}

uint64_t TSerialisateurParametreTableauTailleFixe::TailleMinimaleForme(bool AEnPlace) {
  ISerialisateurParametre* elements = SousParametreElements().Serialisateur();
  const uint64_t element = elements ? elements->TailleMinimaleForme(AEnPlace) : 1;
  const uint64_t nombre = FNombreElements < 1 ? 1 : static_cast<uint64_t>(FNombreElements);
  if (element > std::numeric_limits<uint64_t>::max() / nombre)
    return std::numeric_limits<uint64_t>::max();
  return element * nombre;
}

String TSerialisateurParametreTableauTailleFixe::Difference(ISerialisateurParametre& AAutre) {
  String difference = TSerialisateurParametreTableau::Difference(AAutre);
  if (!difference.empty()) return difference;
  const int32_t autre =
      static_cast<TSerialisateurParametreTableauTailleFixe&>(AAutre).FNombreElements;
  if (autre != FNombreElements)
    return Format(u"NombreElements %d au lieu de %d", {autre, FNombreElements});
  return String();
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter& AFormateur,
                                                          TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireEntier(FNombreElements);
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter& AFormateur,
                                                            TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::Deserialiser(AFormateur, AFormat);
  FNombreElements = AFormateur.LireEntier();
}

void TSerialisateurParametreTableauTailleFixe::SerialiserPourTrace(
    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTrace(AFormateur, u"NombreElements",
                     [&] { AFormateur.EcrireEntier(FNombreElements); });
}
