#pragma once

// The start signal of a relay to the consoles of its machine: a relay calls the service on a
// console's declaration socket; the console that owns that socket passes it on to the other
// consoles of its identity, connected to its diffusion socket, as a notification. Both are part
// of the wire contract between the relay and the consoles.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// Offered by a console on its declaration socket.
KZ_INTERFACE_INVOCABLE(IServiceSignalerServeurAdministrable,
                       "{9A611487-5134-4B32-A455-E130266D5DEA}", IInterface,
                       (SignalerDemarrageServeur, void));

// Notified by the owner of the sockets to the consoles on its diffusion socket.
KZ_INTERFACE_INVOCABLE(INotifieurSignalementServeurAdministrable,
                       "{DFE4F734-E8CA-4C06-9EAC-4F37C600DB45}", IInterface,
                       (SignalerDemarrageServeur, void));
