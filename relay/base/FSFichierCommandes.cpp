/*
 * Lets an object that supports IFSFichierCommandes write and read itself, while others go through
 * the general Ecrire and Lire; both directions make the same test, so an object must answer it
 * alike each time.
 */
#include "relay/base/FSFichierCommandes.h"

#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

TypeClasseFormatSerialisation TFSFichierCommandes::Classe() {
  // Built on the first call; later calls return the same address.
  static const TFSFichierCommandes classe;
  return &classe;
}

void TFSFichierCommandes::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (IPtr<IFSFichierCommandes> commandes = Supports<IFSFichierCommandes>(AInstance))
    commandes->SerialiserCommandes(AFormateur, this);
  else
    Ecrire(AInstance, AFormateur, this);
}

void TFSFichierCommandes::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  if (IPtr<IFSFichierCommandes> commandes = Supports<IFSFichierCommandes>(AInstance))
    commandes->DeserialiserCommandes(AFormateur, this);
  else
    Lire(AInstance, AFormateur, this);
}

void EnregistrerMetaInfoFSFichierCommandes() {
  TSingletonMetaInfo::GetMetaInfo(IFSFichierCommandes::IID, u"IFSFichierCommandes");
}
