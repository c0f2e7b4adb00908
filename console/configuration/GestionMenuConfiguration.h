#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/coquille/StructureMenu.h"

class TImageList;
class TMenuItem;

// The sectors of the "Configuration" menu, in display order inside "SecteurMenuConfiguration".
inline constexpr char16_t kSecteurMenuConfiguration[] = u"SecteurMenuConfiguration";
inline constexpr char16_t kSecteurConfigurationVesk1[] = u"SecteurConfigurationVesk1";
inline constexpr char16_t kSecteurConfigurationVesk2[] = u"SecteurConfigurationVesk2";
inline constexpr char16_t kSecteurConfigurationTuto[] = u"SecteurConfigurationTuto";
inline constexpr char16_t kSecteurConfigurationConfig[] = u"SecteurConfigurationConfig";
inline constexpr char16_t kSecteurConfigurationAdmin[] = u"SecteurConfigurationAdmin";
inline constexpr char16_t kSecteurAPropos[] = u"SecteurAPropos";

// The title of the administration tool the menu opens.
inline constexpr char16_t kTitreAdministrationParametresWindows[] =
    u"Administration des paramètres Windows";

// What the menu's actions are handed to, each may be empty.
struct TypeFournisseursMenuConfiguration {
  // "Mettre à jour le fichier vacances": shown while a file is available.
  std::function<bool()> FichierVacancesDisponible;
  std::function<void()> MettreAJourFichierVacances;
  // "Diagnostiquer la connexion réseau ...": its update and its execution; hidden without.
  std::function<void(TAction& AAction)> MettreAJourDiagnosticReseau;
  std::function<void()> ExecuterDiagnosticReseau;
  // The folder "Accéder aux fichiers de configuration ..." opens: its application folder.
  IPtr<IDossierSpecial> DossierSpecial;
  IPtr<ISessionsClientsHttp> Sessions;
  IPtr<IAttente> Attente;
};

// The actions of a main window's "Configuration" menu laid out in named sectors, each after a
// separator, and brought into the menu item it is attached to. Others add their actions into its
// sectors; they go into its action list and are freed with it, and so are the items it made.
// Not administrator, the administration entry carries the elevation shield.
//
// Thread: main thread.
class TGestionMenuConfiguration : public TComponent {
 public:
  KZ_CLASSE(TGestionMenuConfiguration, TComponent)
  // AAffichagesAdminWindows: bits of TypeAffichageConfigAdminWindows, the tool's pages; none
  // hides its entry.
  TGestionMenuConfiguration(TCleComposant ACle, TComponent* AOwner, bool AAProposDeLaBase,
                            bool AGestionProfilsMessagerie,
                            TypeFournisseursMenuConfiguration AFournisseurs,
                            uint8_t AAffichagesAdminWindows);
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
  void SetAffichagesAdminWindows(uint8_t AAffichages) { FAffichagesAdminWindows = AAffichages; }
  uint8_t GetAffichagesAdminWindows() const { return FAffichagesAdminWindows; }

  TActionList* ActionsMenuConfiguration = nullptr;
  TAction* Action_GestionProfilMessagerie = nullptr;
  TAction* Action_ConfigClientsHttp = nullptr;
  TAction* Action_TesterPerformancesConnexion = nullptr;
  TAction* Action_MettreAJourFichierVacances = nullptr;
  TAction* Action_AdministrerParametresWindows = nullptr;
  TAction* Action_AccederFichiersConfiguration = nullptr;
  TAction* Action_APropos = nullptr;
  TAction* Action_AProposDeLaBase = nullptr;
  TAction* Action_ChoixLangues = nullptr;

  TStructureMenu& Structure() { return *FStructure; }
  TMenuItem* GetMenuItem() const { return FMenuItem; }
  // The shield's place in the actions' images; -1 when not shown.
  int32_t GetNumeroImageBouclier() const {
    return Action_AdministrerParametresWindows->GetImageIndex();
  }

 protected:
  void AfterConstruction() override;
  void AvantDestruction() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

  // The updates the console's variant changes.
  virtual void MettreAJourGestionProfilMessagerie(TAction& AAction);
  virtual void MettreAJourAdministrerParametresWindows(TAction& AAction);
  virtual void MettreAJourAccederFichiersConfiguration(TAction& AAction);

  bool GetAProposDeLaBase() const { return FAProposDeLaBase; }

 private:
  TAction* CreerAction(StringView ACaption, void (TGestionMenuConfiguration::*AExecution)(TObject*),
                       void (TGestionMenuConfiguration::*AMiseAJour)(TObject*));

  void ExecuterConfigClientsHttp(TObject*);
  void ExecuterTesterPerformancesConnexion(TObject*);
  void ExecuterMettreAJourFichierVacances(TObject*);
  void ExecuterAdministrerParametresWindows(TObject*);
  void ExecuterAccederFichiersConfiguration(TObject*);
  void ExecuterChoixLangues(TObject*);
  void SurMiseAJour(TObject* ASender);

  bool FAProposDeLaBase;
  bool FGestionProfilsMessagerie;
  TypeFournisseursMenuConfiguration FFournisseurs;
  uint8_t FAffichagesAdminWindows;
  std::unique_ptr<TStructureMenu> FStructure;
  std::unique_ptr<TImageList> FImages;
  TMenuItem* FMenuItem = nullptr;  // not owned
};
