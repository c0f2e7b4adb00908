#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the console's drawing code: its start loads the translated names of the colour sets,
// gives the icon font's glyph names to the image debugger and installs the skin styling of new
// forms; its end frees the names and the measuring surface, made on first use. The console's
// programs list it after ModuleCommunication.
extern const TModule ModuleDessin;
