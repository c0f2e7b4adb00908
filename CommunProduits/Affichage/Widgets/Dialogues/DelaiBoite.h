#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Noyau/Timer.h"

class TKzCustomBoiteDeDialogue;

// A countdown that closes its box with mrOk, as if the user had confirmed. Main thread.

class IDelai : public IInterface {
 public:
  static constexpr TGUID IID{"{DB79A92D-6C78-4E8C-AA51-07D518D650BC}"};
  using Parent = IInterface;

  // The delay in ms; 0 when none runs.
  virtual uint32_t GetDelai() = 0;
  // Another value restarts the count from now; 0 stops it.
  virtual void SetDelai(uint32_t AMs) = 0;
};

// Owned by its box (the owner); its timer goes with it, so a freed box is never closed.
class TKzCustomDelai : public TImplemente<TComponent, IDelai> {
 public:
  KZ_CLASSE(TKzCustomDelai, TComponent)
  // Without a box (an owner that is none), setting a delay does nothing.
  TKzCustomDelai(TCleComposant ACle, TComponent* AOwner);

  uint32_t GetDelai() override;
  void SetDelai(uint32_t AMs) override;

 private:
  // Stays enabled: a box still shown gets mrOk again at each expiry.
  void Expirer(TObject* ASender);

  TKzCustomBoiteDeDialogue* FBoite;  // the owner
  TTimer* FTimer = nullptr;          // owned
};
