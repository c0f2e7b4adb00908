#pragma once

// Telling a console that waits for this relay that it has started: a short-lived connection to
// the console's declaration socket, one call, then the connection is dropped from the main-loop
// queue (never inside its own event). A console that does not listen leaves the connection
// unconnected until the process ends. Main thread.

#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/Systeme/Versions.h"

// Offered by a console on its declaration socket.
KZ_INTERFACE_INVOCABLE(IServiceSignalerServeurAdministrable,
                       "{9A611487-5134-4B32-A455-E130266D5DEA}", IInterface,
                       (SignalerDemarrageServeur, void));

inline constexpr int32_t kRolesSignalementConsole = 2048;

// The declaration socket of the console of AVersion: the program pipe of (AApplication,
// AComposant, APays, AVersion) followed by "\Declaration".
String NomTubeDeclarationConsole(StringView AApplication, StringView AComposant, StringView APays,
                                 const TypeVersion& AVersion);

// Starts the connection and returns at once.
void SignalerConsole(StringView ANomTube, const IPtr<IAttente>& AAttente,
                     const IPtr<IRefJsonObject>& AInfoProtection,
                     const IPtr<IGestionTraitementDiffere>& ATraitementDiffere);
