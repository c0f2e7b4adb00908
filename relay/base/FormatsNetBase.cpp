#include "relay/base/FormatsNetBase.h"

#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

TypeClasseFormatSerialisation TFSElements::Classe() {
  static const TFSElements classe;
  return &classe;
}

void TFSElements::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (IPtr<IFSElements> elements = Supports<IFSElements>(AInstance))
    elements->SerialiserElements(AFormateur, this);
  else
    Ecrire(AInstance, AFormateur, this);
}

void TFSElements::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (IPtr<IFSElements> elements = Supports<IFSElements>(AInstance))
    elements->DeserialiserElements(AFormateur, this);
  else
    Lire(AInstance, AFormateur, this);
}

void EnregistrerMetaInfoFormatsNetBase() {
  TSingletonMetaInfo::GetMetaInfo(IFSElements::IID, u"IFSElements");
}
