#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Application/TraitementDiffere.h"

class TCustomActionList;
class TImageList;

// What an action's clients (menu items) do when its properties change.
class TClientAction {
 public:
  virtual void ActionModifiee() = 0;

 protected:
  ~TClientAction() = default;
};

// A command that menu items share: they show its caption, states, hint, image and shortcut, and
// their click executes it. Its list may handle its execution and update first; the application
// updates the actions of the visible forms at idle time.
//
// Thread: main thread.
class TCustomAction : public TComponent {
 public:
  KZ_CLASSE(TCustomAction, TComponent)
  using TComponent::TComponent;

  const String& GetCaption() const { return FCaption; }
  void SetCaption(StringView ACaption);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AEnabled);
  bool GetChecked() const { return FChecked; }
  // Checking an action of a group (GroupIndex > 0) unchecks the others of its list.
  void SetChecked(bool AChecked);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AVisible);
  const String& GetHint() const { return FHint; }
  void SetHint(StringView AHint);
  int32_t GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t AImageIndex);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut AShortCut);
  std::vector<TShortCut> SecondaryShortCuts;
  uint8_t GroupIndex = 0;
  bool AutoCheck = false;
  String Category;
  // Without OnExecute, the idle update disables the action.
  bool DisableIfNoHandler = true;
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

  TCustomActionList* GetActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* AActionList);

  // Updates the action, then runs it when enabled (its list's OnExecute first, else OnExecute);
  // true when something ran it.
  virtual bool Execute();
  // The list's OnUpdate, else OnUpdate; true when one of them handled it.
  virtual bool Update();
  bool HandlesShortCut(TShortCut AShortCut) const;
  // For the idle step: Update, unless the action was already updated in step AEtape.
  void MettreAJourEtape(uint64_t AEtape);

  // The clients, told of each change; freed clients leave by free notification.
  void AjouterClient(TComponent* AClient);
  void RetirerClient(TComponent* AClient);

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void AvantDestruction() override;

 private:
  void Modifiee();

  String FCaption;
  bool FEnabled = true;
  bool FChecked = false;
  bool FVisible = true;
  String FHint;
  int32_t FImageIndex = -1;
  TShortCut FShortCut = scNone;
  TCustomActionList* FActionList = nullptr;
  std::vector<TComponent*> FClients;  // not owned
  uint64_t FEtapeMiseAJour = 0;
};

class TAction : public TCustomAction {
 public:
  KZ_CLASSE(TAction, TCustomAction)
  using TCustomAction::TCustomAction;
};

enum TActionListState : uint8_t { asNormal, asSuspended, asSuspendedEnabled };

using TActionEvent = TDelegue<void(TCustomAction*, bool&)>;

// The actions of a form, listed, not owned. A suspended list neither updates nor runs its
// actions; asSuspendedEnabled also enables them all.
class TCustomActionList : public TComponent {
 public:
  KZ_CLASSE(TCustomActionList, TComponent)
  using TComponent::TComponent;

  int32_t GetActionCount() const { return static_cast<int32_t>(FActions.size()); }
  TCustomAction* GetActions(int32_t AIndex) const { return FActions.at(AIndex); }
  TActionListState GetState() const { return FState; }
  void SetState(TActionListState AState);
  // Not owned: the images of the actions' ImageIndex.
  TImageList* Images = nullptr;
  TActionEvent OnExecute;
  TActionEvent OnUpdate;

  // Executes the first action whose shortcut it is and that runs; true when one ran.
  bool IsShortCut(TShortCut AShortCut);

 private:
  friend class TCustomAction;
  TActionListState FState = asNormal;
  std::vector<TCustomAction*> FActions;  // not owned
};

class TActionList : public TCustomActionList {
 public:
  KZ_CLASSE(TActionList, TCustomActionList)
  using TCustomActionList::TCustomActionList;
};
