#pragma once

#include <functional>
#include <optional>
#include <span>

#include "console/pages/ActionAffichageUtilisateurConnecte.h"

// What the connected-users page does with its selected lines: which may be disconnected, the
// confirmation it asks, the disconnections and the information requests it sends. A selected row
// without a line is given as null. Main thread.

// Not the console's own session, and a connection granted.
bool PeutDeconnecter(const TypeAffUtilisateurConnecte& ALigne, const TGUID& AIdSessionConsole);

// The question asked before disconnecting; none when nothing is to be asked nor disconnected (a
// single line that may not be disconnected, or of a kind that has no question). Several rows
// always ask, even when none of them may be disconnected.
std::optional<String> QuestionDeconnexion(
    std::span<const TypeAffUtilisateurConnecte* const> ALignes, const TGUID& AIdSessionConsole);

// The caption of the menu item; enabled tells whether it acts.
String LibelleMenuDeconnexion(std::span<const TypeAffUtilisateurConnecte* const> ALignes,
                              const TGUID& AIdSessionConsole, bool& AActif);

// Asks the question, then, on yes, disconnects from the last line to the first those that may be
// disconnected, by the administrator.
void DeconnecterLignes(std::span<const TypeAffUtilisateurConnecte* const> ALignes,
                       const TGUID& AIdSessionConsole,
                       const std::function<bool(StringView)>& AConfirmer,
                       IActionAffichageUtilisateurConnecte& AAction);

// The workstation text cut before its first ":" (two characters before it), when that ":"
// stands at position 3 or later.
String NomPosteClient(StringView APoste);

// One request for the selected rows' lines, in order; nothing sent when no row is selected.
void DemanderInfosClients(std::span<const TypeAffUtilisateurConnecte* const> ALignes,
                          IActionAffichageUtilisateurConnecte& AAction);
