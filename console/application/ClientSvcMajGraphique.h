#pragma once

#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

// The console's client of the local update service, registered under IClientSvcMaj and
// IClientSvcMajSecondaire when it administers servers at a distance. Its dialogs come with the
// update settings; until then it is the client of the programs without a screen.
IPtr<IClientSvcMaj> CreerClientSvcMajGraphiqueSecondaire(TypeCreationClientSvcMaj ACreation);
