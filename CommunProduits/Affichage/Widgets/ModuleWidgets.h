#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the skinned widgets: registers the style hooks of the HTML check boxes and radio
// buttons and of the skinned list box until its end, and frees the tabs' hover timer at its end.
// The console's programs list it after ModuleControles.
extern const TModule ModuleWidgets;
