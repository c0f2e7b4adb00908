#pragma once

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/application/EntiteAdministrable.h"
#include "console/coquille/GestionMenuConfiguration.h"

inline constexpr char16_t kSecteurConfigurationComplement[] = u"SecteurConfigurationComplement";

// The console's "Configuration" menu for the active entity (none: no server active), remade
// whenever it changes. Least form: its "A propos ..." and what others add. Main thread.
class TGestionMenuConfigurationAdminServeur final : public TGestionMenuConfiguration {
 public:
  KZ_CLASSE(TGestionMenuConfigurationAdminServeur, TGestionMenuConfiguration)
  TGestionMenuConfigurationAdminServeur(TCleComposant ACle, TComponent* AOwner,
                                        TEntiteAdministrable* AEntite,
                                        IPtr<ISessionsClientsHttp> ASessions,
                                        IPtr<IAttente> AAttente);

  void AjusterVisibilites();
  TEntiteAdministrable* GetEntite() const { return FEntite; }

 protected:
  void AfterConstruction() override;

 private:
  TEntiteAdministrable* FEntite;  // outlives the menu
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente;
};
