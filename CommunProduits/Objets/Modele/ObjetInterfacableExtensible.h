#pragma once

#include <memory>
#include <unordered_map>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class IInterfaceExtensible : public IInterface {
 public:
  static constexpr TGUID IID{"{E9500582-8844-43F5-AF12-3923B0E5892D}"};
  using Parent = IInterface;

  // Attaches ADelegue's interface AGuid: the delegate then lives and dies with this object and a
  // query on either finds the interfaces of both. False when ADelegue does not offer AGuid or a
  // delegate is already attached for it.
  virtual bool AjouterInterfaceDeleguee(const TGUID& AGuid, IAvecConteneur* ADelegue) = 0;
};

class IAccesseurInterfaceDeleguee : public IInterface {
 public:
  static constexpr TGUID IID{"{2C8AF4CB-1AD6-4584-BD02-679AFE2DB6FF}"};
  using Parent = IInterface;

  virtual IPtr<IInterface> GetInterfaceDeleguee() = 0;
};

// An interfaced object to which other interfaced objects can be attached at run time.
class TObjetInterfacableExtensible : public TImplemente<TObjetInterfacable, IInterfaceExtensible> {
 public:
  KZ_CLASSE(TObjetInterfacableExtensible, TObjetInterfacable)
  using TImplemente::TImplemente;

  bool AjouterInterfaceDeleguee(const TGUID& AGuid, IAvecConteneur* ADelegue) override;

 protected:
  ~TObjetInterfacableExtensible() override;
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override;

 private:
  using Delegations = std::unordered_map<TGUID, IPtr<IAccesseurInterfaceDeleguee>, HachageGuid>;
  std::unique_ptr<Delegations> FInterfacesDeleguees;  // created on the first attachment
};
