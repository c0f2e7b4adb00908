#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of this library. Its initialisation registers the meta-information of
// "TChiffreurAESSerialisable", so that ciphers received from peers are read back, then of the
// session and login exceptions (EExceptionDroitsInsuffisants, EExceptionDeconnexionClient,
// ESAEchecAuthentification, ESANonAutorise), so that they cross processes, and the freeing
// of the OpenSSL algorithms for the late finalisation phase (from the main thread: the
// finalisation lists take no lock). Programs list it after ModuleSerialisation.
extern const TModule ModuleSecurite;
