#pragma once

#include "CommunProduits/Affichage/Noyau/Composants.h"

// Told when the watched component is freed: a message handled inside a cell's editor may free the
// grid or its form, and a loop around the editor must then leave without touching it.
class TTemoinLiberation : public TComponent {
 public:
  KZ_CLASSE(TTemoinLiberation, TComponent)
  using TComponent::TComponent;

  void Surveiller(TComponent* AComposant) {
    FSurveille = AComposant;
    AComposant->FreeNotification(this);
  }
  bool Libere() const { return FSurveille == nullptr; }
  void Oublier() {
    if (FSurveille) FSurveille->RemoveFreeNotification(this);
    FSurveille = nullptr;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FSurveille) FSurveille = nullptr;
  }

 private:
  TComponent* FSurveille = nullptr;
};

// The watcher lives as long as the loop, whatever becomes of the component.
struct TTemoinPortee {
  explicit TTemoinPortee(TComponent* AComposant)
      : Temoin(CreerComposant<TTemoinLiberation>(nullptr)) {
    Temoin->Surveiller(AComposant);
  }
  ~TTemoinPortee() {
    Temoin->Oublier();
    Detruire(Temoin);
  }
  TTemoinPortee(const TTemoinPortee&) = delete;
  TTemoinPortee& operator=(const TTemoinPortee&) = delete;
  TTemoinLiberation* Temoin;
};
