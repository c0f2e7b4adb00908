#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "console/application/EntiteAdministrable.h"
#include "console/coquille/ActionAssistance.h"

class TAction;
class TGestionMenuConfiguration;
class TKzSkinData;
class TMainMenu;

// What the active entity's banner adds to the main window's menu: a path of sub-menus from the
// top of the menu, then actions put into the last of them.
enum TypeOptionFabricationMenus : uint8_t {
  OFM_Break = 1,      // a separator before
  OFM_Elevation = 2,  // needs administrator rights: the shield when the console is not root
};
using TypeOptionsFabricationMenus = uint8_t;  // of TypeOptionFabricationMenus

struct TypeInfosMenuPere {
  String Caption;
  bool BREAK = false;  // a separator before the sub-menu when it is made
  int32_t GroupIndex = 0;
};

struct TypeAction {
  TAction* Action = nullptr;  // the entity's
  TypeOptionsFabricationMenus Options = 0;
};

struct TypeInfosMenus {
  std::vector<TypeInfosMenuPere> MenusPeres;
  std::vector<TypeAction> Actions;
};

// The record from parallel lists: parents' captions, break flags and groups; actions and their
// options. Lists of unequal lengths raise EArgumentException.
TypeInfosMenus ConstruireInfosMenus(const std::vector<String>& ACaptions,
                                    const std::vector<bool>& ABreaks,
                                    const std::vector<int32_t>& AGroupes,
                                    const std::vector<TAction*>& AActions,
                                    const std::vector<TypeOptionsFabricationMenus>& AOptions);

// Builds the banner of an entity above its pages in the main window. Main thread.
class IInstanciateurFrameAdminServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{1B9F5E7F-DCD6-4EB0-B831-CA4DB276641A}"};
  using Parent = IInterface;

  // A new banner owned by AOwner (the caller parents and frees it) for AEntite, which outlives
  // it. AGestionMenu (may be null) receives the banner's About handler and actions; AMenus the
  // menus to add; AFournisseur the assistance actions (null: none).
  virtual TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu* AMenu,
                                      TEntiteAdministrable& AEntite, TKzSkinData* ASkinData,
                                      TColor ACouleurFond, StringView ANomImageAssistance,
                                      TGestionMenuConfiguration* AGestionMenu,
                                      std::vector<TypeInfosMenus>& AMenus,
                                      IPtr<IFournisseurActionsAssistance>& AFournisseur) = 0;
};
