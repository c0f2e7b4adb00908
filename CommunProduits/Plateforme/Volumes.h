#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// True when the path lies on a network file system (NFS, SMB/CIFS, AFS, Coda, 9P, FUSE) or when
// the system cannot tell (statfs fails); false for an empty path.
bool EstSystemeFichiersDistant(StringView AChemin);

// The low 32 bits of the file system's identifier (statvfs's f_fsid); 0 when statvfs fails.
uint32_t IdentifiantSystemeFichiers(StringView AChemin);

// Whether the volume of a path is usable. The drive of a path is its nearest existing folder.
class TDisqueInfos {
 public:
  // 5 when the drive can be listed, 3 when it does not exist, 12 for a read-only file system, 9
  // for a full one, 7 for a device error or missing medium, 11 for an unrecognised medium, 13 for
  // an unreachable network volume, 0 for any other failure. When AMessage is given and the code
  // is not 5, it names the drive: "Le disque est inaccessible. (<drive>)" for 0, else the
  // system's text of the failure followed by " (<drive>)".
  static uint32_t GetStatutDisque(StringView AChemin, String* AMessage = nullptr,
                                  bool AEstLecteur = false);
  // True for 2, 5, 6 and 9.
  static bool LeDisqueEstPret(StringView AChemin, String* AMessage = nullptr,
                              bool AEstLecteur = false);
};
