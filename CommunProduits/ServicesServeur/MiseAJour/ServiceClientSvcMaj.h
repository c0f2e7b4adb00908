#pragma once

// What a program publishes for the local update service's questions and its stop request.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/MiseAJour/TypesSvcMaj.h"

KZ_INTERFACE_INVOCABLE(IServiceClientSvcMaj, "{3EC83DB8-3C0A-48DB-9B3C-A7CC4DCE44B1}", IInterface,
                       (GetInfoMaj, TypeInfoMajSvcMaj),
                       (ArretPossiblePourMaj, bool, (Out, String, ARaisonRefus)),
                       (ArretPourMaj, void, (Out, bool, ARelancer)));
