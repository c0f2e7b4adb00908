#include "CommunProduits/Communication/ModuleCommunication.h"

#include "CommunProduits/Communication/Services/EnregistrementServicesInvocables.h"

const TModule ModuleCommunication{"Communication", &EnregistrerClassesSerialisateursParametres,
                                  &RetirerDeclarationsServicesInvocables};
