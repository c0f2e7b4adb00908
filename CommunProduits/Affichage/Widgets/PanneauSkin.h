#pragma once

#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Skinnable.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

// The skinned panel: a panel taking the skin data of its parents and handing them down, and
// relaying its activation to its controls. Main thread.
class TKzSkinPanel : public TImplemente<TAvecSkin<TPanel>, ITransmetteurActivable> {
 public:
  KZ_CLASSE(TKzSkinPanel, TPanel)
  TKzSkinPanel(TCleComposant ACle, TComponent* AOwner);

  TNotifyEvent GetSurActivation() override { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivation(const TNotifyEvent& AEvenement) override {
    FTransmetteur.SetSurActivationB(AEvenement);
  }
  void MAJActivationDesDescandants(bool AActivation) override {
    FTransmetteur.MAJActivationDesDescandants(AActivation);
  }

  // Takes its new parents' skin data when it has none yet.
  void SetParent(TWinControl* AParent) override;

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  TKzTransmetteurActivation FTransmetteur{this};
};
