#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Base/String.h"

// Strings of the list and set records compare in the user's locale, case-sensitively; one string
// compares equal to itself without a call.
int ComparerChainesConteneurs(const String& A, const String& B);

// Its initialisation gives the string lists and sets their comparer (once per process).
extern const TModule ModuleConteneurs;
