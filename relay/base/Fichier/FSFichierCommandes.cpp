/*
 * Supplies the command-file format as one shared object, and hands the writing or reading method
 * of IFSFichierCommandes to the helper that applies it.
 */
#include "relay/base/Fichier/FSFichierCommandes.h"

#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

TypeClasseFormatSerialisation TFSFichierCommandes::Classe() {
  // Built on the first call; later calls return the same address.
  static const TFSFichierCommandes classe;
  return &classe;
}

void TFSFichierCommandes::Serialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  EcrireSelonMarque(AInstance, AFormateur, &IFSFichierCommandes::SerialiserCommandes);
}

void TFSFichierCommandes::Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const {
  LireSelonMarque(AInstance, AFormateur, &IFSFichierCommandes::DeserialiserCommandes);
}

void EnregistrerMetaInfoFSFichierCommandes() {
  TSingletonMetaInfo::GetMetaInfo(IFSFichierCommandes::IID, u"IFSFichierCommandes");
}
