#pragma once

#include <memory>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"

// The process-wide event manager: its multicast invokers carry the program's notifications, such
// as the closing of the application, to whoever subscribed.
class IGestionGlobaleEvenements : public IInterface {
 public:
  static constexpr TGUID IID{"{B687BBC8-AF2D-44AE-BD9F-EB8D62C33AF0}"};
  using Parent = IInterface;

  // Owned by the event manager.
  virtual TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() = 0;
};

// Fired once by the application's stop step, after the settings files and the special folders
// are gone, while the event manager still exists.
using TNotifFermetureApplication = TDelegue<void()>;

class TGestionGlobaleEvenements final
    : public TImplemente<TObjetInterfacable, IGestionGlobaleEvenements> {
 public:
  KZ_CLASSE(TGestionGlobaleEvenements, TObjetInterfacable)
  TGestionGlobaleEvenements()
      : TImplemente(true),
        FGestionnaireInvocateurs(
            std::make_unique<TGestionnaireInvocateursMultiples>(geiAbandonner)) {}

  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override {
    return FGestionnaireInvocateurs.get();
  }

 private:
  std::unique_ptr<TGestionnaireInvocateursMultiples> FGestionnaireInvocateurs;
};
