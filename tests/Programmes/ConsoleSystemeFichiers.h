#pragma once

// The console stand-in's use of the relay's remote file system: it logs in first, then runs the
// operations it is given with callback objects of its own and prints what reached them.

#include <nlohmann/json.hpp>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Execution/Attente.h"

// Before the relay's proxies are loaded, so that the file system's proxy is read back concording.
void PreparerConsoleSystemeFichiers();

// Under the session AJeton, each operation of AOperations in turn, waiting for its status callback
// (10 s at most). The first line says what became of the proxy read back ("proxy": "concorde",
// "refuse"... and "difference"); then one line per operation: "op" and "rappels", the callbacks in
// the order they came, read once every operation has ended so that a late second call shows; last,
// the line of a GetPartageMemorises of its own, the round trip that brings the last callbacks.
// Operations: {"op": method name, "cible": target (default empty), then the method's arguments
// by name: "chemin", "fichier", "ecriture", "filtres", "caches", "nom", "ancien", "nouveau",
// "partage", "contenu"}.
std::vector<nlohmann::json> AppelerSystemeFichiers(const IPtr<IAttente>& AAttente,
                                                   IInterlocuteur& AImage, const TGUID& AJeton,
                                                   const std::vector<nlohmann::json>& AOperations);
