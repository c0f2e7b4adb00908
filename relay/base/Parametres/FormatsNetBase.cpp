/*
 * Lets a format object, passed along with the formatter, decide which methods write or read an
 * instance. Each format is a single static object handed out by address; its methods give
 * EcrireSelonMarque or LireSelonMarque the marker method to use.
 */
#include "relay/base/Parametres/FormatsNetBase.h"

#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

TypeClasseFormatSerialisation TFSElements::Classe() {
  // Built on the first call and kept, so the returned pointer stays the same and valid from then
  // on.
  static const TFSElements classe;
  return &classe;
}

void TFSElements::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  EcrireSelonMarque(AInstance, AFormateur, &IFSElements::SerialiserElements);
}

void TFSElements::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  LireSelonMarque(AInstance, AFormateur, &IFSElements::DeserialiserElements);
}

TypeClasseFormatSerialisation TFSRollbackTransaction::Classe() {
  static const TFSRollbackTransaction classe;
  return &classe;
}

void TFSRollbackTransaction::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  EcrireSelonMarque(AInstance, AFormateur, &IFSRollbackTransaction::SerialiserRollback);
}

void TFSRollbackTransaction::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  LireSelonMarque(AInstance, AFormateur, &IFSRollbackTransaction::DeserialiserRollback);
}

TypeClasseFormatSerialisation TFSPersistanceParametresBase::Classe() {
  static const TFSPersistanceParametresBase classe;
  return &classe;
}

// Only reading is overridden, as the marker declares no writing method of its own; writing goes
// through the Serialiser inherited from TFSTout.
void TFSPersistanceParametresBase::Deserialiser(IInterface* AInstance,
                                                IFormatter& AFormateur) const {
  LireSelonMarque(AInstance, AFormateur, &IFSPersistanceParametresBase::DeserialiserPersistance);
}

void EnregistrerMetaInfoFormatsNetBase() {
  TSingletonMetaInfo::GetMetaInfo(IFSElements::IID, u"IFSElements");
  TSingletonMetaInfo::GetMetaInfo(IFSRollbackTransaction::IID, u"IFSRollbackTransaction");
  TSingletonMetaInfo::GetMetaInfo(IFSPersistanceParametresBase::IID,
                                  u"IFSPersistanceParametresBase");
}
