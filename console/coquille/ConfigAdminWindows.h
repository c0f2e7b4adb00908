#pragma once

#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

class TControl;

// The entry of the administration tool, which does as the record asks with root's rights.
// AProprietaire (may be null) owns its form; AConfiguration (may be empty) is the HTTP
// configuration a copy to the system reads.
//
// For now it returns without acting: the caller then sees the situation unchanged, as after a
// refused elevation.
void OuvrirConfigAdminWindows(TControl* AProprietaire,
                              const TypeParamConfigAdminWindows& AParametres,
                              const IPtr<IConfigClientsHttp>& AConfiguration);
