#pragma once

#include <vector>

#include "CommunProduits/Base/String.h"

// Starting other programs. Nothing goes through a shell: the program receives its arguments as
// they are given. Children are not waited for by the caller (a thread of the process reaps them).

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

// Whether a debugger traces the process (TracerPid of /proc/self/status).
bool DebogueurPresent();
