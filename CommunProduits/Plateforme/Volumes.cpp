#include "CommunProduits/Plateforme/Volumes.h"

#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <string>

namespace {

constexpr unsigned long kMagiquesDistants[] = {
    NFS_SUPER_MAGIC, SMB_SUPER_MAGIC,  CIFS_SUPER_MAGIC, SMB2_SUPER_MAGIC, AFS_SUPER_MAGIC,
    AFS_FS_MAGIC,    CODA_SUPER_MAGIC, V9FS_MAGIC,       FUSE_SUPER_MAGIC,
};

}  // namespace

bool EstSystemeFichiersDistant(StringView AChemin) {
  if (AChemin.empty()) return false;
  struct statfs informations {};
  if (statfs(EnUtf8(AChemin).c_str(), &informations) != 0) return true;
  const auto magique = static_cast<unsigned long>(informations.f_type) & 0xFFFFFFFFul;
  for (unsigned long distant : kMagiquesDistants)
    if (magique == distant) return true;
  return false;
}

uint32_t IdentifiantSystemeFichiers(StringView AChemin) {
  struct statvfs informations {};
  if (statvfs(EnUtf8(AChemin).c_str(), &informations) != 0) return 0;
  return static_cast<uint32_t>(informations.f_fsid);
}
