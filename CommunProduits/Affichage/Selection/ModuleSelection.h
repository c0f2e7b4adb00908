#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the selection lists: registers the forms of the selection frame and of the column
// chooser until its end. The console's programs list it after ModuleWidgets.
extern const TModule ModuleSelection;
