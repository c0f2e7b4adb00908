#pragma once

// Told to the consoles when the relay's name or description changes.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

KZ_INTERFACE_INVOCABLE(INotifieurCSAdministrationApplicatifServeur,
                       "{8CFD7C80-73CF-43DB-AEF4-5FA976B79266}", IInterface,
                       (SurChangementsLibelles, void, (Const, String, ANom),
                        (Const, String, ADescriptif)));
