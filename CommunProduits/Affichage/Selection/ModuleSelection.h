#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the selection lists: registers the selection frame's form until its end. The
// console's programs list it after ModuleWidgets.
extern const TModule ModuleSelection;
