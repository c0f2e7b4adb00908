#pragma once

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Execution/Attente.h"

// The demo's page of the slow call: connected to serveur-appels through its pipe name ATube (the
// wait in AAttente), a button "Appel lent" at client (20, 20) calls the server's Patienter under
// the remote-call wait handler (with or without interruption). Each event is one line: "attente
// <x> <y> <width> <height>" once the wait window shows, giving the screen rectangle of its
// "Interrompre" (the window's title is then "Attente appel lent"); "appel lent fini" or "appel
// lent : <message>" when the call ends. The page's objects belong to AFiche.
TKzButton* CreerPageAppelLent(TForm& AFiche, const String& ATube, const IPtr<IAttente>& AAttente,
                              bool AAvecInterruption,
                              std::function<void(const std::string&)> ALigne);

// The server's own delay for the page's calls, past which it answers anyway.
inline constexpr int32_t kDelaiMaxAppelLentMs = 60000;
