#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the object database engine. Its initialisation declares, in this order, the database
// exceptions that peers rebuild by name (EnregistrerExceptionsNet), the format markers
// (EnregistrerMetaInfoFormatsNetBase) and the typed parameters (EnregistrerMetaInfoParametres).
// Programs list it after ModuleCommunication.
extern const TModule ModuleNetBase;
