/*
 * Tells whether a component was freed while the guard existed: an inner witness component
 * registers for its free notification, clears its pointer when the removal arrives, and a null
 * pointer is then the answer.
 */
#include "CommunProduits/Affichage/Listes/GardeLiberation.h"

class TGardeLiberation::TTemoin final : public TComponent {
 public:
  KZ_CLASSE(TTemoin, TComponent)
  using TComponent::TComponent;

  void Surveiller(TComponent* AComposant) {
    FSurveille = AComposant;
    AComposant->FreeNotification(this);
  }
  void Oublier() {
    // After a removal the pointer is already null, so a freed component is not called.
    if (FSurveille) FSurveille->RemoveFreeNotification(this);
    FSurveille = nullptr;
  }
  bool Libere() const { return FSurveille == nullptr; }

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FSurveille) FSurveille = nullptr;
  }

 private:
  TComponent* FSurveille = nullptr;
};

TGardeLiberation::TGardeLiberation(TComponent* AComposant)
    : FTemoin(CreerComposant<TTemoin>(nullptr)) {
  FTemoin->Surveiller(AComposant);
}

TGardeLiberation::~TGardeLiberation() {
  // Unregistered first, so that the component keeps no link to a destroyed witness.
  FTemoin->Oublier();
  Detruire(FTemoin);
}

bool TGardeLiberation::Liberee() const { return FTemoin->Libere(); }
