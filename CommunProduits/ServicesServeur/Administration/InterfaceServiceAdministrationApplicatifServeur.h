#pragma once

// What a console calls to stop the relay, rename and describe it, read and set the automatic
// sending of its error reports, and provoke a test error report.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

KZ_INTERFACE_INVOCABLE(
    IServiceAdministrationApplicatifServeur, "{FC1D84A2-E778-405E-9634-58BD2834E883}", IInterface,
    (StopperApplication, void),
    (AffecterLibelles, void, (Const, String, ANom), (Const, String, ADescriptif)),
    (GetConfigRapportErreur, bool), (SetConfigRapportErreur, void, (Valeur, bool, ActiveAuto)),
    (GenererException, void));
