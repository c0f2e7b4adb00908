#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/EtatsDessinProprietaire.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Base/Geometrie.h"

class TBitmap;
class TCanvas;
class TImageList;
class TMenu;

// maParent: the parent item's, the menu's for the top-level items.
enum TMenuItemAutoFlag : uint8_t { maAutomatic, maManual, maParent };
using TMenuAutoFlag = TMenuItemAutoFlag;

KZ_DECLARER_EXCEPTION(EMenuError, Exception);

using TMenuDrawItemEvent = TDelegue<void(TObject*, TCanvas*, TRect, bool)>;
using TAdvancedMenuDrawItemEvent = TDelegue<void(TObject*, TCanvas*, TRect, TOwnerDrawState)>;
// Width and height come in with the layer's own measure.
using TMenuMeasureItemEvent = TDelegue<void(TObject*, TCanvas*, int32_t&, int32_t&)>;

// A menu item and its sub-items. The sub-items are listed, not owned: their owner frees them, and
// a freed item leaves its parent's list; freeing an item frees the sub-items still listed. An item
// linked to an action shows its caption, states, hint, image and shortcut, and its click executes
// it.
//
// Thread: main thread.
class TMenuItem : public TComponent, public TClientAction {
 public:
  KZ_CLASSE(TMenuItem, TComponent)
  TMenuItem(TCleComposant ACle, TComponent* AOwner);
  ~TMenuItem() override;

  String Caption;  // "&" marks the accelerator
  TShortCut ShortCut = scNone;
  bool Enabled = true;
  bool Visible = true;
  bool RadioItem = false;
  uint8_t GroupIndex = 0;
  bool Default = false;
  bool AutoCheck = false;
  String Hint;
  // The image of the menu's Images drawn in the check column; else the item's Bitmap, if any.
  int32_t ImageIndex = -1;
  // An automatic item without accelerator shows one (LegendeMenu).
  TMenuItemAutoFlag AutoHotkeys = maParent;
  TNotifyEvent OnClick;
  // Painting and measuring of owner-drawn menus (TMenu::OwnerDraw, or a handler set): the
  // advanced drawing first, else the plain one, else the layer's.
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;

  // A separator's caption is "-".
  bool IsLine() const { return Caption == u"-"; }
  // The number WM_COMMAND carries for this item, unique among the living items.
  uint16_t GetCommand() const { return FCommand; }
  // The menu whose tree holds the item; null when none.
  TMenu* GetMenu() const;
  // Owned, made empty at the first call; drawn transparent in the check column.
  TBitmap* GetBitmap();
  // Null while none was asked for.
  const TBitmap* Bitmap() const { return FBitmap.get(); }
  // AutoHotkeys resolved through the parents and the menu.
  bool AccelerateursAutomatiques() const;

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
  // Linking copies the action's properties; its later changes follow, but for an ImageIndex set
  // on the item since, which stays.
  void SetAction(TCustomAction* AAction);

  // The images of the sub-items and of theirs, before the menu's Images; null when none. Given
  // not owned, or owned with SetSubMenuImagesPossedees; the owned list is freed when replaced.
  TImageList* GetSubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(TImageList* AImages);
  void SetSubMenuImagesPossedees(std::unique_ptr<TImageList> AImages);
  bool PossedeSubMenuImages() const { return FSubMenuImagesPossedees != nullptr; }
  // The list ImageIndex is drawn from: the nearest parent's SubMenuImages, else the menu's Images.
  const TImageList* ImagesElement() const;

  // maParent: the parent item's, the menu's for the top-level items.
  TMenuItemAutoFlag AutoLineReduction = maParent;
  // AutoLineReduction resolved through the parents and the menu.
  bool ReductionLignesAutomatique() const;
  // With automatic line reduction, hides the separator lines that come first or last among the
  // visible sub-items or right after another shown line, and shows the others; true when one
  // changed.
  bool RethinkLines();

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
  void SuivreAction(bool ATout);

  TCustomAction* FAction = nullptr;
  int32_t FImageAction = -1;  // the action's ImageIndex when last followed
  TImageList* FSubMenuImages = nullptr;
  std::unique_ptr<TImageList> FSubMenuImagesPossedees;
  uint16_t FCommand = 0;
  TMenu* FMenu = nullptr;  // the menu whose root this item is
  std::unique_ptr<TBitmap> FBitmap;

  friend class TMenu;
};

// The caption an item shows: its Caption, where an automatic item without accelerator gets the
// first letter or digit that no visible sibling before it took, nor any sibling's own "&"
// (case ignored); unchanged when none is free.
String LegendeMenu(const TMenuItem& AElement);

// A menu: its root item, owned, holds the top-level items.
class TMenu : public TComponent {
 public:
  KZ_CLASSE(TMenu, TComponent)
  TMenu(TCleComposant ACle, TComponent* AOwner);

  TMenuItem* GetItems() const { return FItems; }
  // Executes the action of the item whose shortcut it is, or clicks it when enabled; true when it
  // ran.
  bool IsShortCut(TShortCut AShortCut);
  // The item of the tree carrying this command; null when none.
  TMenuItem* FindItemCommand(uint16_t ACommand) const;
  // Items are drawn by their handlers; measured and drawn by the layer otherwise.
  bool OwnerDraw = false;
  // Not owned, and must outlive the menu or be cleared first: the images of the items'
  // ImageIndex, which widen the check column to their width.
  TImageList* Images = nullptr;
  // maParent counts as maAutomatic.
  TMenuAutoFlag AutoHotkeys = maAutomatic;
  TMenuAutoFlag AutoLineReduction = maAutomatic;

 protected:
  void AfterConstruction() override;

 private:
  TMenuItem* FItems = nullptr;  // owned
};

enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };

// A context menu, listed by PopupList while it lives (MenusSurgissants.cpp).
class TPopupMenu : public TMenu {
 public:
  KZ_CLASSE(TPopupMenu, TMenu)
  TPopupMenu(TCleComposant ACle, TComponent* AOwner);
  ~TPopupMenu() override;

  // Shows the menu with its corner (per Alignment) at the screen point and returns once it and
  // its sub-menus have closed; the chosen item's click is posted to PopupList's window and runs
  // after the return, as the platform does. OnPopup runs first, and the linked actions update.
  virtual void Popup(int32_t AX, int32_t AY);
  bool AutoPopup = true;
  TPopupAlignment Alignment = paLeft;
  // The control whose context menu was asked, for the handlers.
  TComponent* PopupComponent = nullptr;
  TNotifyEvent OnPopup;
};

class TMainMenu : public TMenu {
 public:
  KZ_CLASSE(TMainMenu, TMenu)
  using TMenu::TMenu;
};
