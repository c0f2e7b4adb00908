#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The translation: listed first in each program's modules, so that every text loaded afterwards
// goes through the dictionary. Sets the resource-string loader and the resource-module lookup,
// chains the start-up check of the dictionary and declares the language annex data.
extern const TModule ModuleTraduction;
