#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/Descriptions/ConteneurParametre.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

// Moves the values of one parameter type: makes, copies, moves and resets them in containers, and
// writes and reads them through a formatter. Records and arrays hold further parameter
// descriptions, so any nesting is a tree of serialisers. Serialisers are serialisable: they travel
// inside service descriptions (complete, version 1 and trace forms).
//
// A serialiser built for a C++ type (SerialisateursTypes.h) holds that type's operations; one read
// from a peer has none, and only describes: its value operations are never called (our bug).
class ISerialisateurParametre : public IInterface {
 public:
  static constexpr TGUID IID{"{BAC53061-D6D5-4963-857D-48129418906F}"};
  using Parent = IInterface;

  // A container holding a value-initialised value; freed by LibererConteneur.
  virtual TConteneurParametre* CreerConteneur(StringView ANom) = 0;
  virtual void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) = 0;
  virtual void Copier(const void* ASource, void* ADestination, bool ALiberer) = 0;
  virtual void Finaliser(void* AAdresse, bool ALiberer) = 0;
  // AEnPlace: the value exists at both ends and only its content travels (objects and
  // interfaces that go both ways).
  virtual void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                          TypeClasseFormatSerialisation AFormat, bool AEnPlace) = 0;
  virtual void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                            TypeClasseFormatSerialisation AFormat, bool AEnPlace) = 0;
  // Of the original 64-bit platform, never sizeof.
  virtual int32_t Taille() = 0;
  virtual int32_t Alignement() = 0;
  virtual bool EstGere() = 0;
  virtual bool EstFlottant() = 0;
  virtual int32_t NombreRegistres() = 0;
  // Whether AAutre may replace this serialiser.
  virtual bool EstCompatible(ISerialisateurParametre* AAutre) = 0;

  // Moves the container's value into the caller's variable ADestination (an answer).
  virtual void Deplacer(TConteneurParametre& AConteneur, void* ADestination) = 0;
  // The fewest bytes of a value in the binary form, at least 1: counts read from outside are
  // checked against it before anything is allocated.
  virtual uint64_t TailleMinimaleForme(bool AEnPlace) = 0;
  // Empty when AAutre moves values exactly as this one (same class, same content); else the first
  // difference, named.
  virtual String Difference(ISerialisateurParametre& AAutre) = 0;
  virtual const TClasse& ClasseSerialisateur() = 0;
};

class ISerialisateurParametreInterface : public IInterface {
 public:
  static constexpr TGUID IID{"{19FC36D6-8795-4997-961C-42103E004649}"};
  using Parent = IInterface;

  virtual TGUID GetGuidInterface() = 0;
};

// Base of the family. Abstract: CreerConteneur, Copier, Finaliser, Deplacer and the container's
// release come from the C++ type's operations, Serialiser, Deserialiser and Taille from each
// class. Its complete form writes nothing; its trace form writes "Classe".
class TSerialisateurParametre
    : public TImplemente<TObjetSerialisable, ISerialisateurParametre, IFSPourTrace> {
 public:
  KZ_CLASSE(TSerialisateurParametre, TObjetSerialisable)

  // Serialisers always free themselves at their last release.
  explicit TSerialisateurParametre(TCreationVirtuelle) : TImplemente(TCreationVirtuelle{true}) {}

  // The description's forms and the values' forms share their names.
  using ISerialisateurParametre::Deserialiser;
  using ISerialisateurParametre::Serialiser;
  using TObjetSerialisable::Deserialiser;
  using TObjetSerialisable::Serialiser;

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void Copier(const void* ASource, void* ADestination, bool ALiberer) override;
  void Finaliser(void* AAdresse, bool ALiberer) override;
  void Deplacer(TConteneurParametre& AConteneur, void* ADestination) override;
  int32_t Alignement() override { return 8; }
  bool EstGere() override { return false; }
  bool EstFlottant() override { return false; }
  int32_t NombreRegistres() override { return 1; }
  bool EstCompatible(ISerialisateurParametre* AAutre) override;
  String Difference(ISerialisateurParametre& AAutre) override;
  const TClasse& ClasseSerialisateur() override { return ClasseType(); }

  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Whether the serialiser was built for a C++ type (else it was read from a peer).
  bool AvecTypeCpp() const { return FOperations != nullptr; }

 protected:
  void SetOperations(const TOperationsValeur& AOperations) { FOperations = &AOperations; }
  const TOperationsValeur& Operations() const;

 private:
  const TOperationsValeur* FOperations = nullptr;
};

// "Erreur de lecture du flux" when a count read from outside is negative, or when ANombre values
// of at least AOctetsMinimum bytes each (1 when less) cannot fit in the bytes left to read.
void VerifierNombreLu(IFormatter& AFormateur, int64_t ANombre, uint64_t AOctetsMinimum);

// An element of a trace form around what AEcrire writes.
template <class F>
void EcrireElementTrace(IFormatter& AFormateur, StringView ANom, F&& AEcrire) {
  AFormateur.DebutElementEcriture(ANom);
  AEcrire();
  AFormateur.FinElementEcriture();
}

// The platform's rule for the storage of sets and small raw values: sizes above 7 as they are,
// smaller ones up to 1, 2, 4 or 8. Values from a peer below 1 give 0.
int32_t ArrondirTailleValeur(int32_t ATaille);
// AValeur rounded up to a multiple of AMultiple; wraps instead of overflowing (sizes from a peer);
// a multiple below 2 leaves it.
int32_t ArrondirAuMultiple(int32_t AValeur, int32_t AMultiple);
