#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Serialisation/ExceptionSerialisable.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

class EResultat;

// What an operation reports instead of raising: a tree of results, each with a message, whether it
// is an error or a cancellation, and its sub-results. It travels like any serialisable object.
class IResultat : public IInterface {
 public:
  static constexpr TGUID IID{"{AC15BF1D-9D54-4066-8558-52E28EF62EC8}"};
  using Parent = IInterface;

  virtual String GetMessage() = 0;
  virtual bool EstErreur() = 0;
  virtual bool EstAnnulation() = 0;
  virtual int32_t NombreSousResultats() = 0;
  // The direct sub-results, in the order they were added.
  virtual std::vector<IPtr<IResultat>> GetSousResultats() = 0;
  // All descendants, depth first: each direct sub-result, then its own descendants.
  virtual std::vector<IPtr<IResultat>> GetTousLesSousResultats() = 0;
  // EResultatAnnulation for a cancellation, else EResultat, made from this result; returned, not
  // raised.
  virtual std::unique_ptr<EResultat> CreerException() = 0;
  // Null is ignored.
  virtual void AjouterSousResultat(IResultat* AResultat) = 0;
  // Adds this result under AResultat; null is ignored.
  virtual void AjouterA(IResultat* AResultat) = 0;
};

class IErreur : public IResultat {
 public:
  static constexpr TGUID IID{"{7EDE7C0D-59E9-48A2-9F86-DB5750D81117}"};
  using Parent = IResultat;

  // Adds this error under the result in AResultat; an empty AResultat first receives a new
  // TErreur of AMessage.
  virtual void AjouterAResultat(IPtr<IResultat>& AResultat, const String& AMessage) = 0;
};

// Lives as long as references to it: it always frees itself at its last release.
class TResultat : public TImplemente<TObjetSerialisable, IResultat> {
 public:
  KZ_OBJET_SERIALISABLE(TResultat, TObjetSerialisable)

  TResultat() : TImplemente(TCreationVirtuelle{true}) {}
  explicit TResultat(TCreationVirtuelle) : TResultat() {}

  String GetMessage() override { return String(); }
  bool EstErreur() override { return false; }
  bool EstAnnulation() override { return false; }
  int32_t NombreSousResultats() override { return static_cast<int32_t>(FSousResultats.size()); }
  std::vector<IPtr<IResultat>> GetSousResultats() override { return FSousResultats; }
  std::vector<IPtr<IResultat>> GetTousLesSousResultats() override;
  std::unique_ptr<EResultat> CreerException() override;
  void AjouterSousResultat(IResultat* AResultat) override;
  void AjouterA(IResultat* AResultat) override;

  // The count of direct sub-results, then each of them. Reading appends to the sub-results
  // already there and drops objects that are not results.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  std::vector<IPtr<IResultat>> FSousResultats;
};

// A result that is an error. IErreur re-includes IResultat: its operations are forwarded here.
class TErreur_ : public TImplemente<TResultat, IErreur> {
 public:
  KZ_OBJET_SERIALISABLE(TErreur_, TResultat)
  using TImplemente::TImplemente;

  String GetMessage() override { return TResultat::GetMessage(); }
  bool EstErreur() override { return true; }
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }
  int32_t NombreSousResultats() override { return TResultat::NombreSousResultats(); }
  std::vector<IPtr<IResultat>> GetSousResultats() override { return TResultat::GetSousResultats(); }
  std::vector<IPtr<IResultat>> GetTousLesSousResultats() override {
    return TResultat::GetTousLesSousResultats();
  }
  std::unique_ptr<EResultat> CreerException() override { return TResultat::CreerException(); }
  void AjouterSousResultat(IResultat* AResultat) override {
    TResultat::AjouterSousResultat(AResultat);
  }
  void AjouterA(IResultat* AResultat) override { TResultat::AjouterA(AResultat); }
  void AjouterAResultat(IPtr<IResultat>& AResultat, const String& AMessage) override;
};

class TErreur : public TErreur_ {
 public:
  KZ_OBJET_SERIALISABLE(TErreur, TErreur_)

  explicit TErreur(String AMessage) : FMessage(std::move(AMessage)) {}
  explicit TErreur(TCreationVirtuelle) {}

  String GetMessage() override { return FMessage; }

  // The result's part, then the message.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  String FMessage;
};

// Adds AResultat under the result in ACible. An empty ACible first receives a new TErreur whose
// message AEntete gives, asked only then (a pattern is formatted only for a new heading). A null
// AResultat changes nothing.
template <class FEntete>
void AjouterSousEntete(IResultat* AResultat, IPtr<IResultat>& ACible, FEntete&& AEntete) {
  if (!AResultat) return;
  if (!ACible) ACible = CreerReference<IErreur, TErreur>(AEntete());
  ACible->AjouterSousResultat(AResultat);
}

class TErreurAnnulation : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TErreurAnnulation, TErreur)
  using TErreur::TErreur;

  bool EstAnnulation() override { return true; }
};

class IExceptionAvecResultat : public IInterface {
 public:
  static constexpr TGUID IID{"{C275F90D-68F5-418E-82DF-A3280560C496}"};
  using Parent = IInterface;

  virtual IPtr<IResultat> GetResultat() = 0;
};

// A result raised after all. Its message is the result's. As every serialisable exception, its
// interfaces are not counted (adding and releasing a reference answer 1): an IPtr to it holds no
// count, and it lives as long as the exception.
class EResultat : public EExceptionSerialisable, public IExceptionAvecResultat {
 public:
  explicit EResultat(IPtr<IResultat> AResultat);
  KZ_EXCEPTION_SERIALISABLE(EResultat, EExceptionSerialisable)

  HRESULT QueryInterface(const TGUID& AIid, void** AObjet) override {
    return EExceptionSerialisable::QueryInterface(AIid, AObjet);
  }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  IPtr<IResultat> GetResultat() override { return FResultat; }

  // The message, then the result ("NIL" for none). Reading keeps the message read when no result
  // comes with it.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

  template <class T>
  static void EnregistrerInstanciateurs(IMetaInfoClasse& AMetaInfo);

 protected:
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override;

 private:
  IPtr<IResultat> FResultat;
};

class EResultatAnnulation : public EResultat {
 public:
  using EResultat::EResultat;
  KZ_EXCEPTION_SERIALISABLE(EResultatAnnulation, EResultat)
};

// Creates EResultat and its descendants without a result.
class TInstanciateurEResultat : public TInstanciateurExceptionSerialisable {
 public:
  KZ_CLASSE(TInstanciateurEResultat, TInstanciateurExceptionSerialisable)
  using TInstanciateurExceptionSerialisable::TInstanciateurExceptionSerialisable;
};

template <class T>
void EResultat::EnregistrerInstanciateurs(IMetaInfoClasse& AMetaInfo) {
  const auto instanciateur = CreerReference<IAvecConteneur, TInstanciateurEResultat>(
      T::Classe(), []() -> EExceptionSerialisable* { return new T(IPtr<IResultat>()); });
  AMetaInfo.AjouterInterfaceDeleguee(IInstanciateur::IID, instanciateur.get());
}

// Declares the classes' meta-information: EResultat and EResultatAnnulation (the results' unit),
// then TErreur and TErreurAnnulation (the errors' unit), in this order.
void EnregistrerMetaInfoResultats();
