#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "console/application/InstanciateurFrameAdminServeur.h"

class TMenu;
class TMenuItem;

// The action of a sub-menu made for the active entity: visible while one of its items, updated
// in turn, is visible and no separator, so that a sub-menu whose entries are all hidden goes; its
// parent's is looked at again when that changes. Executing it does nothing. Main thread.
class TActionVerifierFilsVisible final : public TAction {
 public:
  KZ_CLASSE(TActionVerifierFilsVisible, TAction)
  TActionVerifierFilsVisible(TCleComposant ACle, TComponent* AOwner, StringView ACaption,
                             TMenuItem* AMenuItem);

  TMenuItem* GetMenuItem() const { return FMenuItem; }

 private:
  void SurMiseAJour(TObject* ASender);
  void SurExecution(TObject*) {}

  String FLibelle;
  TMenuItem* FMenuItem;  // its owner
};

// The items added to a menu for one rank (the active entity's banner is rank 0), remembered in
// the order they were made so that they go again. Main thread.
class TMenusAjoutes {
 public:
  TMenusAjoutes() = default;
  TMenusAjoutes(const TMenusAjoutes&) = delete;
  TMenusAjoutes& operator=(const TMenusAjoutes&) = delete;
  ~TMenusAjoutes() { Retirer(); }

  // Each description's sub-menu path found or made, then its actions put in the last one, each
  // item at its place (PlaceParmi); APositionBouclier (-1: none) is the image of the actions that
  // need rights the console lacks. Then every top-level entry updates its items' actions.
  void Ajouter(TMenu& AMenu, const std::vector<TypeInfosMenus>& AMenus, int32_t APositionBouclier);
  // Freed from the last made to the first.
  void Retirer();
  const std::vector<TMenuItem*>& Items() const { return FItems; }

  // Where an item of group AGroupe goes among AParent's items: before the first that compares
  // after it, else at the end. A separator comes first in its group, then an item without
  // handler nor sub-items; items with handler or sub-items go by caption in the user's locale.
  static int32_t PlaceParmi(const TMenuItem& AParent, const TMenuItem& AItem, uint8_t AGroupe);

 private:
  TMenuItem* Inserer(TMenuItem& AParent, TMenuItem* AItem, uint8_t AGroupe);

  std::vector<TMenuItem*> FItems;  // owned by their parents; freed by Retirer
};
