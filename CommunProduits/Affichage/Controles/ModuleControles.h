#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the console's controls: its start chains the loading of the custom cursors onto
// the application's deferred initialisation and lets components find the shown forms by name
// (FindGlobalComponent), registers the toast form's description and the style hooks of the
// standard controls until its end. The console's programs list it after ModuleDessin.
extern const TModule ModuleControles;
