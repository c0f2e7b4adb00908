#pragma once

#include "CommunProduits/Serialisation/Descriptions/InfoMethode.h"

// The description of one remotely callable interface, which drives the marshalling of its calls:
// its methods in slot order, the three of IInterface first ("QueryInterface", "_AddRef",
// "_Release").
class IInfoServiceInvocable : public IInterface {
 public:
  static constexpr TGUID IID{"{9CD0A60C-5742-45A3-9147-B151E1CAF5DB}"};
  using Parent = IInterface;

  virtual TGUID GetGuidService() = 0;
  // Unchecked: AIndice must be below NombreMethodes.
  virtual TInfoMethodeServiceInvocable* GetMethode(int32_t AIndice) = 0;
  // The first method of that name, case ignored; null when none.
  virtual TInfoMethodeServiceInvocable* ChercherMethode(StringView ANom) = 0;
  virtual int32_t NombreMethodes() = 0;
  virtual String GetNomService() = 0;
  virtual int32_t GetAutorisationsSpeciales() = 0;
  // Whether no parameter of any method has mpSortant; unless AToutes, parameters that also have
  // mpEntrant are tolerated.
  virtual bool SansParametreSortant(bool AToutes) = 0;
};

// Implemented by the objects that carry a service description (the proxies).
class IAvecInfoServiceInvocable : public IInterface {
 public:
  static constexpr TGUID IID{"{AFF270EC-4244-46DB-965F-6E11AC8CDDD3}"};
  using Parent = IInterface;

  virtual IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() = 0;
};

// Frees itself at its last release; kept through IInfoServiceInvocable.
class TInfoServiceInvocable : public TImplemente<TObjetInterfacable, IInfoServiceInvocable, IFSTout,
                                                 IFSSerialisationGeneriqueV1, IFSPourTrace> {
 public:
  KZ_CLASSE(TInfoServiceInvocable, TObjetInterfacable)

  explicit TInfoServiceInvocable(int32_t AAutorisationsSpeciales)
      : TImplemente(true), FAutorisationsSpeciales(AAutorisationsSpeciales) {}

  TGUID GetGuidService() override { return FGuidService; }
  void SetGuidService(const TGUID& AGuid) { FGuidService = AGuid; }
  String GetNomService() override { return FNomService; }
  void SetNomService(String ANom) { FNomService = std::move(ANom); }
  int32_t GetAutorisationsSpeciales() override { return FAutorisationsSpeciales; }
  TInfoMethodeServiceInvocable* GetMethode(int32_t AIndice) override {
    return FMethodes[static_cast<size_t>(AIndice)].get();
  }
  TInfoMethodeServiceInvocable* ChercherMethode(StringView ANom) override;
  int32_t NombreMethodes() override { return static_cast<int32_t>(FMethodes.size()); }
  bool SansParametreSortant(bool AToutes) override;

  // Destroys the descriptions beyond ANombre and makes empty ones for the new places.
  void SetNombreMethodes(int32_t ANombre);

  // GUID, name, AutorisationsSpeciales, method count, each method.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // GUID, name, method count, each method; reading sets AutorisationsSpeciales to 256.
  void SerialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  void EcrireMethodes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  void LireMethodes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  TGUID FGuidService;
  String FNomService;
  int32_t FAutorisationsSpeciales;
  std::vector<TPossede<TInfoMethodeServiceInvocable>> FMethodes;
};

// The authorisations a version 1 description reads as.
inline constexpr int32_t kAutorisationsSpecialesV1 = 256;
