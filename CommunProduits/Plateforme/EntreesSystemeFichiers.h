#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "CommunProduits/Base/String.h"

// What a browser of the machine's files needs beyond Fichiers.h. Nothing here raises: failures
// are Windows codes (ErreursSysteme.h), 0 for success.

struct TStatutEntree {
  bool EstDossier = false;
  bool EstLien = false;
  // No write bit in the mode: the same answer whoever asks, root included.
  bool SansEcriture = false;
  int64_t Taille = 0;
  int64_t ModificationUTCMs = 0;  // since 1970
};

// lstat, or stat when ASuivreLien.
uint32_t LireStatutEntree(StringView AChemin, bool ASuivreLien, TStatutEntree& AStatut);

// The disks of the machine: "/" first, then the mount points of block devices ("/dev/...") in
// the order of /proc/self/mounts, each ending with "/", none twice.
std::vector<String> PointsMontageDisques();
// The same from a mounts table's text.
std::vector<String> PointsMontageDisques(std::string_view ATableMontages);

// Renames a file or folder, never replacing what already bears the new name.
uint32_t RenommerSansRemplacer(StringView AAncien, StringView ANouveau);

// Creates AChemin as a new empty file (never through a link, never over an existing entry), then
// removes it: whether the folder lets this process create files.
uint32_t EssayerCreerFichier(StringView AChemin);
