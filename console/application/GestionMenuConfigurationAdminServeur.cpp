/*
 * Adds to the base configuration menu a complementary sector attached to
 * kSecteurConfigurationVesk1, without a separator, and keeps the "about" action visible.
 */
#include "console/application/GestionMenuConfigurationAdminServeur.h"

#include <utility>

TGestionMenuConfigurationAdminServeur::TGestionMenuConfigurationAdminServeur(
    TCleComposant ACle, TComponent* AOwner, TEntiteAdministrable* AEntite,
    IPtr<ISessionsClientsHttp> ASessions, IPtr<IAttente> AAttente)
    : TGestionMenuConfiguration(ACle, AOwner),
      FEntite(AEntite),
      FSessions(std::move(ASessions)),
      FAttente(std::move(AAttente)) {}

void TGestionMenuConfigurationAdminServeur::AfterConstruction() {
  TGestionMenuConfiguration::AfterConstruction();
  Structure().AjouterSecteurs(kSecteurConfigurationVesk1, {kSecteurConfigurationComplement});
  Structure().SetSeparateur(kSecteurConfigurationComplement, false);
  AjusterVisibilites();
}

void TGestionMenuConfigurationAdminServeur::AjusterVisibilites() {
  Action_APropos()->SetVisible(true);
  // Each call empties the sector again, so whatever is to appear in it must be added after this
  // method has run.
  Structure().ViderContenu(kSecteurConfigurationComplement);
}
