#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of this library. Its initialisation declares the remote-call layer's serialisable
// classes and registers the declarations of the services every peer offers
// (EnregistrerClassesSerialisateursParametres), so that proxies, parameter serialisers and annex
// data received from peers are read back, then the interlocutors' exceptions (routing failures, the
// interruption of a wait) so that peers read them back as themselves; its finalisation removes
// the service declarations. Programs list it after ModuleSecurite.
extern const TModule ModuleCommunication;
