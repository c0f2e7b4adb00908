#pragma once

#include "CommunProduits/Base/String.h"

// Settings of the platform layer, set at start-up (or by tests) and read by any thread.

// The group whose members administer the relay, and the account the relay runs as.
String GroupeAdministrateurs();
void DefinirGroupeAdministrateurs(StringView AGroupe);
String UtilisateurService();
void DefinirUtilisateurService(StringView AUtilisateur);
