#pragma once

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Factory attached to a meta-information: creates the objects of a class read by name.
class IInstanciateur : public IInterface {
 public:
  static constexpr TGUID IID{"{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}"};
  using Parent = IInterface;

  // A new object, not counted (its creator decides who owns it).
  virtual TObject* Instancier() = 0;
  // A new object, as its own IInterface; null when it offers none.
  virtual IPtr<IInterface> InstancierInterface() = 0;
};

class TCustomInstanciateur : public TImplemente<TObjetInterfacable, IInstanciateur> {
 public:
  KZ_CLASSE(TCustomInstanciateur, TObjetInterfacable)

  explicit TCustomInstanciateur(const TClasse* AClasse) : TImplemente(true), FClasse(AClasse) {}

  IPtr<IInterface> InstancierInterface() override;

 protected:
  const TClasse* FClasse;
};
