#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Application/TraitementDiffere.h"

KZ_DECLARER_EXCEPTION(EMenuError, Exception);

// A menu item and its sub-items. The sub-items are listed, not owned: their owner frees them, and
// a freed item leaves its parent's list; freeing an item frees the sub-items still listed. An item
// linked to an action shows its caption, states, hint, image and shortcut, and its click executes
// it.
//
// Thread: main thread.
class TMenuItem : public TComponent, public TClientAction {
 public:
  KZ_CLASSE(TMenuItem, TComponent)
  using TComponent::TComponent;

  String Caption;  // "&" marks the accelerator
  TShortCut ShortCut = scNone;
  bool Enabled = true;
  bool Visible = true;
  bool RadioItem = false;
  uint8_t GroupIndex = 0;
  bool Default = false;
  bool AutoCheck = false;
  String Hint;
  int32_t ImageIndex = -1;
  TNotifyEvent OnClick;

  bool GetChecked() const { return FChecked; }
  // A checked radio item unchecks the radio items of its group among its siblings.
  void SetChecked(bool AChecked);

  int32_t GetCount() const { return static_cast<int32_t>(FItems.size()); }
  TMenuItem* GetItems(int32_t AIndex) const;
  TMenuItem* GetParent() const { return FParent; }
  // The position among the parent's items; -1 without parent.
  int32_t GetMenuIndex() const;
  int32_t IndexOf(const TMenuItem* AItem) const;
  // An item already in a menu raises EMenuError.
  void Add(TMenuItem* AItem);
  void Insert(int32_t AIndex, TMenuItem* AItem);
  // Takes the item out of the list without freeing it.
  void Remove(TMenuItem* AItem);
  void Delete(int32_t AIndex);
  // Frees every sub-item.
  void Clear();

  TCustomAction* GetAction() const { return FAction; }
  void SetAction(TCustomAction* AAction);

  // The action's Execute, else AutoCheck toggles Checked and OnClick runs; a disabled item does
  // nothing.
  virtual void Click();

  // The item whose shortcut it is, this one or among its sub-items, depth first; null when none.
  TMenuItem* FindItemShortCut(TShortCut AShortCut);

 protected:
  void AvantDestruction() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void ActionModifiee() override;

 private:
  bool FChecked = false;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;  // not owned
  TCustomAction* FAction = nullptr;
};

// A menu: its root item, owned, holds the top-level items.
class TMenu : public TComponent {
 public:
  KZ_CLASSE(TMenu, TComponent)
  TMenu(TCleComposant ACle, TComponent* AOwner);

  TMenuItem* GetItems() const { return FItems; }
  // Executes the action of the item whose shortcut it is, or clicks it when enabled; true when it
  // ran.
  bool IsShortCut(TShortCut AShortCut);

 protected:
  void AfterConstruction() override;

 private:
  TMenuItem* FItems = nullptr;  // owned
};

class TPopupMenu : public TMenu {
 public:
  KZ_CLASSE(TPopupMenu, TMenu)
  using TMenu::TMenu;
};

class TMainMenu : public TMenu {
 public:
  KZ_CLASSE(TMainMenu, TMenu)
  using TMenu::TMenu;
};
