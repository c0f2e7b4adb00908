#pragma once

// The mail services of the product's main server, reached by a console through the relay's
// routing. Their slots are part of the contract with the main server: a method is never moved or
// inserted, only added at the end.

#include <vector>

#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"
#include "CommunProduits/Internet/ParametresSmtp.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// The mail-sending profiles that the server keeps. The server gives a new profile its identifier;
// failures come back as exceptions carrying the server's message.
KZ_INTERFACE_INVOCABLE(IServiceProfilsMessagerie, "{1330864F-3299-43DA-BD1D-46D3CA183B87}",
                       IInterface, (RecupererListe, TArrayProfilMessagerie),
                       (AjouterProfil, void, (Const, TypeProfilMessagerie, AProfil)),
                       (ModifierProfil, void, (Const, String, AIdentifiant),
                        (Const, TypeProfilMessagerie, AProfil)),
                       (SupprimerProfil, void, (Const, String, AIdentifiant)));

using TypeCategoriesJournal = std::vector<String>;

// The server's own sending of mail: whether it is set up to send (slot 3), and its sending
// journal as an XML text, empty when it has none (slot 4). An empty category list is the server's
// to read.
KZ_INTERFACE_INVOCABLE(IServiceEnvoiMailServeur, "{1A3FC9A3-616E-4055-87A2-37894093575A}",
                       IInterface, (PermetEnvoi, bool),
                       (GetJournal, String, (Const, TypeCategoriesJournal, ACategories),
                        (Valeur, int32_t, AIndiceJournal)));

// Both interfaces known to the registry of remotely callable services, once.
void EnregistrerServicesMessagerieServeur();

// False and nothing when the interlocutor of AListe does not offer it.
bool TryGetServiceEnvoiMailServeur(const TListeProxiesServicesInvocables& AListe,
                                   IPtr<IServiceEnvoiMailServeur>& AService);
