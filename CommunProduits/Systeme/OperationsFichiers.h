#pragma once

#include <optional>
#include <vector>

#include "CommunProduits/Base/String.h"

// Small operations on files and folders.

// Creates every missing folder of the path; true when it then exists as a file or a folder.
bool CreerDossierEtVerifier(StringView AChemin);

// Removes every entry of the folder matching the mask ("*.*" and "*" match all, others are shell
// patterns ignoring case): files, read-only ones included; links, sockets and other special
// entries as they are, never followed; sub-folders made owner-writable, emptied and removed.
// True only when every entry was removed. An entry that cannot be examined raises an Exception
// "Le chemin n'est ni un fichier ni un dossier : " followed by its path.
bool ViderDossier(StringView ADossier, StringView AMasque);

// With ARecursif the folder is emptied first (its result kept); then the folder itself is removed:
// false when that fails.
bool SupprimerDossier(StringView ADossier, bool ARecursif);

// Creates, closes and deletes a file named by a new braced GUID in the folder (never through an
// existing name or link); true when that worked.
bool DossierAccessibleEnEcriture(StringView ADossier);

// Opens the file for writing, other writers denied, and closes it; false with the error's text.
bool EssayerOuvrirEnEcriture(StringView AFichier, String& AMessage);

// A name with a folder part unchanged; a bare name made absolute in the current folder.
String CheminCompletSiNomSeul(StringView AFichier);

// The parts of a dotted address of tabs, empty parts kept; nothing for an empty text.
class TFabriqueurAdresseCollection {
 public:
  static std::optional<std::vector<String>> SplitAdresse(StringView AAdresse);
};
