#pragma once

#include "CommunProduits/Objets/Modele/Instanciateur.h"
#include "CommunProduits/Objets/Modele/MetaInfo.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"

class IInstanciateurObjetSerialisable : public IInterface {
 public:
  static constexpr TGUID IID{"{A664AAF8-770B-407F-A93F-BDA33DEF5137}"};
  using Parent = IInterface;

  // A new object, freeing itself at its last release when ALibererAZero (or when its class always
  // does); not counted.
  virtual TObject* Instancier(bool ALibererAZero) = 0;
};

// The argument of the virtual constructor by which factories create serialisable objects (the
// platform's Create(ALibererAZero)). A type of its own, so that it never competes with a class's
// other constructors: a text literal would convert to bool.
struct TCreationVirtuelle {
  bool LibererAZero;
};

class TObjetSerialisable;
using TypeFabriqueObjetSerialisable = TObjetSerialisable* (*)(TCreationVirtuelle ACreation);

// Base of the objects that cross the remote-call layer or are stored: a complete form (IFSTout)
// that the class fills in, a class meta-information (IAvecMetaInfoClasse) that tells a reader which
// class to create, and the factories registered on it.
//
// Each class states KZ_OBJET_SERIALISABLE(Classe, Parente) and a constructor taking
// TCreationVirtuelle. Class-level operations are static members that a class redefines to change
// them (DeclarerInstanciateurs), reached through the class they are called for.
class TObjetSerialisable : public TImplemente<TObjetInterfacable, IFSTout, IAvecMetaInfoClasse> {
 public:
  KZ_CLASSE(TObjetSerialisable, TObjetInterfacable)

  explicit TObjetSerialisable(TCreationVirtuelle ACreation) : TImplemente(ACreation.LibererAZero) {}

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {
    return DeclarerMetaInfoClasse<TObjetSerialisable>();
  }

  // The members, in the object's own order; nothing here.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Registers two factories of AClasse, made by AFabrique, on its meta-information: one under
  // IInstanciateur and one under IInstanciateurObjetSerialisable.
  static void DeclarerInstanciateurs(IMetaInfoClasse& AMetaInfo, const TClasse& AClasse,
                                     TypeFabriqueObjetSerialisable AFabrique);

  // The class meta-information of T, its factories registered on first use. Takes no lock: the
  // formatters call it inside the registry's critical section.
  template <class T>
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() {
    IPtr<IMetaInfoClasse> metaInfo = TSingletonMetaInfo::GetMetaInfoClasse(&T::Classe());
    if (!Supports<IInstanciateur>(metaInfo))
      T::DeclarerInstanciateurs(*metaInfo, T::Classe(), &Fabriquer<T>);
    return metaInfo;
  }

  template <class T>
  static TObjetSerialisable* Fabriquer(TCreationVirtuelle ACreation) {
    return Creer<T>(ACreation);
  }
};

// Place it in the public section of each serialisable class.
#define KZ_OBJET_SERIALISABLE(Nom, Parente)                   \
  KZ_CLASSE(Nom, Parente)                                     \
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {        \
    return TObjetSerialisable::DeclarerMetaInfoClasse<Nom>(); \
  }

class TInstanciateurObjetSerialisable
    : public TImplemente<TCustomInstanciateur, IInstanciateurObjetSerialisable> {
 public:
  KZ_CLASSE(TInstanciateurObjetSerialisable, TCustomInstanciateur)

  TInstanciateurObjetSerialisable(const TClasse& AClasse, TypeFabriqueObjetSerialisable AFabrique)
      : TImplemente(&AClasse), FFabrique(AFabrique) {}

  // Of IInstanciateur: an object that frees itself only when its class always does.
  TObject* Instancier() override { return FFabrique({false}); }
  TObject* Instancier(bool ALibererAZero) override { return FFabrique({ALibererAZero}); }

 private:
  TypeFabriqueObjetSerialisable FFabrique;
};

// Registers the meta-information of "IInstanciateurObjetSerialisable".
void EnregistrerMetaInfoObjetSerialisable();
