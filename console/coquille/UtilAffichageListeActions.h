#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Base/String.h"

class TImageList;
class TMenuItem;

// The action of a category sub-menu's item: after its own update, it is visible exactly when one
// of the item's sub-items, updated in turn, is visible and no separator line.
//
// Thread: main thread.
class THackedAction final : public TCustomAction {
 public:
  KZ_CLASSE(THackedAction, TCustomAction)
  THackedAction(TCleComposant ACle, TComponent* AOwner);

  // Not owned; forgotten when freed.
  TMenuItem* GetMenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* AMenuItem);

  bool Update() override;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  TMenuItem* FMenuItem = nullptr;
};

// Menu items made from an action list: one per action, grouped in sub-menus by the actions'
// categories, the list's images merged into the parent's sub-menu images.
//
// A category "x/A<2>/B" puts its action in sub-menu "B" of sub-menu "A" (image 2 of the list);
// the part before the first "/" is not shown, a category without "/" puts it under the parent.
//
// Thread: main thread.
class TUtilAffichageListeActions {
 public:
  struct TypeInfoCategorie {
    String FTitre;
    int32_t FIndiceImage = -1;  // in the action list's images; -1 for none
    bool operator==(const TypeInfoCategorie&) const = default;
  };

  TUtilAffichageListeActions() = delete;

  // The sub-menu levels of a category, outermost first; none without "/".
  static std::vector<TypeInfoCategorie> DecouperCategorie(StringView ACategorie);

  // AImages becomes AMenuItem's sub-menu images when given and it has none yet.
  static void AjouterListeImage(TImageList* AImages, TMenuItem* AMenuItem);

  // Appends an item per action of AActions under AParent, in category sub-menus, after a
  // separator when ASeparateur and the parent holds items not ending with one; the count of
  // places taken at the parent's level. An empty list leaves the menu alone and gives 0.
  static int32_t ConstruireMenu(TCustomActionList* AActions, TMenuItem* AParent, bool ASeparateur);
};
