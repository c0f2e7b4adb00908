#pragma once

#include "CommunProduits/Serialisation/FormatsSerialisation.h"

// The format markers of the object database (see FormatsSerialisation.h): each format class uses
// its marker when the object answers it, else the complete form.

// The value-only form: typed parameters write their value alone, base-parameter sets hand it to
// their persistence.
class IFSElements : public IInterface {
 public:
  static constexpr TGUID IID{"{AAFF827C-3801-422D-9B48-C8EE525F3E50}"};
  using Parent = IInterface;

  virtual void SerialiserElements(IFormatter& AFormateur,
                                  TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserElements(IFormatter& AFormateur,
                                    TypeClasseFormatSerialisation AFormat) = 0;
};

class TFSElements : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// Registers the markers' meta-information: "IFSElements".
void EnregistrerMetaInfoFormatsNetBase();
