#pragma once

#include <unordered_map>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Named objects and interfaces that every serialiser of one serialisation can reach (the caller's
// session, the database of the articles...), with a parent chain for the names a context does not
// hold itself. Names are case-sensitive.
class IContexteSerialisation : public IInterface {
 public:
  static constexpr TGUID IID{"{665A926C-FCCC-4A68-93AB-744271BB08A1}"};
  using Parent = IInterface;

  // Raise "Élément introuvable" for a name unknown along the whole chain.
  virtual TObject* GetObjet(const String& ANom) = 0;
  // A null object removes the name, uncovering the parent's entry of that name.
  virtual void SetObjet(const String& ANom, TObject* AObjet) = 0;
  virtual IPtr<IInterface> GetInterface(const String& ANom) = 0;
  virtual void SetInterface(const String& ANom, IInterface* AValeur) = 0;
  virtual bool TryGetObjet(const String& ANom, TObject*& AObjet) = 0;
  virtual bool TryGetInterface(const String& ANom, IPtr<IInterface>& AValeur) = 0;
};

// Objects are not owned; interfaces are counted references. A derived context answers names of
// its own by overriding TryGetObjet.
class TContexteSerialisation : public TImplemente<TObjetInterfacable, IContexteSerialisation> {
 public:
  KZ_CLASSE(TContexteSerialisation, TObjetInterfacable)

  explicit TContexteSerialisation(IPtr<IContexteSerialisation> AParent)
      : TImplemente(true), FParent(std::move(AParent)) {}

  using TObjetInterfacable::GetInterface;

  TObject* GetObjet(const String& ANom) override;
  void SetObjet(const String& ANom, TObject* AObjet) override;
  IPtr<IInterface> GetInterface(const String& ANom) override;
  void SetInterface(const String& ANom, IInterface* AValeur) override;
  bool TryGetObjet(const String& ANom, TObject*& AObjet) override;
  bool TryGetInterface(const String& ANom, IPtr<IInterface>& AValeur) override;

 private:
  std::unordered_map<String, TObject*> FObjets;
  std::unordered_map<String, IPtr<IInterface>> FInterfaces;
  IPtr<IContexteSerialisation> FParent;
};
