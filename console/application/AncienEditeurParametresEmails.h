#pragma once

#include <cstdint>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/configuration/EditeurParametresEMails.h"

// The console's editor. Its form comes with the e-mail settings; until then every edition ends
// as cancelled, the parameters untouched. Main thread.
class TAncienEditeurParametresEmails final
    : public TImplemente<TObjetInterfacable, IEditeurParametresEMails> {
 public:
  KZ_CLASSE(TAncienEditeurParametresEmails, TObjetInterfacable)
  // The arguments of the editor to come (sessions, identity, connected-user provider or null,
  // wait service, whether the old TLS versions are offered, server-services provider or null);
  // this one needs none.
  TAncienEditeurParametresEmails(const IPtr<ISessionsClientsHttp>&,
                                 const IPtr<IInformationApplication>&, const IPtr<IInterface>&,
                                 const IPtr<IAttente>&, bool, const IPtr<IInterface>&)
      : TImplemente(true) {}

  bool EditerParametres(TypeParametresSmtp&, const IPtr<IGestionnaireMethodeEnvoiEMail>&, uint8_t,
                        const IPtr<IInterface>&) override {
    return false;
  }
  bool EditionPossible() override { return true; }
};
