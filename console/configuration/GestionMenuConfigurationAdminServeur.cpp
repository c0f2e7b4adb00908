/*
 * Adapts the configuration menu to one managed entity, showing the HTTP, administration and
 * configuration file entries only when that entity is a server on this machine. The base class
 * creates the actions and calls the overridden updates, which replace its own tests by a look at
 * the entity. AjusterVisibilites then sets the remaining entries and can be called again to
 * reapply the same rules.
 */
#include "console/configuration/GestionMenuConfigurationAdminServeur.h"

#include <utility>

namespace {

// Fills only the folder, the sessions and the wait. The four callbacks stay empty, which makes the
// base updates hide the network diagnosis and the holiday file.
TypeFournisseursMenuConfiguration FournisseursConsole(const TypeEntiteMenuConfiguration& AEntite,
                                                      IPtr<ISessionsClientsHttp> ASessions,
                                                      IPtr<IAttente> AAttente) {
  TypeFournisseursMenuConfiguration fournisseurs;
  fournisseurs.DossierSpecial = AEntite.DossierSpecial;
  fournisseurs.Sessions = std::move(ASessions);
  fournisseurs.Attente = std::move(AAttente);
  return fournisseurs;
}

}  // namespace

// The base is initialised before FEntite, so FournisseursConsole reads AEntite before it is moved
// from.
TGestionMenuConfigurationAdminServeur::TGestionMenuConfigurationAdminServeur(
    TCleComposant ACle, TComponent* AOwner, TypeEntiteMenuConfiguration AEntite,
    IPtr<ISessionsClientsHttp> ASessions, IPtr<IAttente> AAttente)
    : TGestionMenuConfiguration(
          ACle, AOwner, false, false,
          FournisseursConsole(AEntite, std::move(ASessions), std::move(AAttente)), 0),
      FEntite(std::move(AEntite)) {}

void TGestionMenuConfigurationAdminServeur::AfterConstruction() {
  // Must come first: it creates the structure and the actions used below.
  TGestionMenuConfiguration::AfterConstruction();
  Structure().AjouterSecteurs(kSecteurConfigurationVesk1, {kSecteurConfigurationComplement});
  Structure().SetSeparateur(kSecteurConfigurationComplement, false);
  AjusterVisibilites();
}

void TGestionMenuConfigurationAdminServeur::AjusterVisibilites() {
  Action_GestionProfilMessagerie->SetVisible(true);
  // This action has no update handler, so the value set here stays.
  Action_ConfigClientsHttp->SetVisible(FEntite.EstServeurLocal());
  Action_TesterPerformancesConnexion->SetVisible(false);
  Action_MettreAJourFichierVacances->SetVisible(false);
  Action_AdministrerParametresWindows->SetVisible(true);
  Action_AccederFichiersConfiguration->SetVisible(true);
  Action_APropos->SetVisible(true);
  Action_AProposDeLaBase->SetVisible(GetAProposDeLaBase());
  // Whatever was put into this sector is dropped, so its content has to be added again after each
  // call.
  Structure().ViderContenu(kSecteurConfigurationComplement);
  // Their updates settle at once what the entity allows.
  for (TAction* action : {Action_GestionProfilMessagerie, Action_AdministrerParametresWindows,
                          Action_AccederFichiersConfiguration})
    action->Update();
}

// Hides the entry for each kind of entity, overriding the true that AjusterVisibilites sets just
// before its update.
void TGestionMenuConfigurationAdminServeur::MettreAJourGestionProfilMessagerie(TAction& AAction) {
  AAction.SetVisible(false);
}

// Genre 3 shows the entry, 0, 1 and 2 hide it; the page bits tested by the base play no part.
void TGestionMenuConfigurationAdminServeur::MettreAJourAdministrerParametresWindows(
    TAction& AAction) {
  AAction.SetVisible(FEntite.EstServeurLocal());
}

void TGestionMenuConfigurationAdminServeur::MettreAJourAccederFichiersConfiguration(
    TAction& AAction) {
  AAction.SetVisible(FEntite.EstServeurLocal());
}
