/*
 * Declares the remote interface through which a program is told that a version is available, in
 * byte form, and how far its download has got, as two signed 32-bit amounts.
 */
#pragma once

// What a program publishes for the local update service's notices.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/MiseAJour/TypesSvcMaj.h"

KZ_INTERFACE_INVOCABLE(INotifClientSvcMaj, "{92180DCB-98DC-4A13-8AEB-40A137DC2289}", IInterface,
                       (PretAServir, void),
                       (NouvelleVersionDisponible, void, (Const, TypeVersionV1, AVersion)),
                       (ProgressionTelechargement, void, (Valeur, int32_t, ATelecharge),
                        (Valeur, int32_t, ATailleTotale)));
