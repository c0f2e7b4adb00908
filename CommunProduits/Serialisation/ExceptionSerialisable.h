#pragma once

#include <exception>
#include <memory>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Modele/Instanciateur.h"
#include "CommunProduits/Objets/Modele/MetaInfo.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"
#include "CommunProduits/Serialisation/FormatsSerialisation.h"

// The class descriptor, documented name, clone, re-raise and meta-information of a serialisable
// exception class; place it in the class's public section.
#define KZ_EXCEPTION_SERIALISABLE(Nom, Base)                                                  \
  KZ_CLASSE(Nom, Base)                                                                        \
  String NomClasse() const override { return u"" #Nom; }                                      \
  std::unique_ptr<Exception> Cloner() const override { return std::make_unique<Nom>(*this); } \
  [[noreturn]] void Relancer() const override { throw *this; }                                \
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return DeclarerMetaInfoClasse<Nom>(); }

// Exceptions that cross to another process as themselves: an exception of the project's base
// (message, NomClasse, Relancer to raise it again as its own class) that is also a described object
// (TObject, with a class descriptor), answering IFSTout and IAvecMetaInfoClasse, so that
// EcrireObjet writes it and LireObjet recreates it through the instanciator of its
// meta-information.
//
// Its interfaces are not counted: adding and releasing a reference answer 1 and never free it.
// Its lifetime is that of an exception, owned by whoever raised, caught or read it.
class EExceptionSerialisable : public Exception,
                               public TObject,
                               public IFSTout,
                               public IAvecMetaInfoClasse {
 public:
  explicit EExceptionSerialisable(String AMessage) : Exception(std::move(AMessage)) {}

  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  bool GetInterface(const TGUID& AIid, void** AObjet) override {
    return QueryInterface(AIid, AObjet) == S_OK;
  }

  // The message.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Class-level operations, reached through the class T they are called for; a class redefines
  // EnregistrerInstanciateurs to register another factory.
  template <class T>
  static void EnregistrerInstanciateurs(IMetaInfoClasse& AMetaInfo);
  template <class T>
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse() {
    IPtr<IMetaInfoClasse> metaInfo = TSingletonMetaInfo::GetMetaInfoClasse(&T::Classe());
    if (!Supports<IInstanciateur>(metaInfo)) T::template EnregistrerInstanciateurs<T>(*metaInfo);
    return metaInfo;
  }

  KZ_EXCEPTION_SERIALISABLE(EExceptionSerialisable, TObject)

 protected:
  // Offers an interface; derived classes add theirs in front.
  virtual bool TrouverInterface(const TGUID& AIid, void** AObjet);
};

// A serialisable exception class that adds nothing to its base.
#define KZ_DECLARER_EXCEPTION_SERIALISABLE(Nom, Base) \
  class Nom : public Base {                           \
   public:                                            \
    using Base::Base;                                 \
    KZ_EXCEPTION_SERIALISABLE(Nom, Base)              \
  }

using TypeFabriqueException = EExceptionSerialisable* (*)();

// Creates an exception of its class, empty, to be filled by Deserialiser.
class TInstanciateurExceptionSerialisable : public TCustomInstanciateur {
 public:
  KZ_CLASSE(TInstanciateurExceptionSerialisable, TCustomInstanciateur)

  TInstanciateurExceptionSerialisable(const TClasse& AClasse, TypeFabriqueException AFabrique)
      : TCustomInstanciateur(&AClasse), FFabrique(AFabrique) {}

  TObject* Instancier() override { return FFabrique(); }

 private:
  TypeFabriqueException FFabrique;
};

template <class T>
void EExceptionSerialisable::EnregistrerInstanciateurs(IMetaInfoClasse& AMetaInfo) {
  const auto instanciateur = CreerReference<IAvecConteneur, TInstanciateurExceptionSerialisable>(
      T::Classe(), []() -> EExceptionSerialisable* { return new T(String()); });
  AMetaInfo.AjouterInterfaceDeleguee(IInstanciateur::IID, instanciateur.get());
}

// A title for the window that shows the error.
class EExceptionSerialisableAvecTitre : public EExceptionSerialisable {
 public:
  explicit EExceptionSerialisableAvecTitre(String AMessage, String ATitre = String())
      : EExceptionSerialisable(std::move(AMessage)), FTitre(std::move(ATitre)) {}
  KZ_EXCEPTION_SERIALISABLE(EExceptionSerialisableAvecTitre, EExceptionSerialisable)

  const String& Titre() const { return FTitre; }

  // The message, then the title.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  String FTitre;
};

// Stands for an exception that is not serialisable: its message and the name of its class.
class EExceptionRendueSerialisable : public EExceptionSerialisable {
 public:
  explicit EExceptionRendueSerialisable(String AMessage,
                                        String ANomClasseExceptionOrigine = String())
      : EExceptionSerialisable(std::move(AMessage)),
        FNomClasseExceptionOrigine(std::move(ANomClasseExceptionOrigine)) {}
  KZ_EXCEPTION_SERIALISABLE(EExceptionRendueSerialisable, EExceptionSerialisable)

  const String& NomClasseExceptionOrigine() const { return FNomClasseExceptionOrigine; }

  // The message, then the class name.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  String FNomClasseExceptionOrigine;
};

// Writes a caught exception for another process with EcrireObjet and TFSTout: itself when it is
// serialisable, else an EExceptionRendueSerialisable of its message and class name (the standard
// library's exceptions under the platform's names of NomClasseException).
void EcrireExceptionPourTransport(IFormatter& AFormateur, const std::exception& AException);

// The serialisable exception that an object read is, null when it is none.
EExceptionSerialisable* CommeExceptionSerialisable(TObject* AObjet);

// Declares the classes' meta-information, in this order: EExceptionSerialisable,
// EExceptionSerialisableAvecTitre, EExceptionRendueSerialisable.
void EnregistrerMetaInfoExceptionsSerialisables();
