#pragma once

// The safeguard of mail sent from the maker's own accounts, which the program's entry chooses
// before it makes the console application. Main thread.

#include "CommunProduits/Internet/InterfacesEMail.h"

using TFabriqueInstanciateurProtectionEnvoi = IPtr<IInstanciateurProtectionEnvoi> (*)();

// Null: the safeguard that refuses a batch at its first recipient outside.
void DefinirFabriqueInstanciateurProtectionEnvoi(TFabriqueInstanciateurProtectionEnvoi AFabrique);
IPtr<IInstanciateurProtectionEnvoi> CreerInstanciateurProtectionEnvoi();
