#pragma once

#include "CommunProduits/Base/ModulesProgramme.h"

// The unit of the object database engine. Its initialisation declares, in this order, the database
// exceptions that peers rebuild by name (EnregistrerExceptionsNet), the format markers
// (EnregistrerMetaInfoFormatsNetBase), the typed parameters (EnregistrerMetaInfoParametres), the
// results of table operations, the verification reports, "IFSFichierCommandes" and the command
// alias interfaces (EnregistrerMetaInfoCommandes).
// Programs list it after ModuleCommunication.
extern const TModule ModuleNetBase;
