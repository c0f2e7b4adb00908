#include "CommunProduits/Serialisation/Descriptions/SerialisateursValeurs.h"

#include <cassert>
#include <cstring>

#include "CommunProduits/Base/Format.h"

TSerialisateurParametreRaw::TSerialisateurParametreRaw(int32_t ATailleUtile, int32_t AAlignement,
                                                       const TOperationsValeur& AOperations,
                                                       bool ABooleens)
    : TImplemente(TCreationVirtuelle{true}),
      FTailleUtile(ATailleUtile),
      FTaille(ArrondirTailleValeur(ATailleUtile)),
      FAlignement(AAlignement == -1 ? ATailleUtile : AAlignement),
      FBooleens(ABooleens) {
  assert(AOperations.Taille >= static_cast<size_t>(FTaille));
  SetOperations(AOperations);
}

void TSerialisateurParametreRaw::Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation AFormat, bool AEnPlace) {
  (void)AFormat;
  (void)AEnPlace;
  AFormateur.EcrireTampon(AConteneur.AdresseValeur(), static_cast<size_t>(FTailleUtile));
}

void TSerialisateurParametreRaw::Deserialiser(TConteneurParametre& AConteneur,
                                              IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat,
                                              bool AEnPlace) {
  (void)AFormat;
  (void)AEnPlace;
  auto* octets = static_cast<uint8_t*>(AConteneur.AdresseValeur());
  AFormateur.LireTampon(octets, static_cast<size_t>(FTailleUtile));
  std::memset(octets + FTailleUtile, 0, static_cast<size_t>(FTaille - FTailleUtile));
  if (FBooleens) NormaliserBooleens(octets, static_cast<size_t>(FTailleUtile));
}

void TSerialisateurParametreRaw::NormaliserBooleens(void* AValeur, size_t AOctets) {
  auto* octets = static_cast<uint8_t*>(AValeur);
  for (size_t i = 0; i < AOctets; ++i) octets[i] = octets[i] != 0;
}

uint64_t TSerialisateurParametreRaw::TailleMinimaleForme(bool AEnPlace) {
  (void)AEnPlace;
  return FTailleUtile < 1 ? 1 : static_cast<uint64_t>(FTailleUtile);
}

String TSerialisateurParametreRaw::Difference(ISerialisateurParametre& AAutre) {
  String difference = TSerialisateurParametre::Difference(AAutre);
  if (!difference.empty()) return difference;
  auto& autre = static_cast<TSerialisateurParametreRaw&>(AAutre);
  if (autre.FTailleUtile != FTailleUtile || autre.FAlignement != FAlignement)
    return Format(u"TailleUtile %d, Alignement %d au lieu de %d, %d",
                  {autre.FTailleUtile, autre.FAlignement, FTailleUtile, FAlignement});
  return String();
}

void TSerialisateurParametreRaw::Serialiser(IFormatter& AFormateur,
                                            TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireEntier(FTailleUtile);
  AFormateur.EcrireEntier(FAlignement);
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  FTailleUtile = AFormateur.LireEntier();
  FAlignement = AFormateur.LireEntier();
  FTaille = ArrondirTailleValeur(FTailleUtile);
}

void TSerialisateurParametreRaw::SerialiserV1(IFormatter& AFormateur,
                                              TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  AFormateur.EcrireEntier(FTailleUtile);
}

void TSerialisateurParametreRaw::DeserialiserV1(IFormatter& AFormateur,
                                                TypeClasseFormatSerialisation AFormat) {
  (void)AFormat;
  FTailleUtile = AFormateur.LireEntier();
  FTaille = FAlignement = ArrondirTailleValeur(FTailleUtile);
}

void TSerialisateurParametreRaw::SerialiserPourTrace(IFormatter& AFormateur,
                                                     TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTrace(AFormateur, u"TailleUtile", [&] { AFormateur.EcrireEntier(FTailleUtile); });
  EcrireElementTrace(AFormateur, u"Taille", [&] { AFormateur.EcrireEntier(FTaille); });
  EcrireElementTrace(AFormateur, u"Alignement", [&] { AFormateur.EcrireEntier(FAlignement); });
}

TSerialisateurParametreString::TSerialisateurParametreString()
    : TSerialisateurParametre(TCreationVirtuelle{true}) {
  SetOperations(KOperationsValeur<String>);
}

void TSerialisateurParametreString::Serialiser(TConteneurParametre& AConteneur,
                                               IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat,
                                               bool AEnPlace) {
  (void)AFormat;
  (void)AEnPlace;
  AFormateur.EcrireChaine(*static_cast<const String*>(AConteneur.AdresseValeur()));
}

void TSerialisateurParametreString::Deserialiser(TConteneurParametre& AConteneur,
                                                 IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat,
                                                 bool AEnPlace) {
  (void)AFormat;
  (void)AEnPlace;
  *static_cast<String*>(AConteneur.AdresseValeur()) = AFormateur.LireChaine();
}

uint64_t TSerialisateurParametreString::TailleMinimaleForme(bool AEnPlace) {
  (void)AEnPlace;
  return 4;
}

TSerialisateurParametreInterface::TSerialisateurParametreInterface(
    const TGUID& AGuid, const TOperationsValeur& AOperations,
    const TOperationsInterface& AOperationsInterface)
    : TImplemente(TCreationVirtuelle{true}),
      FGuid(AGuid),
      FOperationsInterface(&AOperationsInterface) {
  SetOperations(AOperations);
}

bool TSerialisateurParametreInterface::EstCompatible(ISerialisateurParametre* AAutre) {
  IPtr<ISerialisateurParametreInterface> autre = Supports<ISerialisateurParametreInterface>(AAutre);
  return autre && autre->GetGuidInterface() == FGuid;
}

void TSerialisateurParametreInterface::Serialiser(TConteneurParametre& AConteneur,
                                                  IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat,
                                                  bool AEnPlace) {
  assert(FOperationsInterface);
  IInterface* valeur = FOperationsInterface->Lire(AConteneur.AdresseValeur());
  if (!AEnPlace)
    AFormateur.EcrireObjetInterface(valeur, AFormat);
  else if (valeur)
    AFormat->Serialiser(valeur, AFormateur);
}

void TSerialisateurParametreInterface::Deserialiser(TConteneurParametre& AConteneur,
                                                    IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat,
                                                    bool AEnPlace) {
  assert(FOperationsInterface);
  if (AEnPlace) {
    if (IInterface* valeur = FOperationsInterface->Lire(AConteneur.AdresseValeur()))
      AFormat->Deserialiser(valeur, AFormateur);
    return;
  }
  const IPtr<IInterface> lue = AFormateur.LireObjetInterface(AFormat);
  void* interface = nullptr;
  if (lue && lue->QueryInterface(FGuid, &interface) != S_OK) interface = nullptr;
  FOperationsInterface->Adopter(AConteneur.AdresseValeur(), interface);
}

uint64_t TSerialisateurParametreInterface::TailleMinimaleForme(bool AEnPlace) {
  return AEnPlace ? 1 : 4;
}

String TSerialisateurParametreInterface::Difference(ISerialisateurParametre& AAutre) {
  String difference = TSerialisateurParametre::Difference(AAutre);
  if (!difference.empty()) return difference;
  const TGUID autre = static_cast<TSerialisateurParametreInterface&>(AAutre).FGuid;
  if (autre != FGuid) return u"Guid " + autre.Texte() + u" au lieu de " + FGuid.Texte();
  return String();
}

void TSerialisateurParametreInterface::Serialiser(IFormatter& AFormateur,
                                                  TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireGuid(FGuid);
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter& AFormateur,
                                                    TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::Deserialiser(AFormateur, AFormat);
  FGuid = AFormateur.LireGuid();
}

void TSerialisateurParametreInterface::SerialiserPourTrace(IFormatter& AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementTrace(AFormateur, u"Guid", [&] { AFormateur.EcrireGuid(FGuid); });
}

TSerialisateurParametreObject::TSerialisateurParametreObject(const TOperationsValeur& AOperations,
                                                             TypeFabriqueConteneur AFabrique)
    : TSerialisateurParametre(TCreationVirtuelle{true}), FFabrique(AFabrique) {
  SetOperations(AOperations);
}

TConteneurParametre* TSerialisateurParametreObject::CreerConteneur(StringView ANom) {
  assert(FFabrique && "a serialiser read from a peer only describes");
  return FFabrique(ANom);
}

void TSerialisateurParametreObject::Serialiser(TConteneurParametre& AConteneur,
                                               IFormatter& AFormateur,
                                               TypeClasseFormatSerialisation AFormat,
                                               bool AEnPlace) {
  TObject* objet = static_cast<TConteneurParametreObjet&>(AConteneur).Objet();
  if (!AEnPlace)
    AFormateur.EcrireObjet(objet, AFormat);
  else if (objet)
    AFormat->SerialiserObjet(objet, AFormateur);
}

void TSerialisateurParametreObject::Deserialiser(TConteneurParametre& AConteneur,
                                                 IFormatter& AFormateur,
                                                 TypeClasseFormatSerialisation AFormat,
                                                 bool AEnPlace) {
  auto& conteneur = static_cast<TConteneurParametreObjet&>(AConteneur);
  if (!AEnPlace)
    conteneur.Placer(AFormateur.LireObjet(AFormat));
  else if (TObject* objet = conteneur.Objet())
    AFormat->DeserialiserObjet(objet, AFormateur);
}

uint64_t TSerialisateurParametreObject::TailleMinimaleForme(bool AEnPlace) {
  return AEnPlace ? 1 : 4;
}
