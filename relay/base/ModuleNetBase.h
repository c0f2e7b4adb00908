#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the object database engine. Its initialisation declares the database exceptions
// that peers rebuild by name (EnregistrerExceptionsNet). Programs list it after
// ModuleCommunication.
extern const TModule ModuleNetBase;
