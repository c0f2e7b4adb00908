#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// True when the path lies on a network file system (NFS, SMB/CIFS, AFS, Coda, 9P, FUSE) or when
// the system cannot tell (statfs fails); false for an empty path.
bool EstSystemeFichiersDistant(StringView AChemin);

// The low 32 bits of the file system's identifier (statvfs's f_fsid); 0 when statvfs fails.
uint32_t IdentifiantSystemeFichiers(StringView AChemin);
