#pragma once

// The console program's factory: the application object of the mode its command line chooses.

#include <cstdint>
#include <memory>

#include "CommunProduits/Application/ApplicationVesk.h"

// The ports a server at a distance may not use: the relays' and the main server's own.
inline constexpr uint16_t kPortsInterditsConsole[] = {49300, 49400, 49500, 49600};

// The console's identity ("<program>.distrib" read), then, the first rule that holds winning:
// the first parameter "CONFIG_ADMIN_WINDOWS" (this case), the elevated configuration mode with
// the second parameter, window-less with the third "--sans-fenetre"; the switch "maj" anywhere, the update mode for the relays' kind; the first
// parameter "FERMETUREAPPSOEURS", the closing of sibling instances; "install" or "uninstall" (any
// case), the installer; else the console. Failures to create raise.
std::unique_ptr<TApplicationVesk> CreerApplicationConsole();
