#pragma once

// The scripted login service that serveur-appels publishes beside its own, so that client-appels
// calls every slot of the authentication interface between two processes.

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "tests/Support/AuthentificationScriptee.h"

class TServiceAuthentificationAppels final
    : public AuthentificationScriptee::TServiceScripte<TServiceInvocable> {
 public:
  KZ_CLASSE(TServiceAuthentificationAppels, TServiceInvocable)
  using TServiceScripte::TServiceScripte;

 protected:
  void DeclarerProxy() override;
};
