#pragma once

#include <vector>

#include "CommunProduits/Base/String.h"

// Opens a file, a folder or an address as the desktop's shell would, never through a shell. The
// verbs "open", "" (the default) and "explore" are accepted, any other is refused (false). With
// "open" or the default verb an executable regular file runs, its parameters split by the Windows
// command-line rules, in ADossier when given; anything else, and anything with "explore", goes to
// the desktop's opener as one argument. The hidden flag has no meaning here. True when the
// program started.
bool LancerShellExecute(StringView AFichier, StringView AOperation, StringView AParametres,
                        StringView ADossier, bool ACache);

// The names found in AFossier for AMasque ("*.*" and "*" match every name, other masks are shell
// patterns matched ignoring case; a mask that is an absolute path is used alone), "." and ".."
// never; folders too unless AFichiersSeulement. Empty when the folder cannot be read.
std::vector<String> ListerEntreesDossier(StringView ADossier, StringView AMasque,
                                         bool AFichiersSeulement);
