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

// The form of a base-parameter set kept for a rollback.
class IFSRollbackTransaction : public IFSElements {
 public:
  static constexpr TGUID IID{"{950F3C2A-D23D-4E2A-8E52-F6DE9C56AF95}"};
  using Parent = IFSElements;

  virtual void SerialiserRollback(IFormatter& AFormateur,
                                  TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserRollback(IFormatter& AFormateur,
                                    TypeClasseFormatSerialisation AFormat) = 0;
};

class TFSRollbackTransaction : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// The form of a base-parameter set read from its persistence.
class IFSPersistanceParametresBase : public IFSElements {
 public:
  static constexpr TGUID IID{"{E211CD26-B586-4000-8FB5-59DD884B73DD}"};
  using Parent = IFSElements;

  virtual void DeserialiserPersistance(IFormatter& AFormateur,
                                       TypeClasseFormatSerialisation AFormat) = 0;
};

// Reads the persistence form, else the complete form; writes the complete form.
class TFSPersistanceParametresBase : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// Registers the markers' meta-information, in this order: "IFSElements",
// "IFSRollbackTransaction", "IFSPersistanceParametresBase".
void EnregistrerMetaInfoFormatsNetBase();
