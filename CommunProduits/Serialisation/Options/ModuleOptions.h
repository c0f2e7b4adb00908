#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The option wrappers' unit: its initialisation installs the reading of the option files on the
// application's deferred-initialisation hook and lists the library options; its finalisation
// empties the list. Programs list it after ModuleSerialisation.
extern const TModule ModuleOptions;

// The console's options, listed for reading at start-up. The console lists it after
// ModuleOptions.
extern const TModule ModuleOptionsAdminServeur;
