#pragma once

#include <memory>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "console/coquille/StructureMenu.h"

class TMenuItem;

// The sectors of the "Configuration" menu, in display order inside "SecteurMenuConfiguration".
inline constexpr char16_t kSecteurMenuConfiguration[] = u"SecteurMenuConfiguration";
inline constexpr char16_t kSecteurConfigurationVesk1[] = u"SecteurConfigurationVesk1";
inline constexpr char16_t kSecteurConfigurationVesk2[] = u"SecteurConfigurationVesk2";
inline constexpr char16_t kSecteurConfigurationTuto[] = u"SecteurConfigurationTuto";
inline constexpr char16_t kSecteurConfigurationConfig[] = u"SecteurConfigurationConfig";
inline constexpr char16_t kSecteurConfigurationAdmin[] = u"SecteurConfigurationAdmin";
inline constexpr char16_t kSecteurAPropos[] = u"SecteurAPropos";

// The actions of a main window's "Configuration" menu laid out in named sectors, each after a
// separator, and brought into the menu item it is attached to. Least form: "A propos ..." only,
// which does nothing until someone gives it a handler (Action_APropos()->OnExecute). Actions
// others add go into its action list and are freed with it; so are the items it made.
//
// Thread: main thread.
class TGestionMenuConfiguration : public TComponent {
 public:
  KZ_CLASSE(TGestionMenuConfiguration, TComponent)
  TGestionMenuConfiguration(TCleComposant ACle, TComponent* AOwner);
  ~TGestionMenuConfiguration() override;

  // Remembers AMenuItem (not owned; it must outlive this object or be detached by its freeing),
  // gives it the actions' images when it has none, and builds the menu.
  void AttacherAuMenu(TMenuItem* AMenuItem);
  // When attached, the whole structure into the item.
  void ReconstruireMenu();
  // AAction joins the action list (this object owns it from then on) and ASecteur at APosition;
  // the menu is rebuilt. An unknown sector raises EArgumentException and frees nothing.
  void AjouterActionConfiguration(StringView ASecteur, TAction* AAction,
                                  TypePositionDansSecteur APosition);

  TAction* Action_APropos() const { return FAction_APropos; }
  TActionList* ActionsMenuConfiguration() const { return FActions; }
  TStructureMenu& Structure() { return *FStructure; }
  TMenuItem* GetMenuItem() const { return FMenuItem; }

 protected:
  void AfterConstruction() override;
  void AvantDestruction() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  TActionList* FActions = nullptr;     // owned as a component
  TAction* FAction_APropos = nullptr;  // owned as a component
  std::unique_ptr<TStructureMenu> FStructure;
  TMenuItem* FMenuItem = nullptr;  // not owned
};
