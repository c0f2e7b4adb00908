#pragma once

// What the relay pushes to the consoles connected to its administration endpoint: label changes,
// progress of long operations and server messages. Each is declared as a notification proxy in
// the endpoint interlocutor's multicast manager, after which one call on the multicast notifier
// reaches every console. Main thread.

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceNotifieurCSAdministrationApplicatifServeur.h"
#include "relay/connexions/NotifieursMessagesServeur.h"

// Label changes and progress; server messages too when AMessagesServeur.
void DeclarerNotifieursConsoles(TGestionnaireInvocateursMultiplesCS& AGestionnaire,
                                const IPtr<IInvocateurService>& AInvocateur, bool AMessagesServeur);
