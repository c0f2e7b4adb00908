#pragma once

// Told of each change of the relay's client communication: its activation and its listening
// address.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

KZ_INTERFACE_INVOCABLE(IAbonneGestionActivationCommunication,
                       "{3D1F6C2A-8B47-4E59-A0C3-5E72B91D4F08}", IInterface,
                       (SurChangementActivation, void, (Valeur, bool, AActif)),
                       (SurChangementAdresseEcoute, void, (Const, TBytes, AAdresse)));
