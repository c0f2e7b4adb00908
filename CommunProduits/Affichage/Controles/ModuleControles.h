#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the console's controls: its start chains the loading of the custom cursors onto
// the application's deferred initialisation and lets components find the shown forms by name
// (FindGlobalComponent) and registers the toast form's description until its end. The console's programs list it after ModuleDessin.
extern const TModule ModuleControles;
