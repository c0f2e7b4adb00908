#pragma once

// The long file operations of the relay's own worker, each run on a worker thread of its request:
// they touch only their arguments and raise Exception with the text given back to the console.

#include <cstdint>
#include <vector>

#include "relay/administration/SystemeFichiersInterfaces.h"

// ABase, "/" unless ABase ends with one, then ANom.
String JoindreChemin(StringView ABase, StringView ANom);

// Accessible when it exists; with AVerifierDroitEcrire, a file must also have a write bit (on the
// file a link leads to) and open for writing while refusing other writers; a folder must let a
// new file be created in it (then removed). An empty path is not accessible.
bool VerifierAccessibiliteChemin(StringView AChemin, bool ACheminEstUnFichier,
                                 bool AVerifierDroitEcrire);

// The full paths of the direct sub-folders of ARepertoirePere; symbolic links are never listed,
// dot-entries only with AFichiersCaches. A folder that cannot be listed raises with the
// system's text.
std::vector<String> RepertoiresFils(StringView ARepertoirePere, bool AFichiersCaches);

// The sub-folders and the files whose name matches "*" followed by one of AFiltres (ignoring
// case), in the system's order, under the same entry rule; empty when the folder cannot be
// listed.
TypeFichiersOuRepertoires RepertoiresEtFichiers(StringView ARepertoirePere,
                                                const std::vector<String>& AFiltres,
                                                bool AFichiersCaches);

// The bytes of the file; empty for a missing one. A file above ATailleMax raises "Le fichier
// est trop volumineux pour être transmis (%d octets)."; a read error, the system's text.
TBytes LireContenuFichier(StringView AChemin, uint64_t ATailleMax);
// The largest file whose content fits one message with its frame: the option
// Interlocuteur.TailleMaxMessage less 1 MiB.
uint64_t TailleMaxContenuFichier();

// Replaces the whole file at once (its folders made first; a symbolic link's target is written
// and the link stays); false on any failure, the old content then untouched.
bool EcrireContenuFichier(StringView AChemin, std::span<const uint8_t> AContenu);
