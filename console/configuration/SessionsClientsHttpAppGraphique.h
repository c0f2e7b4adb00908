#pragma once

#include "CommunProduits/Internet/SessionsClientsHttp.h"

// The console's HTTP sessions. The dialogs that would ask the user about a proxy come with the
// configuration menu; until then these are the sessions of the programs without a screen.
// Main thread.
class TSessionsClientsHttpAppGraphique final : public TSessionsClientsHttp {
 public:
  KZ_CLASSE(TSessionsClientsHttpAppGraphique, TSessionsClientsHttp)
  TSessionsClientsHttpAppGraphique(IInformationApplication& AInformation,
                                   IDossierSpecial& ADossierSpecial)
      : TSessionsClientsHttp(AInformation, ADossierSpecial, false) {}
};
