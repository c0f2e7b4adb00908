#pragma once

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

// The main server's services that a replica's table set asks for (the rows it must hold, the
// import, the close signal), offered in the list of the replica's own endpoint, where the table set
// looks services up: each is a copy of the main server's proxy whose calls go through the main
// server's interlocutor, as its own proxies' do, with article numbers read in the replica's
// database (the context of the replica's endpoint).
// Only the services that APrincipal's loaded proxies offer; none without APrincipal, so that a
// lookup without a main server fails as any unknown service does. Thread: the application's.
void OffrirServicesServeurPrincipal(const IPtr<IInterlocuteur>& APropre,
                                    const IPtr<IInterlocuteur>& APrincipal);
