/*
 * Publishes the scripted login service as a proxy of the authentication interface.
 */
#include "tools/appels/ServiceAuthentificationAppels.h"

void TServiceAuthentificationAppels::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASAuthentification>(
      DecrireService<IServiceASAuthentification>(0), kTypeClientTous, false));
}
