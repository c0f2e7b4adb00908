/*
 * Moves skin data through the tree of controls in both directions. Init climbs the parents to find
 * data, then passes them to SetKzSkinData, which stores them and sends them down to the
 * descendants before calling the handler.
 */
#include "CommunProduits/Affichage/Controles/Skinnable.h"

void TKzCustomSkinnable::SetKzSkinData(TKzSkinData* ASkinData) {
  if (ASkinData == FKzSkinData) return;
  FKzSkinData = ASkinData;
  TOutilSkinnable::PropagerSkinData(FControl, ASkinData);
  if (ASkinData && FOnInitialiseSkinData) FOnInitialiseSkinData(FKzSkinData);
}

bool TKzCustomSkinnable::IsInitialized() const {
  // In design mode this is true even with no data held, so InitSiNecessaire doesn't search there.
  if (FControl && (FControl->GetComponentState() & csDesigning)) return true;
  return FKzSkinData != nullptr;
}

bool TKzCustomSkinnable::Init() {
  TKzSkinData* donnees = nullptr;
  if (!TOutilSkinnable::ChercherSkinData(FControl, donnees)) return false;
  SetKzSkinData(donnees);
  return true;
}

void TKzCustomSkinnable::InitSiNecessaire() {
  if (!IsInitialized()) Init();
}

void TKzCustomSkinnable::ResetSkinData(bool ATraiteControleFils) {
  if (ATraiteControleFils)
    SetKzSkinData(nullptr);
  else
    FKzSkinData = nullptr;
}

bool TOutilSkinnable::ChercherSkinData(TControl* AControl, TKzSkinData*& ASkinData) {
  ASkinData = nullptr;
  for (TWinControl* parent = AControl ? AControl->GetParent() : nullptr; parent;
       parent = parent->GetParent()) {
    const IPtr<ISkinnable> skinnable = Supports<ISkinnable>(parent);
    // A parent in design mode passes this test too, so the data found may be null with a true
    // result.
    if (skinnable && skinnable->IsInitialized()) {
      ASkinData = skinnable->GetKzSkinData();
      return true;
    }
  }
  return false;
}

void TOutilSkinnable::PropagerSkinData(TControl* AControl, TKzSkinData* ASkinData) {
  auto* fenetre = dynamic_cast<TWinControl*>(AControl);
  if (!fenetre) return;
  for (int32_t i = 0; i < fenetre->GetControlCount(); ++i) {
    TControl* enfant = fenetre->GetControls(i);
    const IPtr<ISkinnable> skinnable = Supports<ISkinnable>(enfant);
    // A skinnable child covers its own descendants through SetKzSkinData. One being destroyed is
    // skipped, but its children are still visited.
    if (skinnable && !(enfant->GetComponentState() & csDestroying))
      skinnable->SetKzSkinData(ASkinData);
    else
      PropagerSkinData(enfant, ASkinData);
  }
}
