#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// A context menu described as registered entries: menu items owned elsewhere, copied into the
// popup afresh before each showing, ordered by group, rank and caption, groups parted by lines,
// entries that gather several items shown as sub-menus. Changes to the source items show at the
// next opening. Main thread.

class TListeMenuContextuelItem;

class TMenuContextuelItem {
 public:
  // AMenuItem not owned; null for a sub-menu entry.
  TMenuContextuelItem(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang, int32_t AImageInd,
                      int32_t AImageEna, StringView ACaption);
  ~TMenuContextuelItem();

  TMenuItem* MenuItem() const { return FMenuItem; }
  uint32_t Groupe() const { return FGroupe; }
  uint32_t Rang() const { return FRang; }
  int32_t ImageInd() const { return FImageInd; }
  int32_t ImageEna() const { return FImageEna; }
  // Made empty on first use: the entry becomes a sub-menu entry when it has no source item.
  TListeMenuContextuelItem& ListeSousMenus();
  bool EstSousMenu() const { return !FMenuItem && FListeSousMenusAssocies; }
  // The entry's own caption, else its source item's.
  String GetCaption() const;
  void SetCaption(StringView ACaption) { FCaption = ACaption; }
  // A sub-menu entry reads true and ignores a write; a plain entry is its source item's flag.
  bool GetVisible() const;
  void SetVisible(bool AValeur);
  bool GetEnabled() const;
  void SetEnabled(bool AValeur);

 private:
  TMenuItem* FMenuItem;
  uint32_t FGroupe;
  String FCaption;
  int32_t FImageInd;
  int32_t FImageEna;
  uint32_t FRang;
  std::unique_ptr<TListeMenuContextuelItem> FListeSousMenusAssocies;
};

// Owns its entries.
class TListeMenuContextuelItem {
 public:
  TMenuContextuelItem* Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang,
                               StringView ACaption, int32_t AImageInd, int32_t AImageEna);
  TMenuContextuelItem* GetElements(int32_t APosition) const {
    return FElements[static_cast<size_t>(APosition)].get();
  }
  int32_t GetCount() const { return static_cast<int32_t>(FElements.size()); }
  // By group, rank, then caption (locale-aware, case ignored); equal entries keep their order.
  void Trier();
  // Not owned.
  TImageList* ImageList = nullptr;

 private:
  std::vector<std::unique_ptr<TMenuContextuelItem>> FElements;
};

class TMenuContextuel : public TObjetInterfacable {
 public:
  KZ_CLASSE(TMenuContextuel, TObjetInterfacable)
  // AMenu not owned, and must outlive the model: its OnInitBeforePopup becomes Construire.
  explicit TMenuContextuel(TKzPopupMenu* AMenu);
  ~TMenuContextuel() override;

  // A plain entry; a rank of 0 becomes the number of entries so far.
  TMenuContextuelItem* Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang);
  TListeMenuContextuelItem& Elements() { return FElements; }
  // The popup's items built anew from the entries.
  void Construire(TObject* ASender);

  TNotifyEvent OnAvantConstruction;
  // Sender: the popup menu.
  TNotifyEvent OnApresConstruction;

 protected:
  // ATarget takes ASource's caption, click, visibility in its menu, state, shortcut, image and
  // Tag, and copies of its sub-items.
  virtual void CopierItem(TMenuItem* ASource, TMenuItem* ATarget);
  // Visible, and every item above it visible and enabled.
  virtual bool EstVisibleDansMenu(const TMenuItem* AItem) const;
  // Owned by AOwner, or by the popup menu when null.
  virtual TMenuItem* NouvelItem(TComponent* AOwner);

 private:
  void AjouterSeparateur(TMenuItem& AParent);
  TKzPopupMenu* FPopupMenu;
  TListeMenuContextuelItem FElements;
};
