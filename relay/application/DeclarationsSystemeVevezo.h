#pragma once

// What the relay's units need of the machine before any relay runs: its service user and the
// administrators' group (sysusers.d), and the runtime folders where consoles create their
// declaration sockets (tmpfiles.d).

#include "CommunProduits/Base/String.h"
#include "CommunProduits/GestionServices/UniteSystemd.h"

// The relay's lines of its units: the administrators' group owns what the relay creates, the
// service host's 200 s stop cap, its state and journal folders, and a read-only system. No
// runtime folder: every context's unit shares /run/vevezoqov, which systemd would delete when
// any one of them stops.
TypeConfinementUnite ConfinementUniteVevezo();

// The texts of "vevezoqov.conf" in sysusers.d and tmpfiles.d.
String TexteSysusersVevezo();
String TexteTmpfilesVevezo();

// Writes each file when missing (0644), then runs "systemd-sysusers" and "systemd-tmpfiles
// --create" on them. Raises on a write or a run that fails. Root only.
void InstallerDeclarationsSystemeVevezo();
