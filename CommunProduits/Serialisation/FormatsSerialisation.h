#pragma once

#include "CommunProduits/Serialisation/Formateur.h"

// The format markers: each a small interface that an object answers to offer one serialised form,
// and the format class that selects it. The format class handed to the object is the one on which
// the dispatch started, and the object passes it on to its own sub-objects, so that a whole tree
// is written in one form. An instance that answers none of the markers of the chain is written
// and read as nothing.

// The complete form.
class IFSTout : public IInterface {
 public:
  static constexpr TGUID IID{"{F6766612-2D48-4121-A057-46E58AF0585A}"};
  using Parent = IInterface;

  virtual void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

// The form of traces, never read back.
class IFSPourTrace : public IInterface {
 public:
  static constexpr TGUID IID{"{D4A6F564-CD4E-408B-98B6-96CCB6025934}"};
  using Parent = IInterface;

  virtual void SerialiserPourTrace(IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation AFormat) = 0;
};

// The older generic forms of service descriptions, for older peers.
class IFSSerialisationGeneriqueV1 : public IInterface {
 public:
  static constexpr TGUID IID{"{A6E66493-A0F3-40A1-B608-D3DE6A9E895D}"};
  using Parent = IInterface;

  virtual void SerialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

class IFSSerialisationGeneriqueV1SousParametre : public IInterface {
 public:
  static constexpr TGUID IID{"{F18F7CF8-43DF-40B9-A7EB-CBDA817A9AE6}"};
  using Parent = IInterface;

  virtual void SerialiserSousParametreV1(IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserSousParametreV1(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) = 0;
};

class TFSTout : public TCustomFormatSerialisation {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;

 protected:
  // The dispatch of this class for a dispatch started on AFormat.
  static void Ecrire(IInterface* AInstance, IFormatter& AFormateur,
                     TypeClasseFormatSerialisation AFormat);
  static void Lire(IInterface* AInstance, IFormatter& AFormateur,
                   TypeClasseFormatSerialisation AFormat);

  // The marker's operation when the object answers the marker I, else the complete form: what
  // most format classes do.
  using TOperationMarque = void(IFormatter&, TypeClasseFormatSerialisation);
  template <class I>
  void EcrireSelonMarque(IInterface* AInstance, IFormatter& AFormateur,
                         TOperationMarque I::*AOperation) const {
    if (IPtr<I> marque = Supports<I>(AInstance))
      (marque.get()->*AOperation)(AFormateur, this);
    else
      Ecrire(AInstance, AFormateur, this);
  }
  template <class I>
  void LireSelonMarque(IInterface* AInstance, IFormatter& AFormateur,
                       TOperationMarque I::*AOperation) const {
    if (IPtr<I> marque = Supports<I>(AInstance))
      (marque.get()->*AOperation)(AFormateur, this);
    else
      Lire(AInstance, AFormateur, this);
  }
};

// Writes the trace form, else the complete form; reads nothing at all.
class TFSPourTrace : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// The version 1 operations, else the complete form.
class TFSSerialisationGeneriqueV1 : public TFSTout {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;

 protected:
  static void Ecrire(IInterface* AInstance, IFormatter& AFormateur,
                     TypeClasseFormatSerialisation AFormat);
  static void Lire(IInterface* AInstance, IFormatter& AFormateur,
                   TypeClasseFormatSerialisation AFormat);
};

// The sub-parameter operations, else those of version 1, else the complete form.
class TFSSerialisationGeneriqueV1SousParametre : public TFSSerialisationGeneriqueV1 {
 public:
  static TypeClasseFormatSerialisation Classe();

  void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
  void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const override;
};

// Registers the markers' meta-information, in this order: "IFSTout", "IFSPourTrace",
// "IFSSerialisationGeneriqueV1", "IFSSerialisationGeneriqueV1SousParametre".
void EnregistrerMetaInfoFormatsSerialisation();
