/*
 * Builds the actions of a configuration menu, sorts them into named sectors and copies the result
 * into a menu item supplied from outside. AfterConstruction creates the action list, the actions,
 * the sector structure and the images, so it must have run before anything is attached or added.
 * One shared handler, SurMiseAJour, decides visibility from the constructor's flags and providers,
 * while the Executer methods pass clicks on to those providers. AvantDestruction empties the
 * attached item while the structure, the images and the actions still exist.
 */
#include "console/configuration/GestionMenuConfiguration.h"

#include <utility>

#include "CommunProduits/Affichage/Dessin/ImagesWic.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/GestionServices/GestionnaireSystemd.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "console/configuration/Fiche_ChoixLangue.h"
#include "console/configuration/SessionsClientsHttpAppGraphique.h"
#include "console/coquille/ConfigAdminWindows.h"
#include "console/coquille/UtilAffichageListeActions.h"

// Each declaration provides a GestionMenuConfiguration_RS_ symbol, which AfterConstruction loads
// for the caption of the matching action.
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, GestionProfilMessagerie,
                    u"Gérer les profils d'envoi d'e-mails");
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, ConfigClientsHttp, u"Configuration HTTP...");
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, TesterPerformancesConnexion,
                    u"Diagnostiquer la connexion réseau ...");
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, MettreAJourFichierVacances,
                    u"Mettre à jour le fichier vacances");
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, AdministrerParametresWindows,
                    u"Administration des paramètres Windows ...");
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, AccederFichiersConfiguration,
                    u"Accéder aux fichiers de configuration de l'application ...");
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, ChoixLangues, u"Langues ...");
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, APropos, u"A propos ...");
KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, AProposDeLaBase, u"A propos de la base ...");

TGestionMenuConfiguration::TGestionMenuConfiguration(
    TCleComposant ACle, TComponent* AOwner, bool AAProposDeLaBase, bool AGestionProfilsMessagerie,
    TypeFournisseursMenuConfiguration AFournisseurs, uint8_t AAffichagesAdminWindows)
    : TComponent(ACle, AOwner),
      FAProposDeLaBase(AAProposDeLaBase),
      FGestionProfilsMessagerie(AGestionProfilsMessagerie),
      FFournisseurs(std::move(AFournisseurs)),
      FAffichagesAdminWindows(AAffichagesAdminWindows) {}

// Defaulted here and not in the header, because destroying the unique_ptr to TImageList needs the
// complete type, which the header only declares.
TGestionMenuConfiguration::~TGestionMenuConfiguration() = default;

// Either handler may be null, and its event then stays unset. The new action is owned by this
// object and joins ActionsMenuConfiguration, so that list must already exist.
TAction* TGestionMenuConfiguration::CreerAction(
    StringView ACaption, void (TGestionMenuConfiguration::*AExecution)(TObject*),
    void (TGestionMenuConfiguration::*AMiseAJour)(TObject*)) {
  auto* action = CreerComposant<TAction>(this);
  action->SetActionList(ActionsMenuConfiguration);
  action->SetCaption(ACaption);
  if (AExecution) action->OnExecute = TNotifyEvent(this, AExecution);
  if (AMiseAJour) action->OnUpdate = TNotifyEvent(this, AMiseAJour);
  return action;
}

// The work is done here and not in the constructor because the updates at the end call virtual
// methods: from the base constructor they would reach the base versions, not those of a derived
// menu.
void TGestionMenuConfiguration::AfterConstruction() {
  TComponent::AfterConstruction();
  CreerComposantDans(ActionsMenuConfiguration, this);
  using T = TGestionMenuConfiguration;
  const auto texte = [](const TChaineRessource& AChaine) { return ChargerChaine(AChaine); };
  // No execution handler is given: here the action only gets an update, which sets its visibility.
  Action_GestionProfilMessagerie = CreerAction(
      texte(GestionMenuConfiguration_RS_GestionProfilMessagerie), nullptr, &T::SurMiseAJour);
  Action_ConfigClientsHttp = CreerAction(texte(GestionMenuConfiguration_RS_ConfigClientsHttp),
                                         &T::ExecuterConfigClientsHttp, nullptr);
  Action_TesterPerformancesConnexion =
      CreerAction(texte(GestionMenuConfiguration_RS_TesterPerformancesConnexion),
                  &T::ExecuterTesterPerformancesConnexion, &T::SurMiseAJour);
  Action_MettreAJourFichierVacances =
      CreerAction(texte(GestionMenuConfiguration_RS_MettreAJourFichierVacances),
                  &T::ExecuterMettreAJourFichierVacances, &T::SurMiseAJour);
  Action_AdministrerParametresWindows =
      CreerAction(texte(GestionMenuConfiguration_RS_AdministrerParametresWindows),
                  &T::ExecuterAdministrerParametresWindows, &T::SurMiseAJour);
  Action_AccederFichiersConfiguration =
      CreerAction(texte(GestionMenuConfiguration_RS_AccederFichiersConfiguration),
                  &T::ExecuterAccederFichiersConfiguration, &T::SurMiseAJour);
  Action_APropos = CreerAction(texte(GestionMenuConfiguration_RS_APropos), nullptr, nullptr);
  // Enabled although nobody handles it yet: the remote list and the banners give it a handler.
  Action_APropos->DisableIfNoHandler = false;
  // It has no update handler, so the visibility set just below from the constructor flag is not
  // recomputed by SurMiseAJour.
  Action_AProposDeLaBase =
      CreerAction(texte(GestionMenuConfiguration_RS_AProposDeLaBase), nullptr, nullptr);
  Action_AProposDeLaBase->SetVisible(FAProposDeLaBase);
  Action_ChoixLangues = CreerAction(texte(GestionMenuConfiguration_RS_ChoixLangues),
                                    &T::ExecuterChoixLangues, &T::SurMiseAJour);

  // The array gives the sectors their order in the menu, and the same array drives the loop that
  // asks for a separator on each of them.
  FStructure = std::make_unique<TStructureMenu>();
  const char16_t* const secteurs[] = {kSecteurConfigurationVesk1, kSecteurConfigurationVesk2,
                                      kSecteurConfigurationTuto,  kSecteurConfigurationConfig,
                                      kSecteurConfigurationAdmin, kSecteurAPropos};
  FStructure->AjouterSecteurs(kSecteurMenuConfiguration,
                              {std::begin(secteurs), std::end(secteurs)});
  for (const char16_t* secteur : secteurs) FStructure->SetSeparateur(secteur, true);
  // Each row puts one action into one sector. A new built-in action needs its row here as well as
  // its creation above, otherwise it exists in the action list but is missing from the menu.
  const struct {
    const char16_t* Secteur;
    TAction* Action;
    TypePositionDansSecteur Position;
  } places[] = {
      {kSecteurConfigurationConfig, Action_GestionProfilMessagerie, auDebut},
      {kSecteurConfigurationConfig, Action_ConfigClientsHttp, aLaFin},
      {kSecteurConfigurationConfig, Action_TesterPerformancesConnexion, aLaFin},
      {kSecteurConfigurationConfig, Action_MettreAJourFichierVacances, aLaFin},
      {kSecteurConfigurationAdmin, Action_AdministrerParametresWindows, aLaSuite},
      {kSecteurConfigurationAdmin, Action_AccederFichiersConfiguration, aLaSuite},
      {kSecteurAPropos, Action_ChoixLangues, aLaFin},
      {kSecteurAPropos, Action_APropos, aLaFin},
      {kSecteurAPropos, Action_AProposDeLaBase, aLaFin},
  };
  for (const auto& place : places)
    FStructure->AjouterActionMenu(place.Secteur, place.Action, place.Position);

  // The action list receives only a raw pointer; FImages keeps ownership. The images are also lent
  // to the menu item in AttacherAuMenu, which is why AvantDestruction has to take them back.
  FImages = std::make_unique<TImageList>(16, 16);
  ActionsMenuConfiguration->Images = FImages.get();
  // The shield is added only for a user who is not administrator. The list is still empty at this
  // point, so a successful AddMasked returns 0, the index then given to the action. If loading or
  // adding fails, the action's image index is left alone.
  if (!GestionnaireSystemd().Administrateur()) {
    TBitmap bouclier;
    if (ChargerIconeBouclierUAC(bouclier) && FImages->AddMasked(&bouclier, clBlack) == 0)
      Action_AdministrerParametresWindows->SetImageIndex(0);
  }
  // Runs the updates now so that visibility is settled before the first menu is built. These six
  // are exactly the actions created with SurMiseAJour; one added with that handler belongs here
  // too.
  for (TAction* action : {Action_GestionProfilMessagerie, Action_TesterPerformancesConnexion,
                          Action_MettreAJourFichierVacances, Action_AdministrerParametresWindows,
                          Action_AccederFichiersConfiguration, Action_ChoixLangues})
    action->Update();
}

void TGestionMenuConfiguration::AvantDestruction() {
  // The items the structure made go with it, before the actions they show.
  if (TMenuItem* item = std::exchange(FMenuItem, nullptr)) {
    // FMenuItem was already set to null by the exchange, so a notification arriving during this
    // cleanup finds nothing left to forget.
    item->RemoveFreeNotification(this);
    // The item outlives FImages, so it must not keep pointing to it. Images that came from
    // elsewhere are left in place.
    if (item->GetSubMenuImages() == FImages.get()) item->SetSubMenuImages(nullptr);
    item->Clear();
  }
  FStructure.reset();
  TComponent::AvantDestruction();
}

// When the attached item is freed before this object, the pointer is dropped, and later calls to
// ReconstruireMenu then do nothing.
void TGestionMenuConfiguration::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FMenuItem) FMenuItem = nullptr;
}

// Null is accepted and detaches: the subscription to the old item ends and the rebuild has no
// target. Attaching the same item again simply renews the subscription.
void TGestionMenuConfiguration::AttacherAuMenu(TMenuItem* AMenuItem) {
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = AMenuItem;
  if (FMenuItem) {
    // Asks the item to report its own destruction, which Notification relies on to clear
    // FMenuItem.
    FMenuItem->FreeNotification(this);
    TUtilAffichageListeActions::AjouterListeImage(FImages.get(), FMenuItem);
  }
  ReconstruireMenu();
}

// Does nothing while no item is attached, so actions can be added beforehand; they are kept in
// FStructure and appear at the next AttacherAuMenu.
void TGestionMenuConfiguration::ReconstruireMenu() {
  if (FMenuItem) FStructure->MettreAJourMenu(FMenuItem, u"");
}

void TGestionMenuConfiguration::AjouterActionConfiguration(StringView ASecteur, TAction* AAction,
                                                           TypePositionDansSecteur APosition) {
  // The sector is checked before anything is touched, so on an unknown name the action keeps its
  // owner and its list. Names are compared without regard to case: "secteurapropos" finds
  // "SecteurAPropos".
  bool connu = false;
  for (const auto& secteur : FStructure->GetSecteurs())
    connu = connu || MajusculesInvariantes(secteur.libelle) == MajusculesInvariantes(ASecteur);
  if (!connu) throw EArgumentException(u"Secteur inconnu");
  // Ownership moves only if needed: the action leaves its former owner, if it has one, before
  // joining this one, so that a single owner frees it.
  if (AAction->GetOwner() != this) {
    if (TComponent* proprietaire = AAction->GetOwner()) proprietaire->RemoveComponent(AAction);
    InsertComponent(AAction);
  }
  AAction->SetActionList(ActionsMenuConfiguration);
  FStructure->AjouterActionMenu(ASecteur, AAction, APosition);
  ReconstruireMenu();
}

// The sender is recognised by comparing addresses with the Action_ members. The cast is unchecked,
// so this handler may only be wired to a TAction.
void TGestionMenuConfiguration::SurMiseAJour(TObject* ASender) {
  auto& action = *static_cast<TAction*>(ASender);
  if (&action == Action_GestionProfilMessagerie) {
    MettreAJourGestionProfilMessagerie(action);
  } else if (&action == Action_TesterPerformancesConnexion) {
    // With a provider, the state of the action is left entirely to it. Without one the entry is
    // disabled and hidden, even if ExecuterDiagnosticReseau was supplied.
    if (FFournisseurs.MettreAJourDiagnosticReseau) {
      FFournisseurs.MettreAJourDiagnosticReseau(action);
    } else {
      action.SetEnabled(false);
      action.SetVisible(false);
    }
  } else if (&action == Action_MettreAJourFichierVacances) {
    // The first operand guards the call, since invoking an empty std::function throws. No provider
    // therefore means a hidden entry.
    action.SetVisible(FFournisseurs.FichierVacancesDisponible &&
                      FFournisseurs.FichierVacancesDisponible());
  } else if (&action == Action_AdministrerParametresWindows) {
    MettreAJourAdministrerParametresWindows(action);
  } else if (&action == Action_AccederFichiersConfiguration) {
    MettreAJourAccederFichiersConfiguration(action);
  } else if (&action == Action_ChoixLangues) {
    // A single language leaves nothing to choose, so the entry shows from two definitions upwards.
    action.SetVisible(LanguesProgramme().Definitions.size() > 1);
  }
}

void TGestionMenuConfiguration::MettreAJourGestionProfilMessagerie(TAction& AAction) {
  AAction.SetVisible(FGestionProfilsMessagerie);
}

// SetAffichagesAdminWindows only stores the bits; the entry follows at the next update of the
// action.
void TGestionMenuConfiguration::MettreAJourAdministrerParametresWindows(TAction& AAction) {
  AAction.SetVisible(FAffichagesAdminWindows != 0);
}

// Leaves the action as it is; a derived menu overrides this to apply its own condition.
void TGestionMenuConfiguration::MettreAJourAccederFichiersConfiguration(TAction&) {}

// Acts only if the sessions object also offers the graphical interface; otherwise the click has no
// effect.
void TGestionMenuConfiguration::ExecuterConfigClientsHttp(TObject*) {
  if (const IPtr<ISessionsClientsHttpAppGraphique> sessions =
          Supports<ISessionsClientsHttpAppGraphique>(FFournisseurs.Sessions))
    sessions->EditerConfig(Application()->GetMainForm(), FFournisseurs.Attente, false);
}

void TGestionMenuConfiguration::ExecuterTesterPerformancesConnexion(TObject*) {
  if (FFournisseurs.ExecuterDiagnosticReseau) FFournisseurs.ExecuterDiagnosticReseau();
}

void TGestionMenuConfiguration::ExecuterMettreAJourFichierVacances(TObject*) {
  if (FFournisseurs.MettreAJourFichierVacances) FFournisseurs.MettreAJourFichierVacances();
}

// The record is filled at each click, so the tool receives the page bits as they are then. The
// cast gives a null parent when the owner is not a control.
void TGestionMenuConfiguration::ExecuterAdministrerParametresWindows(TObject*) {
  TypeParamConfigAdminWindows parametres;
  parametres.Affichages = FAffichagesAdminWindows;
  parametres.Titre = kTitreAdministrationParametresWindows;
  OuvrirConfigAdminWindows(dynamic_cast<TControl*>(GetOwner()), parametres, FFournisseurs.Sessions);
}

void TGestionMenuConfiguration::ExecuterAccederFichiersConfiguration(TObject*) {
  if (FFournisseurs.DossierSpecial)
    OuvrirDansBureau(FFournisseurs.DossierSpecial->GetDossierApplication(), u"explore");
}

void TGestionMenuConfiguration::ExecuterChoixLangues(TObject*) { TFicheChoixLangue::Afficher(); }
