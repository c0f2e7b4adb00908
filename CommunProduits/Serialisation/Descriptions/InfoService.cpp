#include "CommunProduits/Serialisation/Descriptions/InfoService.h"

#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

TInfoMethodeServiceInvocable* TInfoServiceInvocable::ChercherMethode(StringView ANom) {
  int resultat = 0;
  for (const auto& methode : FMethodes)
    if (!ComparerChainesSansCasse(methode->Nom(), ANom, resultat)) return methode.get();
  return nullptr;
}

bool TInfoServiceInvocable::SansParametreSortant(bool AToutes) {
  for (const auto& methode : FMethodes)
    for (int32_t i = 0; i < methode->NombreParametres(); ++i) {
      const TypeModesParametre modes = methode->GetParametre(i).Modes();
      if (modes.Contient(mpSortant) && (AToutes || !modes.Contient(mpEntrant))) return false;
    }
  return true;
}

void TInfoServiceInvocable::SetNombreMethodes(int32_t ANombre) {
  const size_t nombre = static_cast<size_t>(ANombre < 0 ? 0 : ANombre);
  if (nombre < FMethodes.size()) FMethodes.resize(nombre);
  FMethodes.reserve(nombre);
  while (FMethodes.size() < nombre)
    FMethodes.emplace_back(CreerPossede<TInfoMethodeServiceInvocable>());
}

void TInfoServiceInvocable::EcrireMethodes(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireEntier(NombreMethodes());
  for (const auto& methode : FMethodes) AFormat->SerialiserObjet(methode.get(), AFormateur);
}

void TInfoServiceInvocable::LireMethodes(IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  const int32_t nombre = AFormateur.LireEntier();
  VerifierNombreLu(AFormateur, nombre, kOctetsMinimumMethode);
  SetNombreMethodes(nombre);
  for (const auto& methode : FMethodes) AFormat->DeserialiserObjet(methode.get(), AFormateur);
}

void TInfoServiceInvocable::Serialiser(IFormatter& AFormateur,
                                       TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireGuid(FGuidService);
  AFormateur.EcrireChaine(FNomService);
  AFormateur.EcrireEntier(FAutorisationsSpeciales);
  EcrireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::Deserialiser(IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  FGuidService = AFormateur.LireGuid();
  FNomService = AFormateur.LireChaine();
  FAutorisationsSpeciales = AFormateur.LireEntier();
  LireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::SerialiserV1(IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireGuid(FGuidService);
  AFormateur.EcrireChaine(FNomService);
  EcrireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::DeserialiserV1(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  FGuidService = AFormateur.LireGuid();
  FNomService = AFormateur.LireChaine();
  FAutorisationsSpeciales = kAutorisationsSpecialesV1;
  LireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::SerialiserPourTrace(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  EcrireElementTrace(AFormateur, u"GuidService", [&] { AFormateur.EcrireGuid(FGuidService); });
  EcrireElementTrace(AFormateur, u"NomService", [&] { AFormateur.EcrireChaine(FNomService); });
  EcrireElementTrace(AFormateur, u"AutorisationsSpeciales",
                     [&] { AFormateur.EcrireEntier(FAutorisationsSpeciales); });
  EcrireElementTrace(AFormateur, u"Methodes", [&] {
    for (const auto& methode : FMethodes)
      EcrireElementTrace(AFormateur, u"Methode",
                         [&] { AFormat->SerialiserObjet(methode.get(), AFormateur); });
  });
}
