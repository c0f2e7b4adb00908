#pragma once

// What a console calls to read and change the relay's dynamic options. The text exchanged is a
// document "root" with one "optionsdyn" element per option set, named by its attribute "nom".

#include <vector>

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

KZ_INTERFACE_INVOCABLE(IServiceASOptionsDynamiquesServeur, "{D2717159-AA7F-4608-873E-FE5CB836054A}",
                       IInterface, (GetFluxXML, String),
                       (SetFluxXML, void, (Const, String, AFluxXML),
                        (Const, std::vector<String>, AOptionsASauvegarder),
                        (Const, std::vector<String>, AFichiersOptionsASupprimer)));
