#pragma once

#include <cstdint>

#include "console/pages/EntiteAvecInterlocuteur.h"
#include "console/pages/GestionCacheParametresSecurite.h"

// The security cache of a managed-server entity, which reaches the server through the entity's
// interlocutor for the role mask given at creation (256 for a relay).
//
// Lifetime: AEntite is not counted: the entity owns its attached objects and outlives them.
// Thread: main thread.
class TGestionASCacheParametresSecurite final : public TGestionCacheParametresSecurite {
 public:
  KZ_CLASSE(TGestionASCacheParametresSecurite, TGestionCacheParametresSecurite)
  TGestionASCacheParametresSecurite(IEntiteAvecInterlocuteur& AEntite, int32_t AMasqueRoles)
      : FEntite(AEntite), FMasqueRoles(AMasqueRoles) {}

  bool GetInterlocuteur(IPtr<IInterlocuteur>& AInterlocuteur) override {
    return FEntite.GetInterlocuteur(FMasqueRoles, AInterlocuteur);
  }

 private:
  IEntiteAvecInterlocuteur& FEntite;
  const int32_t FMasqueRoles;
};
