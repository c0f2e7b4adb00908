#pragma once

#include "CommunProduits/Base/String.h"

// The machine's and the user's folders of the programs' own data, beside the runtime folders of
// DossiersExecution.h and under the same root override: with a root R, each machine path is R
// followed by its production path, and the user's folders lie under R/home.

// The machine's data folder of the programs (the common application-data folder):
// <root>/var/lib/vevezoqov.
String DossierDonneesMachine();

// The machine's journals folder of the programs: <root>/var/log/vevezoqov.
String DossierJournauxMachine();

// The machine's configuration folder: <root>/etc.
String DossierConfigurationMachine();

// The user's configuration folder: the service user's is the machine's data folder; under the
// override <root>/home/.config; else $XDG_CONFIG_HOME when absolute, else ~/.config. Empty when
// the user has no home folder.
String DossierConfigurationUtilisateur();
