#pragma once

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The skin holder each skinnable control owns: the skin data it uses, handed down to its
// skinnable descendants (plain containers are crossed), or looked up in its nearest initialised
// skinnable parent. Main thread.

using TEventInitSkinData = TDelegue<void(TKzSkinData*)>;

class TKzCustomSkinnable;

// What a skinnable control exposes of its holder.
class ISkinnable : public IInterface {
 public:
  static constexpr TGUID IID{"{ADFAF31E-B697-40A4-917B-A68180A263C9}"};
  using Parent = IInterface;

  virtual TKzSkinData* GetKzSkinData() = 0;
  virtual void SetKzSkinData(TKzSkinData* ASkinData) = 0;
  virtual bool IsInitialized() = 0;
  virtual TEventInitSkinData GetOnInitialiseSkinData() = 0;
  virtual void SetOnInitialiseSkinData(const TEventInitSkinData& AEvenement) = 0;
  virtual bool GetUseSkinFont() = 0;
  virtual void SetUseSkinFont(bool AValeur) = 0;
  virtual void ResetSkinData(bool ATraiteControleFils) = 0;
};

class TKzCustomSkinnable {
 public:
  explicit TKzCustomSkinnable(TControl* AControl) : FControl(AControl) {}

  TKzSkinData* GetKzSkinData() const { return FKzSkinData; }
  // The same data again do nothing; else stored, handed down, then OnInitialiseSkinData when
  // not null.
  void SetKzSkinData(TKzSkinData* ASkinData);
  // Always when designed; else whether skin data are held.
  bool IsInitialized() const;
  // The nearest initialised skinnable parent's data, taken; whether there were some.
  bool Init();
  void InitSiNecessaire();
  // With ATraiteControleFils, null handed down too; else only this holder forgets.
  void ResetSkinData(bool ATraiteControleFils);
  bool GetUseSkinFont() const { return FUseSkinFont; }
  void SetUseSkinFont(bool AValeur) { FUseSkinFont = AValeur; }
  const TEventInitSkinData& GetOnInitialiseSkinData() const { return FOnInitialiseSkinData; }
  void SetOnInitialiseSkinData(const TEventInitSkinData& AEvenement) {
    FOnInitialiseSkinData = AEvenement;
  }

 protected:
  TControl* FControl;

 private:
  TKzSkinData* FKzSkinData = nullptr;  // not owned
  TEventInitSkinData FOnInitialiseSkinData;
  bool FUseSkinFont = true;
};

// A control exposing its own skin holder as ISkinnable, every call forwarded to the holder.
template <class Base>
class TAvecSkin : public TImplemente<Base, ISkinnable> {
 public:
  using TImplemente<Base, ISkinnable>::TImplemente;

  TKzSkinData* GetKzSkinData() override { return FSkin.GetKzSkinData(); }
  void SetKzSkinData(TKzSkinData* ASkinData) override { FSkin.SetKzSkinData(ASkinData); }
  bool IsInitialized() override { return FSkin.IsInitialized(); }
  TEventInitSkinData GetOnInitialiseSkinData() override { return FSkin.GetOnInitialiseSkinData(); }
  void SetOnInitialiseSkinData(const TEventInitSkinData& AEvenement) override {
    FSkin.SetOnInitialiseSkinData(AEvenement);
  }
  bool GetUseSkinFont() override { return FSkin.GetUseSkinFont(); }
  void SetUseSkinFont(bool AValeur) override { FSkin.SetUseSkinFont(AValeur); }
  void ResetSkinData(bool ATraiteControleFils) override {
    FSkin.ResetSkinData(ATraiteControleFils);
  }
  TKzCustomSkinnable& KzSkinInformations() { return FSkin; }

 protected:
  TKzCustomSkinnable FSkin{this};
};

class TOutilSkinnable {
 public:
  TOutilSkinnable() = delete;
  // Up the parents, the first initialised skinnable one's data; false when none.
  static bool ChercherSkinData(TControl* AControl, TKzSkinData*& ASkinData);
  // Down the children: a skinnable child takes the data (and hands them further), the others
  // are crossed.
  static void PropagerSkinData(TControl* AControl, TKzSkinData* ASkinData);
};
