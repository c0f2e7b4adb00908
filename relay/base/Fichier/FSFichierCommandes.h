#pragma once

#include "CommunProduits/Serialisation/FormatsSerialisation.h"

// The command-file form of an object (the relay's object database writes and reads its command
// files with it).
class IFSFichierCommandes : public IInterface {
 public:
  static constexpr TGUID IID{"{E6ADD6D5-013E-48E1-A802-9EACCB18B426}"};
  using Parent = IInterface;

  virtual void SerialiserCommandes(IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserCommandes(IFormatter& AFormateur,
                                     TypeClasseFormatSerialisation AFormat) = 0;
};

// The command-file form when the object offers it, else the complete form.
class TFSFichierCommandes : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// Registers the meta-information "IFSFichierCommandes".
void EnregistrerMetaInfoFSFichierCommandes();
