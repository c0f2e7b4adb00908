#include "CommunProduits/Objets/Modele/KzFactoryGUID.h"

#include "CommunProduits/Base/Guid.h"

String TKzFactoryGUID::CreateGUID() { return NouveauGuid().Texte(); }
