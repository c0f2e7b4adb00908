/*
 * Dispatches serialisation by asking the object, through Supports, for the marker interface of the
 * format in use. An object that answers writes or reads itself; otherwise Ecrire or Lire does the
 * work. The format is passed on either way, so the code called still knows which form was
 * requested.
 */
#include "relay/base/FormatsNetBase.h"

#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

// The local static is built on the first call and later calls return the same address, so the
// pointer can be kept and compared.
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
  // Tests the same interface as Serialiser: bytes written through the marker have to be read back
  // through it.
  if (IPtr<IFSElements> elements = Supports<IFSElements>(AInstance))
    elements->DeserialiserElements(AFormateur, this);
  else
    Lire(AInstance, AFormateur, this);
}

TypeClasseFormatSerialisation TFSRollbackTransaction::Classe() {
  static const TFSRollbackTransaction classe;
  return &classe;
}

void TFSRollbackTransaction::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (IPtr<IFSRollbackTransaction> rollback = Supports<IFSRollbackTransaction>(AInstance))
    rollback->SerialiserRollback(AFormateur, this);
  else
    Ecrire(AInstance, AFormateur, this);
}

void TFSRollbackTransaction::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (IPtr<IFSRollbackTransaction> rollback = Supports<IFSRollbackTransaction>(AInstance))
    rollback->DeserialiserRollback(AFormateur, this);
  else
    Lire(AInstance, AFormateur, this);
}

TypeClasseFormatSerialisation TFSPersistanceParametresBase::Classe() {
  static const TFSPersistanceParametresBase classe;
  return &classe;
}

void TFSPersistanceParametresBase::Deserialiser(IInterface* AInstance,
                                                IFormatter& AFormateur) const {
  if (auto persistance = Supports<IFSPersistanceParametresBase>(AInstance))
    persistance->DeserialiserPersistance(AFormateur, this);
  else
    Lire(AInstance, AFormateur, this);
}

// Ties each marker's IID to a literal name; renaming an interface in the code leaves its
// registered name unchanged.
void EnregistrerMetaInfoFormatsNetBase() {
  TSingletonMetaInfo::GetMetaInfo(IFSElements::IID, u"IFSElements");
  TSingletonMetaInfo::GetMetaInfo(IFSRollbackTransaction::IID, u"IFSRollbackTransaction");
  TSingletonMetaInfo::GetMetaInfo(IFSPersistanceParametresBase::IID,
                                  u"IFSPersistanceParametresBase");
}
