#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "CommunProduits/Base/String.h"

class TWinControl;

// The console's test output, for scripts that wait on events rather than on time: with the
// switch "-SortieEssai", one UTF-8 line on standard output per event, flushed at once; nothing
// without it. Names, states and page identifiers only, never a secret.
//   pret                                 the main window shown
//   serveur <connecte|deconnecte> <name> the console's link to a managed server changed
//   bandeau <state> : <name>             the banner's state text changed
//   page <identifier>                    a page's frame built
//   message <name>                       the HTML message of a server shown in the page area
//   verrouillage <oui|non>               the lock picture shown or taken away
//   fiche <caption>                      another form of the program became the active one
//   saisie <caption> <kind>              the active form's focused control, once that form is
//                                        active and at each change of the focus in it: kind
//                                        "mot de passe", "texte" (another text field) or "autre"
//   recherche <n> serveurs               the servers listed by the network search changed
//   capture <file>                       the main window grabbed into the folder given by
//                                        "-CapturesEssai <folder>", after a page or the lock
//   clic refuse                          a mouse press refused by a disabled window: a wait
//                                        for a server's answer takes input from every form
//
// Thread: main thread.

bool SortieEssaiActive();
void LigneEssai(std::string_view ALigne);
void LigneEssai(std::string_view ADebut, StringView AFin);
// ALigne written only when it differs from the last one written under ACle: states are told
// once per change, however often they are applied. True when written.
bool EtatEssai(std::string_view ACle, std::string_view ALigne);
// From then on, "fiche" lines as the active form changes (Screen's OnActiveFormChange), and
// "saisie" lines as the focus moves in it (OnActiveControlChange).
void SuivreFicheActiveEssai();
// From then on, "clic refuse" for each mouse press that a disabled window refused.
void SuivrePressionsRefuseesEssai();
// The window grabbed into the captures folder as ANom (letters, digits, ".", "-" and "_"; any other
// character becomes "_"), then "capture <file>"; nothing without the folder.
void CaptureEssai(TWinControl& AFenetre, std::string_view ANom);

// For tests: the lines go to ASortie (empty: the command line decides again), grabs to
// ADossierCaptures (empty: none).
void DefinirSortieEssai(std::function<void(const std::string&)> ASortie,
                        std::string ADossierCaptures = {});
