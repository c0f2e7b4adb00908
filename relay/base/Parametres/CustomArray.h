#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/FormatsSerialisation.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "relay/base/Parametres/Parametres.h"

class TCustomArray;

// On an array class's meta-information: the meta-information of its element type.
class IAvecMetaInfoTypeElements : public IInterface {
 public:
  static constexpr TGUID IID{"{34FF173C-9476-45CB-9B80-4FC4BFC1BC8F}"};
  using Parent = IInterface;

  virtual IPtr<IMetaInfo> GetMetaInfoTypeElements() = 0;
  virtual void SetMetaInfoTypeElements(IPtr<IMetaInfo> AMetaInfo) = 0;
};

// On an element type's meta-information: the first array class declared for it (not counted).
class IAvecClasseArray : public IInterface {
 public:
  static constexpr TGUID IID{"{E00FA0F8-A1A0-4D1A-BE95-3F803C92F015}"};
  using Parent = IInterface;

  virtual IMetaInfoClasse* GetClasseArray() = 0;
  virtual void SetClasseArray(IMetaInfoClasse* AMetaInfo) = 0;
  // Told of a later array class of the same element type; nothing changes.
  virtual void SignalerClasseArray(const TClasse& AClasse) = 0;
};

// On an array class's meta-information: a new empty array of the class, owned by the caller.
class IInstanciateurArray : public IInterface {
 public:
  static constexpr TGUID IID{"{B9AD983F-083C-4B52-9A4A-45B3A69D1595}"};
  using Parent = IInterface;

  virtual TPossede<TCustomArray> InstancierArray(int32_t ATaille, int32_t AIncrementTaille) = 0;
};

// A serialisable growable array of values of one type, with its ordering policy: unsorted, marked
// sorted, or kept sorted on every insertion with or without duplicates. Searches are binary when
// the sorted state matches the comparison asked for. The owner frees it (no automatic release).
//
// Taille is a number kept beside the count, not allocated slots: the slots past the count hold
// the empty value by definition, so a stored size allocates nothing.
class TCustomArray : public TImplemente<TObjetSerialisable, IFSPourTrace> {
 public:
  KZ_CLASSE(TCustomArray, TObjetSerialisable)

  TCustomArray(TCreationVirtuelle ACreation, int32_t ATaille, int32_t AIncrementTaille);
  TCustomArray(const TCustomArray&) = delete;
  TCustomArray& operator=(const TCustomArray&) = delete;

  virtual int32_t GetNombreElements() const = 0;
  virtual void SetNombreElements(int32_t ANombre) = 0;
  int32_t GetTaille() const { return FTaille; }
  // Grows the size to ATaille when it is above the count; nothing otherwise.
  void SetTaille(int32_t ATaille);

  virtual void LibererElement(int32_t APosition) = 0;
  virtual int8_t ComparerElements(int32_t APosition1, int32_t APosition2, int32_t AMode) = 0;
  virtual void SerialiserElement(int32_t APosition, IFormatter& AFormateur,
                                 TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserElement(int32_t APosition, IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation AFormat) = 0;
  virtual void Supprimer(int32_t APosition) = 0;
  virtual bool EstValeurNulle(int32_t APosition) = 0;
  // The settings of ASource, not its elements (a concrete class adds them); nothing from itself.
  virtual void Assigner(TCustomArray& ASource);
  // A new array of the same class (its array instantiator), settings and elements.
  TPossede<TCustomArray> Cloner();
  virtual void AjouterTableau(TCustomArray& ASource) = 0;
  virtual void RetirerTableau(TCustomArray& ASource) = 0;
  // Both do nothing outside 0..count-1.
  virtual void Echanger(int32_t APosition1, int32_t APosition2) = 0;
  virtual void Deplacer(int32_t ADepuis, int32_t AVers) = 0;

  // Parameter forms; a parameter of another kind than the element type's raises EIntfCastError.
  virtual void GetElementDansParametre(int32_t APosition, ICustomParametre* AParametre) = 0;
  virtual void SetElementDepuisParametre(int32_t APosition, ICustomParametre* AParametre) = 0;
  virtual void InsererDepuisParametre(ICustomParametre* AParametre, int32_t APosition) = 0;
  virtual int32_t AjouterDepuisParametre(ICustomParametre* AParametre) = 0;
  virtual int32_t SupprimerValeurDepuisParametre(ICustomParametre* AParametre, int32_t ANombre) = 0;
  virtual bool RechercherDepuisParametre(ICustomParametre* AParametre, int32_t AMode,
                                         IInterface* AParamComparaison, int32_t& APosition,
                                         int32_t ADebut, bool AVersAvant) = 0;

  // The class meta-information of an array class, with its array instantiator and linked with its
  // element type's: the first array class of an element type stays the one linked.
  template <class T>
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoArray() {
    IPtr<IMetaInfoClasse> metaInfo = TObjetSerialisable::DeclarerMetaInfoClasse<T>();
    if (!Supports<IAvecMetaInfoTypeElements>(metaInfo))
      LierMetaInfos(metaInfo, T::Classe(), T::DeclarerMetaInfoTypeElements(), &FabriquerArray<T>);
    return metaInfo;
  }

  // LibererElement on every element, then no element.
  void Vider();
  void MarquerNonTrie() { FTrie = false; }

  int32_t GetIncrementTaille() const { return FIncrementTaille; }
  void SetIncrementTaille(int32_t AIncrement) { FIncrementTaille = AIncrement; }
  bool GetLibererElements() const { return FLibererElements; }
  void SetLibererElements(bool ALiberer) { FLibererElements = ALiberer; }
  bool GetTrie() const { return FTrie; }
  int32_t GetModeComparaison() const { return FModeComparaison; }
  void SetModeComparaison(int32_t AMode) { FModeComparaison = AMode; }
  IInterface* GetParamComparaison() const { return FParamComparaison.get(); }
  void SetParamComparaison(IPtr<IInterface> AParam) { FParamComparaison = std::move(AParam); }
  bool GetToujoursTrie() const { return FToujoursTrie; }
  void SetToujoursTrie(bool AToujoursTrie) { FToujoursTrie = AToujoursTrie; }
  bool GetDoublonsAutorises() const { return FDoublonsAutorises; }
  void SetDoublonsAutorises(bool AAutorises) { FDoublonsAutorises = AAutorises; }

  // The settings, the count, then each element; a stored count is checked against the bytes left
  // before anything is allocated.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  using TypeFabriqueArray = TCustomArray* (*)(int32_t ATaille, int32_t AIncrementTaille);
  template <class T>
  static TCustomArray* FabriquerArray(int32_t ATaille, int32_t AIncrementTaille) {
    return Creer<T>(TCreationVirtuelle{false}, ATaille, AIncrementTaille);
  }
  static void LierMetaInfos(const IPtr<IMetaInfoClasse>& AMetaInfoClasse, const TClasse& AClasse,
                            IPtr<IMetaInfo> ATypeElements, TypeFabriqueArray AFabrique);

  // Room for one more element: the size grows by the increment (1 when it is 0 or less).
  void PreparerInsertion();
  // The size never falls below the count.
  void AjusterTaille() {
    if (FTaille < GetNombreElements()) FTaille = GetNombreElements();
  }
  // The smallest bytes a stored element takes, to bound a stored count.
  virtual uint64_t OctetsMinimumElement() const = 0;

 private:
  int32_t FTaille = 0;
  int32_t FIncrementTaille;
  bool FLibererElements = false;
  bool FTrie = true;
  int32_t FModeComparaison = 0;
  IPtr<IInterface> FParamComparaison;
  bool FToujoursTrie = false;
  bool FDoublonsAutorises = true;
};

// At start-up: "IInstanciateurArray", "IAvecMetaInfoTypeElements", "IAvecClasseArray", then the
// string array class.
void EnregistrerMetaInfoArrays();
