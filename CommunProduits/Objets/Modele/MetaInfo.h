#pragma once

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Objets/Modele/ObjetInterfacableExtensible.h"

class IMetaInfoClasse;

class IMetaInfo : public IInterfaceExtensible {
 public:
  static constexpr TGUID IID{"{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}"};
  using Parent = IInterfaceExtensible;

  virtual String GetNom() = 0;
};

class IMetaInfoClasse : public IMetaInfo {
 public:
  static constexpr TGUID IID{"{1032C9E9-1AF3-4EB9-BB34-476839E930CA}"};
  using Parent = IMetaInfo;

  virtual const TClasse* GetClasse() = 0;
  virtual IPtr<IMetaInfoClasse> GetParent() = 0;  // null for the root class
};

class IAvecMetaInfoClasse : public IInterface {
 public:
  static constexpr TGUID IID{"{754F21B9-99BF-4CA4-99E3-26A933E11CAA}"};
  using Parent = IInterface;

  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

class ICacheGuid : public IInterface {
 public:
  static constexpr TGUID IID{"{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}"};
  using Parent = IInterface;

  virtual TGUID GetGuid() = 0;
  virtual void SetGuid(const TGUID& AGuid) = 0;
  virtual bool GetGuidConnu() = 0;
  virtual void SetGuidConnu(bool AGuidConnu) = 0;
};

// Meta-information of a serialisable kind, registered under a GUID and names. Factories are
// attached to it as delegated interfaces.
class TMetaInfo
    : public TImplemente<TObjetInterfacableExtensible, ICacheGuid, IAvecMetaInfoClasse, IMetaInfo> {
 public:
  KZ_CLASSE(TMetaInfo, TObjetInterfacableExtensible)

  TMetaInfo(const TGUID& AGuid, bool AGuidConnu, String ANom);

  String GetNom() override { return FNom; }
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
  bool AjouterInterfaceDeleguee(const TGUID& AGuid, IAvecConteneur* ADelegue) override {
    return TObjetInterfacableExtensible::AjouterInterfaceDeleguee(AGuid, ADelegue);
  }

  TGUID GetGuid() override { return FGuid; }
  void SetGuid(const TGUID& AGuid) override { FGuid = AGuid; }
  bool GetGuidConnu() override { return FGuidConnu; }
  void SetGuidConnu(bool AGuidConnu) override { FGuidConnu = AGuidConnu; }

 private:
  TGUID FGuid;
  bool FGuidConnu;
  String FNom;
};

// Meta-information of a class, chained to that of its parent class.
class TMetaInfoClasse : public TImplemente<TMetaInfo, IMetaInfoClasse> {
 public:
  KZ_CLASSE(TMetaInfoClasse, TMetaInfo)

  TMetaInfoClasse(String ANom, const TClasse* AClasse, IPtr<IMetaInfoClasse> AParent);

  const TClasse* GetClasse() override { return FClasse; }
  IPtr<IMetaInfoClasse> GetParent() override { return FParent; }
  String GetNom() override { return TMetaInfo::GetNom(); }
  bool AjouterInterfaceDeleguee(const TGUID& AGuid, IAvecConteneur* ADelegue) override {
    return TMetaInfo::AjouterInterfaceDeleguee(AGuid, ADelegue);
  }

 private:
  const TClasse* FClasse;
  IPtr<IMetaInfoClasse> FParent;
};

// The registry: each meta-information under its GUID (when it has one) and in the list of each of
// its names, names upper-cased without regard to the user's locale. Several may share a name.
class TListeMetaInfo {
 public:
  IPtr<IMetaInfo> GetMetaInfo(const TGUID& AGuid, const String& ANom,
                              std::initializer_list<String> AAutresNoms = {});
  IPtr<IMetaInfoClasse> GetMetaInfoClasse(const TClasse* AClasse);
  // The one registered under that name, whatever its letter case; null when none or several.
  IPtr<IMetaInfo> GetMetaInfoParNom(const String& ANom);

 private:
  std::unordered_map<String, std::vector<IPtr<IMetaInfo>>> FAssocStringInterface;
  std::unordered_map<TGUID, IPtr<IMetaInfo>, HachageGuid> FAssocGuidInterface;
};
