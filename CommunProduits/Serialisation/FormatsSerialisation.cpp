#include "CommunProduits/Serialisation/FormatsSerialisation.h"

#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

TypeClasseFormatSerialisation TFSTout::Classe() {
  static const TFSTout classe;
  return &classe;
}

void TFSTout::Ecrire(IInterface* AInstance, IFormatter& AFormateur,
                     TypeClasseFormatSerialisation AFormat) {
  if (IPtr<IFSTout> tout = Supports<IFSTout>(AInstance)) tout->Serialiser(AFormateur, AFormat);
}

void TFSTout::Lire(IInterface* AInstance, IFormatter& AFormateur,
                   TypeClasseFormatSerialisation AFormat) {
  if (IPtr<IFSTout> tout = Supports<IFSTout>(AInstance)) tout->Deserialiser(AFormateur, AFormat);
}

void TFSTout::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  Ecrire(AInstance, AFormateur, this);
}

void TFSTout::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  Lire(AInstance, AFormateur, this);
}

TypeClasseFormatSerialisation TFSPourTrace::Classe() {
  static const TFSPourTrace classe;
  return &classe;
}

void TFSPourTrace::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (IPtr<IFSPourTrace> trace = Supports<IFSPourTrace>(AInstance))
    trace->SerialiserPourTrace(AFormateur, this);
  else
    Ecrire(AInstance, AFormateur, this);
}

void TFSPourTrace::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  (void)AInstance;
  (void)AFormateur;
}

TypeClasseFormatSerialisation TFSSerialisationGeneriqueV1::Classe() {
  static const TFSSerialisationGeneriqueV1 classe;
  return &classe;
}

void TFSSerialisationGeneriqueV1::Ecrire(IInterface* AInstance, IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  if (IPtr<IFSSerialisationGeneriqueV1> v1 = Supports<IFSSerialisationGeneriqueV1>(AInstance))
    v1->SerialiserV1(AFormateur, AFormat);
  else
    TFSTout::Ecrire(AInstance, AFormateur, AFormat);
}

void TFSSerialisationGeneriqueV1::Lire(IInterface* AInstance, IFormatter& AFormateur,
                                       TypeClasseFormatSerialisation AFormat) {
  if (IPtr<IFSSerialisationGeneriqueV1> v1 = Supports<IFSSerialisationGeneriqueV1>(AInstance))
    v1->DeserialiserV1(AFormateur, AFormat);
  else
    TFSTout::Lire(AInstance, AFormateur, AFormat);
}

void TFSSerialisationGeneriqueV1::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  Ecrire(AInstance, AFormateur, this);
}

void TFSSerialisationGeneriqueV1::Deserialiser(IInterface* AInstance,
                                               IFormatter& AFormateur) const {
  Lire(AInstance, AFormateur, this);
}

TypeClasseFormatSerialisation TFSSerialisationGeneriqueV1SousParametre::Classe() {
  static const TFSSerialisationGeneriqueV1SousParametre classe;
  return &classe;
}

void TFSSerialisationGeneriqueV1SousParametre::Serialiser(IInterface* AInstance,
                                                          IFormatter& AFormateur) const {
  if (auto sousParametre = Supports<IFSSerialisationGeneriqueV1SousParametre>(AInstance))
    sousParametre->SerialiserSousParametreV1(AFormateur, this);
  else
    Ecrire(AInstance, AFormateur, this);
}

void TFSSerialisationGeneriqueV1SousParametre::Deserialiser(IInterface* AInstance,
                                                            IFormatter& AFormateur) const {
  if (auto sousParametre = Supports<IFSSerialisationGeneriqueV1SousParametre>(AInstance))
    sousParametre->DeserialiserSousParametreV1(AFormateur, this);
  else
    Lire(AInstance, AFormateur, this);
}

void EnregistrerMetaInfoFormatsSerialisation() {
  TSingletonMetaInfo::GetMetaInfo(IFSTout::IID, u"IFSTout");
  TSingletonMetaInfo::GetMetaInfo(IFSPourTrace::IID, u"IFSPourTrace");
  TSingletonMetaInfo::GetMetaInfo(IFSSerialisationGeneriqueV1::IID, u"IFSSerialisationGeneriqueV1");
  TSingletonMetaInfo::GetMetaInfo(IFSSerialisationGeneriqueV1SousParametre::IID,
                                  u"IFSSerialisationGeneriqueV1SousParametre");
}
