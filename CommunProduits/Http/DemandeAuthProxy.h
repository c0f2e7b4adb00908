#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"

// A proxy that asked for authentication while the configuration was tested, with the scheme kept
// for it (one SchemasAuthHttp bit). Copies are deep, so copies may cross threads.
struct TypeDemandeAuthProxy {
  String Proxy;
  uint32_t SchemaRetenu = 0;
};
using TypeTabDemandesAuthProxy = std::vector<TypeDemandeAuthProxy>;

// ADest takes ASource when empty; otherwise each request of ASource whose proxy (case ignored)
// was not among ADest's before the call is appended, in order.
void FusionnerDemandesAuthProxy(TypeTabDemandesAuthProxy& ADest,
                                const TypeTabDemandesAuthProxy& ASource);
