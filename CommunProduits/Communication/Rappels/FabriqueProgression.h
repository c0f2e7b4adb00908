#pragma once

// The progress factory over a wait-window factory, possibly another process's: what a caller
// passes to a service that is to show its progress.

#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"

class TFabriqueProgression : public TImplemente<TObjetInterfacable, IFabriqueProgression> {
 public:
  KZ_CLASSE(TFabriqueProgression, TObjetInterfacable)

  explicit TFabriqueProgression(IPtr<IFabriqueProgressionAsync> AFabriqueAsync)
      : TImplemente(true), FFabriqueAsync(std::move(AFabriqueAsync)) {}

  IPtr<IFabriqueProgressionAsync> GetFabriqueAsync() override { return FFabriqueAsync; }
  // A TProgressionFabriqueAsync.
  IPtr<IProgression> Creer(TKzPatienceOptions AOptions, const String& ACaption) override;

 private:
  IPtr<IFabriqueProgressionAsync> FFabriqueAsync;
};

IPtr<IFabriqueProgression> CreerFabriqueProgression(IPtr<IFabriqueProgressionAsync> AFabriqueAsync);
