#pragma once

#include <map>
#include <memory>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Application/RegistreMenusDiffere.h"

// The menu items the deferred-processing manager clicks by name. A record goes with its item:
// forms and their menus are freed and made again, so each recorded item is watched (free
// notification), its name then answers nothing and a new item may take it; a click queued for a
// freed item does nothing.
//
// Thread: main thread.
class TRegistreMenusDiffere final : public TComponent, public IRegistreMenusDiffere {
 public:
  KZ_CLASSE(TRegistreMenusDiffere, TComponent)
  using TComponent::TComponent;

  // AMenu: a TMenu or a TMenuItem; the root item of a menu is not recorded, its items are.
  void EnregistrerMenu(TObject* AMenu) override;
  void EnregistrerElementMenu(TObject* AElement) override;
  IPtr<ITraitementDiffere> TraitementMenu(StringView ANomElement, TObject* ASender) override;

 protected:
  void AvantDestruction() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  // The item while it lives, shared with the clicks queued for it.
  using Cellule = std::shared_ptr<TMenuItem*>;

  void EnregistrerNiveau(TMenuItem& AParent);
  void Enregistrer(TMenuItem& AElement);

  std::map<String, Cellule> FElements;
};
