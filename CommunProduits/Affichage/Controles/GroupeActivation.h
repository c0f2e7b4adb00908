#pragma once

#include <span>

#include "CommunProduits/Affichage/Controles/InterfaceClientRectAtypique.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

// Disabling or enabling a container carries its controls along, down to the next container that
// relays activation itself; the skinned group box relays so and lays out its children in its
// frame area. Main thread.

class ITransmetteurActivable : public IInterface {
 public:
  static constexpr TGUID IID{"{FA3FC292-502A-49F1-B424-7FA518C6347D}"};
  using Parent = IInterface;

  virtual TNotifyEvent GetSurActivation() = 0;
  virtual void SetSurActivation(const TNotifyEvent& AEvenement) = 0;
  virtual void MAJActivationDesDescandants(bool AActivation) = 0;
};

class TKzTransmetteurActivation {
 public:
  explicit TKzTransmetteurActivation(TControl* AParent) : FParent(AParent) {}

  const TNotifyEvent& GetSurActivationB() const { return FSurActivation; }
  void SetSurActivationB(const TNotifyEvent& AEvenement) { FSurActivation = AEvenement; }
  // The children follow; then, when enabled, SurActivation with the container as Sender.
  void MAJActivationDesDescandants(bool AActivation);
  // Each child takes AActivation; a relaying child relays itself, the others are crossed.
  static void TransmettreActivation(TControl* AControl, bool AActivation,
                                    std::span<TControl* const> AControlsAIgnorer = {});

 private:
  TControl* FParent;
  TNotifyEvent FSurActivation;
};

class TKzCustomGroupBox
    : public TImplemente<TGroupBox, IClientRectAtypique, ITransmetteurActivable> {
 public:
  KZ_CLASSE(TKzCustomGroupBox, TGroupBox)
  TKzCustomGroupBox(TCleComposant ACle, TComponent* AOwner);

  // False: enabling or disabling leaves the children as they are.
  bool GestionActivation = true;

  TRect GetClientRectAtypique() override;
  // The client area AHauteur high, unless aligned to a side or the whole client.
  void SetHauteurClient(int32_t AHauteur);
  void AjusterHauteurAuContenu();

  TNotifyEvent GetSurActivation() override { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivation(const TNotifyEvent& AEvenement) override {
    FTransmetteur.SetSurActivationB(AEvenement);
  }
  void MAJActivationDesDescandants(bool AActivation) override {
    FTransmetteur.MAJActivationDesDescandants(AActivation);
  }

 protected:
  void AdjustClientRect(TRect& ARect) override;
  void Paint() override;
  void WndProc(TMessage& AMessage) override;

 private:
  TKzTransmetteurActivation FTransmetteur{this};
};

class TKzGroupBox : public TKzCustomGroupBox {
 public:
  KZ_CLASSE(TKzGroupBox, TKzCustomGroupBox)
  using TKzCustomGroupBox::TKzCustomGroupBox;
};
