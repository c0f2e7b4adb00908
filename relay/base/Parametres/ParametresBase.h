#pragma once

#include <map>

#include "relay/base/Parametres/FormatsNetBase.h"
#include "relay/base/Parametres/Parametres.h"

// Typed parameters by name, exact and case-sensitive. Enumerated in code-unit order of the names,
// so that what is written by enumerating it is the same bytes every time; readers accept any
// order. A base-parameter command owns one.
class TDictionnaireParametres {
 public:
  using TConteneur = std::map<String, IPtr<ICustomParametre>, std::less<>>;

  // A name already present raises EListError "Doublons non autorisés" and changes nothing.
  void Ajouter(const String& ANom, IPtr<ICustomParametre> AParametre);
  bool TryGetValue(StringView ANom, IPtr<ICustomParametre>& AParametre) const;
  bool Retirer(StringView ANom);
  int32_t Nombre() const { return static_cast<int32_t>(FParametres.size()); }
  TConteneur::const_iterator begin() const { return FParametres.begin(); }
  TConteneur::const_iterator end() const { return FParametres.end(); }

 private:
  TConteneur FParametres;
};

// What the persistence of the base parameters offers a set: it reads and writes all of them.
class IEnAttendantPassageDeTousLesParametresSousCrc : public IInterface {
 public:
  static constexpr TGUID IID{"{5D2D9704-B136-4A5B-97AC-CDEA25363D0F}"};
  using Parent = IInterface;

  virtual void LireParametres(IFormatter& AFormateur) = 0;
  virtual void EcrireParametres(IFormatter& AFormateur) = 0;
};

// A named set of settings of a database, owned by the database. It does not serialise itself:
// every form (value only, rollback snapshot, persistence) is its persistence object's write and
// read; a persistence object without IEnAttendantPassageDeTousLesParametresSousCrc, or none,
// makes them raise EIntfCastError.
class TParametresBase
    : public TImplemente<TObjetInterfacable, IFSRollbackTransaction, IFSPersistanceParametresBase> {
 public:
  KZ_CLASSE(TParametresBase, TObjetInterfacable)

  TParametresBase() : TImplemente(false) {}

  void SetPersistance(IPtr<IInterface> APersistance) { FPersistance = std::move(APersistance); }
  const IPtr<IInterface>& Persistance() const { return FPersistance; }

  virtual void Ecrire(IFormatter& AFormateur);
  virtual void Lire(IFormatter& AFormateur);
  virtual void LirePersistance(IFormatter& AFormateur) { Lire(AFormateur); }
  virtual void EcrireRollback(IFormatter& AFormateur) { Ecrire(AFormateur); }
  virtual void LireRollback(IFormatter& AFormateur) { Lire(AFormateur); }

  void SerialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    Ecrire(AFormateur);
  }
  void DeserialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    Lire(AFormateur);
  }
  void SerialiserRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    EcrireRollback(AFormateur);
  }
  void DeserialiserRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    LireRollback(AFormateur);
  }
  void DeserialiserPersistance(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    LirePersistance(AFormateur);
  }

 private:
  IEnAttendantPassageDeTousLesParametresSousCrc& Passage() const;

  IPtr<IInterface> FPersistance;
};
