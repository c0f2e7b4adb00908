/*
 * Holds the actions of a configuration menu in named sectors and rebuilds the attached menu item
 * from them. AfterConstruction prepares the action list and the sectors; attaching an item or
 * adding an action then goes through ReconstruireMenu. The menu item belongs to others, so free
 * notifications keep the pointer to it valid.
 */
#include "console/coquille/GestionMenuConfiguration.h"

#include <utility>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Texte/Casse.h"

KZ_CHAINE_RESSOURCE(GestionMenuConfiguration, APropos, u"A propos ...");

TGestionMenuConfiguration::TGestionMenuConfiguration(TCleComposant ACle, TComponent* AOwner)
    : TComponent(ACle, AOwner) {}

TGestionMenuConfiguration::~TGestionMenuConfiguration() = default;

void TGestionMenuConfiguration::AfterConstruction() {
  TComponent::AfterConstruction();
  CreerComposantDans(FActions, this);
  CreerComposantDans(FAction_APropos, this);
  FAction_APropos->SetActionList(FActions);
  FAction_APropos->SetCaption(ChargerChaine(GestionMenuConfiguration_RS_APropos));
  // Enabled although nobody handles it yet: the remote list and the banners give it a handler.
  FAction_APropos->DisableIfNoHandler = false;
  FStructure = std::make_unique<TStructureMenu>();
  // The order of this list is the order of the sectors, and the loop below must name the same ones
  // to give each its separator.
  FStructure->AjouterSecteurs(
      kSecteurMenuConfiguration,
      {kSecteurConfigurationVesk1, kSecteurConfigurationVesk2, kSecteurConfigurationTuto,
       kSecteurConfigurationConfig, kSecteurConfigurationAdmin, kSecteurAPropos});
  for (const char16_t* secteur :
       {kSecteurConfigurationVesk1, kSecteurConfigurationVesk2, kSecteurConfigurationTuto,
        kSecteurConfigurationConfig, kSecteurConfigurationAdmin, kSecteurAPropos})
    FStructure->SetSeparateur(secteur, true);
  FStructure->AjouterActionMenu(kSecteurAPropos, FAction_APropos, aLaFin);
}

void TGestionMenuConfiguration::AvantDestruction() {
  // The items the structure made go with it, before the actions they show.
  if (TMenuItem* item = std::exchange(FMenuItem, nullptr)) {
    // The pointer is already null here, so nothing called during the teardown can rebuild the
    // menu.
    item->RemoveFreeNotification(this);
    item->Clear();
  }
  // Must precede the base call, since the structure refers to actions this component owns.
  FStructure.reset();
  TComponent::AvantDestruction();
}

void TGestionMenuConfiguration::Notification(TComponent* AComponent, TOperation AOperation) {
  TComponent::Notification(AComponent, AOperation);
  // The item is being freed by someone else: forgetting it turns later rebuilds into no-ops.
  if (AOperation == opRemove && AComponent == FMenuItem) FMenuItem = nullptr;
}

void TGestionMenuConfiguration::AttacherAuMenu(TMenuItem* AMenuItem) {
  // The former item's notification is withdrawn first, so its later freeing no longer concerns
  // this object. Passing null simply detaches.
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = AMenuItem;
  if (FMenuItem) FMenuItem->FreeNotification(this);
  ReconstruireMenu();
}

void TGestionMenuConfiguration::ReconstruireMenu() {
  // Without an item the structure still records actions, and they appear at the next attachment.
  if (FMenuItem) FStructure->MettreAJourMenu(FMenuItem, u"");
}

void TGestionMenuConfiguration::AjouterActionConfiguration(StringView ASecteur, TAction* AAction,
                                                           TypePositionDansSecteur APosition) {
  // The sector is checked before the action is touched, so a refusal leaves its owner and list as
  // they were. Case does not count: "secteurapropos" finds "SecteurAPropos".
  bool connu = false;
  for (const auto& secteur : FStructure->GetSecteurs())
    connu = connu || MajusculesInvariantes(secteur.libelle) == MajusculesInvariantes(ASecteur);
  if (!connu) throw EArgumentException(u"Secteur inconnu");
  if (AAction->GetOwner() != this) {
    // A component has one owner, so the former one must let go before this object takes the
    // action; otherwise both would free it.
    if (TComponent* proprietaire = AAction->GetOwner()) proprietaire->RemoveComponent(AAction);
    InsertComponent(AAction);
  }
  AAction->SetActionList(FActions);
  FStructure->AjouterActionMenu(ASecteur, AAction, APosition);
  ReconstruireMenu();
}
