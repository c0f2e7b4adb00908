#pragma once

#include <memory>

#include "CommunProduits/Application/Diagnostics/Traceur.h"

// A trace file of the console's own temporary folder (the user's, never the shared one), emptied
// first, readable by this user only and never written through a link; null when it cannot be
// made. AChemin receives its path.
std::unique_ptr<TCustomTraceur> CreerTraceTemporaire(StringView ANomFichier, String& AChemin);
