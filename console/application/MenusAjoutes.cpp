/*
 * Builds the sub-menus and items that descriptions ask for, puts each at its sorted place, and
 * takes them away again. Ajouter walks or creates the path of parents, then inserts the actions
 * through Inserer, which records each item in FItems for Retirer. A created sub-menu carries an
 * action that shows or hides it according to its items, and a change climbs to the parent's
 * action.
 */
#include "console/application/MenusAjoutes.h"

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

TActionVerifierFilsVisible::TActionVerifierFilsVisible(TCleComposant ACle, TComponent* AOwner,
                                                       StringView ACaption, TMenuItem* AMenuItem)
    : TAction(ACle, AOwner), FLibelle(ACaption), FMenuItem(AMenuItem) {
  SetCaption(FLibelle);
  OnUpdate = TNotifyEvent(this, &TActionVerifierFilsVisible::SurMiseAJour);
  OnExecute = TNotifyEvent(this, &TActionVerifierFilsVisible::SurExecution);
}

// Every item is updated, even once a visible one is found, and before its Visible is read, as the
// update may change it. A sub-menu left with only a separator showing is hidden.
void TActionVerifierFilsVisible::SurMiseAJour(TObject*) {
  SetCaption(FLibelle);
  bool visible = false;
  for (int32_t i = 0; i < FMenuItem->GetCount(); ++i) {
    TMenuItem* fils = FMenuItem->GetItems(i);
    if (TCustomAction* action = fils->GetAction()) action->Update();
    visible = visible || (fils->Visible && !fils->IsLine());
  }
  // This test also ends the recursion: the parent's update below updates this action again, which
  // then finds its visibility already set. SetVisible must therefore come before that update.
  if (visible == GetVisible()) return;
  SetVisible(visible);
  if (TMenuItem* parent = FMenuItem->GetParent())
    if (TCustomAction* action = parent->GetAction()) action->Update();
}

namespace {

bool AvecGestionnaire(const TMenuItem& AItem) {
  return AItem.GetAction() != nullptr || static_cast<bool>(AItem.OnClick);
}

// True when AItem, of group AGroupe, goes before AAutre.
bool Avant(const TMenuItem& AItem, uint8_t AGroupe, const TMenuItem& AAutre) {
  if (AGroupe != AAutre.GroupIndex) return AGroupe < AAutre.GroupIndex;
  // A new separator goes ahead of an existing one in its group too, while another item passes
  // behind them all.
  if (AItem.IsLine()) return true;
  if (AAutre.IsLine()) return false;
  if (!AvecGestionnaire(AItem) && AItem.GetCount() == 0) return true;
  // Equal captions do not count as before, so the later item lands after the earlier one.
  if (AvecGestionnaire(AAutre) || AAutre.GetCount() > 0)
    return ComparerChainesLocale(LOCALE_USER_DEFAULT, 0, AItem.Caption, AAutre.Caption) <
           CSTR_EQUAL;
  return false;
}

}  // namespace

int32_t TMenusAjoutes::PlaceParmi(const TMenuItem& AParent, const TMenuItem& AItem,
                                  uint8_t AGroupe) {
  // With items of groups 1 and 3, one of group 2 gets index 1.
  for (int32_t i = 0; i < AParent.GetCount(); ++i)
    if (Avant(AItem, AGroupe, *AParent.GetItems(i))) return i;
  return AParent.GetCount();
}

TMenuItem* TMenusAjoutes::Inserer(TMenuItem& AParent, TMenuItem* AItem, uint8_t AGroupe) {
  // Later insertions compare themselves with this group.
  AItem->GroupIndex = AGroupe;
  AParent.Insert(PlaceParmi(AParent, *AItem, AGroupe), AItem);
  FItems.push_back(AItem);
  return AItem;
}

void TMenusAjoutes::Ajouter(TMenu& AMenu, const std::vector<TypeInfosMenus>& AMenus,
                            int32_t APositionBouclier) {
  const auto separateur = [this](TMenuItem& AParent, uint8_t AGroupe) {
    auto* ligne = CreerComposant<TMenuItem>(&AParent);
    ligne->Caption = u"-";
    Inserer(AParent, ligne, AGroupe);
  };
  for (const TypeInfosMenus& description : AMenus) {
    TMenuItem* parent = AMenu.GetItems();
    for (const TypeInfosMenuPere& pere : description.MenusPeres) {
      TMenuItem* trouve = nullptr;
      // An existing entry with the same caption is reused, whoever made it; not being in FItems,
      // it survives Retirer unless made here.
      for (int32_t i = 0; i < parent->GetCount() && !trouve; ++i)
        if (parent->GetItems(i)->Caption == pere.Caption) trouve = parent->GetItems(i);
      if (!trouve) {
        const auto groupe = static_cast<uint8_t>(pere.GroupIndex);
        if (pere.BREAK) separateur(*parent, groupe);
        trouve = CreerComposant<TMenuItem>(parent);
        trouve->Caption = pere.Caption;
        // Set before the insertion: without an action the still empty sub-menu would be placed as
        // an item without handler, ahead of the captions.
        trouve->SetAction(CreerComposant<TActionVerifierFilsVisible>(trouve, pere.Caption, trouve));
        Inserer(*parent, trouve, groupe);
      }
      parent = trouve;
    }
    for (const TypeAction& entree : description.Actions) {
      if (!entree.Action) continue;
      const uint8_t groupe = entree.Action->GroupIndex;
      // In a group holding "Ouvrir", adding "Fermer" with a break gives the separator, "Fermer",
      // "Ouvrir".
      if (entree.Options & OFM_Break) separateur(*parent, groupe);
      auto* item = CreerComposant<TMenuItem>(parent);
      item->Caption = entree.Action->GetCaption();
      item->SetAction(entree.Action);
      if ((entree.Options & OFM_Elevation) && APositionBouclier >= 0)
        item->ImageIndex = APositionBouclier;
      Inserer(*parent, item, groupe);
    }
  }
  // Done once all items are in, since a sub-menu's visibility depends on them.
  TMenuItem* racine = AMenu.GetItems();
  for (int32_t i = 0; i < racine->GetCount(); ++i) {
    TMenuItem* haut = racine->GetItems(i);
    for (int32_t j = 0; j < haut->GetCount(); ++j)
      if (TCustomAction* action = haut->GetItems(j)->GetAction()) action->Update();
  }
}

void TMenusAjoutes::Retirer() {
  // Parents were recorded before their children, so going backwards frees no item whose children
  // are still listed.
  while (!FItems.empty()) {
    TMenuItem* item = FItems.back();
    FItems.pop_back();
    Detruire(item);
  }
}
