#pragma once

#include "CommunProduits/Serialisation/Flux.h"
#include "relay/utilisateurs/NetBaseUTI.h"

// The image of a user database that the main server sends its replicas: the database written as
// one sized block, then the server states (data servers, then secondary servers).
void EcrireImageBaseUTI(TNetBaseUTI& ABase, TFlux& AFlux);
// Reads such an image from the start of AFlux into ABase as a replica does (flags 3), then the
// server states; raises as the database's read does.
void LireImageBaseUTI(TNetBaseUTI& ABase, TFlux& AFlux);
