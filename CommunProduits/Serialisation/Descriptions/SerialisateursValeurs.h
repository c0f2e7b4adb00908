#pragma once

#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"

// The serialisers of single values: raw bytes, floats, strings, interfaces and objects.

// A value of TailleUtile bytes, written as they are: integers, characters, enumerations, sets.
// Taille is TailleUtile rounded as the platform stores small values (3 gives 4).
class TSerialisateurParametreRaw
    : public TImplemente<TSerialisateurParametre, IFSSerialisationGeneriqueV1> {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreRaw, TSerialisateurParametre)

  explicit TSerialisateurParametreRaw(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  // For C++ values of AOperations, which hold Taille bytes; AAlignement -1: ATailleUtile.
  // ABooleens: each byte is a C++ bool, any non-zero byte read is true.
  TSerialisateurParametreRaw(int32_t ATailleUtile, int32_t AAlignement,
                             const TOperationsValeur& AOperations, bool ABooleens = false);

  using TSerialisateurParametre::Deserialiser;
  using TSerialisateurParametre::Serialiser;

  int32_t TailleUtile() const { return FTailleUtile; }
  bool Booleens() const { return FBooleens; }
  int32_t Taille() override { return FTaille; }
  int32_t Alignement() override { return FAlignement; }

  // EcrireTampon of TailleUtile bytes; reading zeroes the bytes up to Taille.
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override;
  String Difference(ISerialisateurParametre& AAutre) override;
  // The bytes of AValeur just read as AOctets bytes of booleans, made 0 or 1.
  static void NormaliserBooleens(void* AValeur, size_t AOctets);

  // TailleUtile, Alignement.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // TailleUtile only; reading aligns on Taille.
  void SerialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  int32_t FTailleUtile = 0;
  int32_t FTaille = 0;
  int32_t FAlignement = 0;
  bool FBooleens = false;
};

// A float, passed in a floating-point register.
class TSerialisateurParametreFlottant : public TSerialisateurParametreRaw {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreFlottant, TSerialisateurParametreRaw)
  using TSerialisateurParametreRaw::TSerialisateurParametreRaw;

  bool EstFlottant() override { return true; }
};

class TSerialisateurParametreString : public TSerialisateurParametre {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreString, TSerialisateurParametre)

  explicit TSerialisateurParametreString(TCreationVirtuelle ACreation)
      : TSerialisateurParametre(ACreation) {}
  // For String values.
  TSerialisateurParametreString();

  using TSerialisateurParametre::Deserialiser;
  using TSerialisateurParametre::Serialiser;

  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override;
};

// How a serialiser built for IPtr<I> reaches the interface in a value.
struct TOperationsInterface {
  IInterface* (*Lire)(const void* AValeur);
  // Takes over AInterface, a counted pointer to the interface (or null).
  void (*Adopter)(void* AValeur, void* AInterface);
};

template <class I>
inline constexpr TOperationsInterface KOperationsInterface{
    [](const void* AValeur) -> IInterface* { return static_cast<const IPtr<I>*>(AValeur)->get(); },
    [](void* AValeur, void* AInterface) {
      *static_cast<IPtr<I>*>(AValeur) = IPtr<I>::Adopter(static_cast<I*>(AInterface));
    }};

// An interface of one GUID. Not in place it travels with its meta-information ("NIL" for none),
// and one read that does not answer the GUID becomes null without error; in place only its
// content travels, when there is one.
class TSerialisateurParametreInterface
    : public TImplemente<TSerialisateurParametre, ISerialisateurParametreInterface> {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreInterface, TSerialisateurParametre)

  explicit TSerialisateurParametreInterface(TCreationVirtuelle ACreation)
      : TImplemente(ACreation) {}
  // For IPtr<I> values, I of GUID AGuid.
  TSerialisateurParametreInterface(const TGUID& AGuid, const TOperationsValeur& AOperations,
                                   const TOperationsInterface& AOperationsInterface);

  using TSerialisateurParametre::Deserialiser;
  using TSerialisateurParametre::Serialiser;

  TGUID GetGuidInterface() override { return FGuid; }
  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }
  bool EstCompatible(ISerialisateurParametre* AAutre) override;
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override;
  String Difference(ISerialisateurParametre& AAutre) override;

  // The GUID.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  TGUID FGuid;
  const TOperationsInterface* FOperationsInterface = nullptr;
};

// The container of an object parameter, which keeps the object it read.
class TConteneurParametreObjet : public TConteneurParametre {
 public:
  using TConteneurParametre::TConteneurParametre;

  virtual TObject* Objet() const = 0;
  // Keeps AObjet, just read; an object of another class than the parameter's is freed and the
  // value becomes null.
  virtual void Placer(TObjetPossede AObjet) = 0;
};

// A serialisable object. Not in place it travels with its meta-information ("NIL" for none); in
// place only its content travels, when there is one. An object read belongs to its container
// until it is moved into the caller's variable.
class TSerialisateurParametreObject : public TSerialisateurParametre {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreObject, TSerialisateurParametre)

  using TypeFabriqueConteneur = TConteneurParametreObjet* (*)(StringView ANom);

  explicit TSerialisateurParametreObject(TCreationVirtuelle ACreation)
      : TSerialisateurParametre(ACreation) {}
  // For values of AOperations (a pointer, or an owning pointer) held in AFabrique's containers.
  TSerialisateurParametreObject(const TOperationsValeur& AOperations,
                                TypeFabriqueConteneur AFabrique);

  using TSerialisateurParametre::Deserialiser;
  using TSerialisateurParametre::Serialiser;

  int32_t Taille() override { return 8; }
  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override;

 private:
  TypeFabriqueConteneur FFabrique = nullptr;
};
