#pragma once

#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/Processus.h"

// systemctl, run with an argument vector (never a shell), found on PATH.

// Whether a systemctl is on PATH.
bool SystemctlDisponible();

// Runs "systemctl" with AArguments (without argv[0]) to its end; 0, or errno when it did not
// start (ENOENT: no systemctl).
int ExecuterSystemctl(const std::vector<String>& AArguments, TSortiesProcessus& ASorties);
