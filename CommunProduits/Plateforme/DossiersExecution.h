#pragma once

#include "CommunProduits/Base/String.h"

// Where the programs find the machine's and the user's folders. In development and tests every
// folder comes from one root override, the environment variable "VEVEZOQOV_RACINE" (read once per
// process): machine paths lie under it, users' folders under its "home".

// An environment variable decoded from UTF-8, empty when unset.
String VariableEnvironnement(const char* ANom);

// The user's home folder: $HOME, else the password database's; empty when unknown.
String DossierPersonnel();

// The user's home folder as the programs use it: under the override, <root>/home; else
// DossierPersonnel().
String DossierPersonnelProgrammes();

// The override, empty when unset.
const String& RacineSysteme();

// A machine path ("/etc/os-release") under the override.
String CheminSysteme(StringView ACheminAbsolu);

// The machine's runtime folder (sockets, locks): <root>/run/vevezoqov.
String DossierExecutionMachine();

// The user's runtime folder: $XDG_RUNTIME_DIR, else $XDG_CACHE_HOME, else ~/.cache; under the
// override, <root>/home/.cache. Empty when the user has no home folder.
String DossierExecutionUtilisateur();
