#pragma once

#include <vector>

#include "CommunProduits/Base/String.h"

// Starting other programs. Nothing goes through a shell: the program receives its arguments as
// they are given. Children started here are reaped without the caller (RecolteProcessus.h).

// The parameters of a Windows command line, split by the platform's rules: blanks separate them,
// double quotes group them, 2n backslashes before a quote give n backslashes and open or close a
// group, 2n + 1 give n backslashes and a literal quote, and "" inside a group is a literal quote.
std::vector<String> DecouperLigneDeCommande(StringView ALigne);

// Whether the path names a regular file that this user may execute.
bool EstFichierExecutable(StringView AChemin);

// Starts the program with its arguments, in AdossierTravail when not empty. True when it started.
bool LancerProgramme(StringView AProgramme, const std::vector<String>& AArguments,
                     StringView ADossierTravail);

// Hands the text (a file, a folder or an address) to the desktop's opener, xdg-open, as one
// argument. True when xdg-open started.
bool OuvrirAvecBureau(StringView ATexte);

// The one rule of the launchers that stand for the Windows shell's. The verbs "open", "" (the
// default) and "explore" are accepted, in any letter case. With "open" or the default verb an
// executable regular file runs; anything else (a document, a folder, an address), and anything
// with "explore", goes to the desktop's opener as one argument, AArguments and ADossierTravail
// unused. Returns the child's pidfd (DemarrerProcessus), or -1 with errno: EINVAL for another
// verb, ENOENT for a path that names nothing and is no address.
int LancerSelonVerbe(StringView AFichier, StringView AVerbe, const std::vector<String>& AArguments,
                     StringView ADossierTravail);

// Whether a debugger traces the process (TracerPid of /proc/self/status).
bool DebogueurPresent();
