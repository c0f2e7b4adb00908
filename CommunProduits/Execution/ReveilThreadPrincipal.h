#pragma once

#include "CommunProduits/Execution/Attente.h"

// The run time's main-thread wake-up hook: one process-wide target that threads wake when they
// hand work to the main thread and have no controller of their own.
//
// Installed and cleared on the main thread; not counted (the installer clears it before it goes).
// Calls run with the hook's lock held, so once it is cleared no call is still under way.
void InstallerReveilThreadPrincipal(IReveilThread* AReveil);
// Any thread; nothing happens when no hook is installed.
void ReveillerThreadPrincipal(TObject* ASender);
