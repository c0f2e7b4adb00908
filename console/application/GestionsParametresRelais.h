#pragma once

#include "console/application/GestionServeurAdministreSignale.h"

// The role mask through which a relay's security cache reaches the relay.
inline constexpr int32_t kMasqueRolesCacheSecuriteRelais = kRoleAdministrationRelais;

// Attaches to a relay's entity its publication settings, its remote-administration settings and
// its security cache (under TGestionCacheParametresSecurite), each read again at every priority
// refresh.
void AttacherGestionsParametresRelais(TGestionServeurAdministreSignale& AEntite);

// The services the settings managers, the update page and the connected-users action call, and
// the relay's refusals they read, known to the remote-call layer. Once is enough; again changes nothing.
void EnregistrerServicesParametresRelais();
