#pragma once

#include <map>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"

// The program's settings files, one per folder level. Registered as a service at start-up;
// option objects fetch the file of their level from it. Main thread.
class IListePersistanceParametresApplicatif : public IInterface {
 public:
  static constexpr TGUID IID{"{B2EA519B-0992-4FCB-A983-1B7EDE147D27}"};
  using Parent = IInterface;

  // Null when none was added for the level.
  virtual IPtr<IPersistanceParametresApplicatif> GetPersistance(
      TypeNiveauDossierSpecial ANiveau) = 0;
  // Under the file's own level; a level already present raises EListError.
  virtual void AjouterPersistance(const IPtr<IPersistanceParametresApplicatif>& APersistance) = 0;
};

class TListePersistanceParametresApplicatif
    : public TImplemente<TObjetInterfacable, IListePersistanceParametresApplicatif> {
 public:
  KZ_CLASSE(TListePersistanceParametresApplicatif, TObjetInterfacable)
  TListePersistanceParametresApplicatif() : TImplemente(true) {}

  IPtr<IPersistanceParametresApplicatif> GetPersistance(TypeNiveauDossierSpecial ANiveau) override;
  void AjouterPersistance(const IPtr<IPersistanceParametresApplicatif>& APersistance) override;

 private:
  std::map<TypeNiveauDossierSpecial, IPtr<IPersistanceParametresApplicatif>> FPersistances;
};
