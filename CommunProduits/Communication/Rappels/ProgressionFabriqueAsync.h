#pragma once

// A gauge whose calls go to a wait-window factory under an identifier of its own; the factory may
// be another process's, so values are sent sparingly. Thread: the application's.

#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"

class TProgressionFabriqueAsync : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  KZ_CLASSE(TProgressionFabriqueAsync, TObjetInterfacable)

  // The factory makes the window. KzPOAvecInterruption is kept only over a factory of this
  // process (IFabriqueProgressionAsyncLocale): no other can tell an interruption.
  TProgressionFabriqueAsync(IPtr<IFabriqueProgressionAsync> AFabriqueAsync,
                            TKzPatienceOptions AOptions, const String& ACaption);

  bool Interruption() override;
  void NettoyerInterruption() override;
  void SetChangeTitre(const String& ATexte) override;
  void SetTexteInfo(const String& ATexte) override;
  int32_t GetValeur() override { return FValeur; }
  // At most one value every 250 ms reaches the factory, except the bounds, which always do.
  void SetValeur(int32_t AValeur) override;
  int32_t GetValeurMin() override;
  void SetValeurMin(int32_t AValeurMin) override;
  int32_t GetValeurMax() override;
  void SetValeurMax(int32_t AValeurMax) override;
  void Avancer(int32_t APas) override;
  TKzPatienceOptions GetOptions() override { return FOptions; }
  void SetOptions(TKzPatienceOptions AOptions) override;
  bool GetVisible() override { return FVisible; }
  // The empty rectangle without a factory of this process.
  TRect GetScreenRect() override;
  void Afficher() override;
  void Masquer() override;

  const TGUID& GetIdentifiant() const { return FIdentifiant; }

 protected:
  // The factory frees the window; a factory that cannot be reached any more is not waited for.
  ~TProgressionFabriqueAsync() override;

 private:
  TGUID FIdentifiant;
  IPtr<IFabriqueProgressionAsync> FFabriqueAsync;
  IPtr<IFabriqueProgressionAsyncLocale> FFabriqueLocale;
  int64_t FProchainEnvoi = 0;
  int32_t FValeur = 0;
  int32_t FDerniereValeurEnvoyee = 0;
  int32_t FValeurMin = 0;
  int32_t FValeurMax = 100;
  TKzPatienceOptions FOptions;
  bool FVisible = false;
};

IPtr<IProgression> CreerProgressionFabriqueAsync(IPtr<IFabriqueProgressionAsync> AFabriqueAsync,
                                                 TKzPatienceOptions AOptions,
                                                 const String& ACaption);
