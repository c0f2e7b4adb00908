/*
 * Holds the state of shared commands and passes each change on to the clients that show it.
 * Setters store a value and call Modifiee, while Execute refreshes the action through Update
 * before deciding whether it may run. An action and its list point at each other without owning,
 * so SetActionList and the free notifications keep both sides in step.
 */
#include "CommunProduits/Affichage/Plateforme/Actions.h"

#include <algorithm>

void TCustomAction::Modifiee() {
  // Iterates over a copy, since a client may add or remove clients while it reacts.
  for (TComponent* client : std::vector<TComponent*>(FClients))
    if (auto* lien = dynamic_cast<TClientAction*>(client)) lien->ActionModifiee();
}

void TCustomAction::SetCaption(StringView ACaption) {
  FCaption = String(ACaption);
  Modifiee();
}

void TCustomAction::SetEnabled(bool AEnabled) {
  // While the list is in this state, a request to disable becomes a request to enable.
  if (FActionList && FActionList->FState == asSuspendedEnabled) AEnabled = true;
  if (AEnabled == FEnabled) return;
  FEnabled = AEnabled;
  Modifiee();
}

void TCustomAction::SetChecked(bool AChecked) {
  if (AChecked == FChecked) return;
  FChecked = AChecked;
  // Only checking enters this branch, so unchecking the others goes no deeper. FChecked is already
  // set, so clients told meanwhile see the new state.
  if (AChecked && GroupIndex > 0 && FActionList)
    for (TCustomAction* autre : FActionList->FActions)
      if (autre != this && autre->GroupIndex == GroupIndex) autre->SetChecked(false);
  Modifiee();
}

void TCustomAction::SetVisible(bool AVisible) {
  if (AVisible == FVisible) return;
  FVisible = AVisible;
  Modifiee();
}

void TCustomAction::SetHint(StringView AHint) {
  FHint = String(AHint);
  Modifiee();
}

void TCustomAction::SetImageIndex(int32_t AImageIndex) {
  FImageIndex = AImageIndex;
  Modifiee();
}

void TCustomAction::SetShortCut(TShortCut AShortCut) {
  FShortCut = AShortCut;
  Modifiee();
}

void TCustomAction::SetActionList(TCustomActionList* AActionList) {
  if (AActionList == FActionList) return;
  if (FActionList) {
    std::erase(FActionList->FActions, this);
    RemoveFreeNotification(FActionList);
  }
  FActionList = AActionList;
  if (FActionList) {
    FActionList->FActions.push_back(this);
    FreeNotification(FActionList);
  }
}

bool TCustomAction::Update() {
  if (FActionList) {
    if (FActionList->FState != asNormal) return false;
    bool traite = false;
    if (FActionList->OnUpdate) FActionList->OnUpdate(this, traite);
    if (traite) return true;
  }
  if (OnUpdate) {
    OnUpdate(this);
    return true;
  }
  // Reached only when no update handler took the action: it then follows the presence of
  // OnExecute, which also enables it again.
  if (DisableIfNoHandler) SetEnabled(static_cast<bool>(OnExecute));
  return false;
}

bool TCustomAction::Execute() {
  if (FActionList && FActionList->FState == asSuspended) return false;
  Update();
  if (!FEnabled) return false;
  // Outside a group this toggles. In a group it only checks: with GroupIndex 2 and FChecked true
  // the value is true, so nothing changes.
  if (AutoCheck) SetChecked(!FChecked || GroupIndex > 0);
  if (FActionList) {
    bool traite = false;
    if (FActionList->OnExecute) FActionList->OnExecute(this, traite);
    if (traite) return true;
  }
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

void TCustomAction::MettreAJourEtape(uint64_t AEtape) {
  // The field starts at 0, so a first step numbered 0 would update nothing.
  if (FEtapeMiseAJour == AEtape) return;
  FEtapeMiseAJour = AEtape;
  Update();
}

bool TCustomAction::HandlesShortCut(TShortCut AShortCut) const {
  return AShortCut != scNone &&
         (AShortCut == FShortCut ||
          std::ranges::find(SecondaryShortCuts, AShortCut) != SecondaryShortCuts.end());
}

void TCustomAction::AjouterClient(TComponent* AClient) {
  if (std::ranges::find(FClients, AClient) != FClients.end()) return;
  FClients.push_back(AClient);
  FreeNotification(AClient);
}

void TCustomAction::RetirerClient(TComponent* AClient) {
  std::erase(FClients, AClient);
  RemoveFreeNotification(AClient);
}

void TCustomAction::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  std::erase(FClients, AComponent);
  // The list is going away, so the pointer is just dropped, without touching its FActions.
  if (AComponent == FActionList) FActionList = nullptr;
}

void TCustomAction::AvantDestruction() {
  TComponent::AvantDestruction();
  // Leaves the list so that its FActions keeps no pointer to a freed action.
  SetActionList(nullptr);
}

void TCustomActionList::SetState(TActionListState AState) {
  FState = AState;
  if (AState == asSuspendedEnabled)
    for (TCustomAction* action : FActions) action->SetEnabled(true);
}

bool TCustomActionList::IsShortCut(TShortCut AShortCut) {
  // Works on a copy because a handler may change FActions. An action that has the shortcut but
  // does not run, such as a disabled one, lets the search go on.
  for (TCustomAction* action : std::vector<TCustomAction*>(FActions))
    if (action->HandlesShortCut(AShortCut) && action->Execute()) return true;
  return false;
}
