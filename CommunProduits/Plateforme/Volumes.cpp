#include "CommunProduits/Plateforme/Volumes.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <string>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

constexpr unsigned long kMagiquesDistants[] = {
    NFS_SUPER_MAGIC, SMB_SUPER_MAGIC,  CIFS_SUPER_MAGIC, SMB2_SUPER_MAGIC, AFS_SUPER_MAGIC,
    AFS_FS_MAGIC,    CODA_SUPER_MAGIC, V9FS_MAGIC,       FUSE_SUPER_MAGIC,
};

// The nearest existing folder of a path: the path itself, else its parents; "." for a relative
// path none of whose folders exists, "/" at last.
String DossierExistant(StringView AChemin) {
  String chemin(AChemin);
  while (!chemin.empty() && !DossierExiste(chemin)) {
    const size_t barre = chemin.rfind(u'/');
    if (barre == String::npos) return u".";
    chemin.resize(barre == 0 ? 1 : barre);
  }
  return chemin.empty() ? String(u".") : chemin;
}

uint32_t StatutDepuisErrno(int AErrno) {
  switch (AErrno) {
    case ENOENT:
    case ENOTDIR:
      return 3;
    case EROFS:
      return 12;
    case ENOSPC:
      return 9;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return 7;
    case EMEDIUMTYPE:
      return 11;
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT:
    case ECONNABORTED:
      return 13;
    default:
      return 0;
  }
}

// The drive's state as an errno, 0 when it is usable: listable, writable and not full.
int EtatLecteur(const std::string& ALecteur) {
  DIR* dossier = opendir(ALecteur.c_str());
  if (!dossier) return errno;
  closedir(dossier);
  struct statvfs informations {};
  if (statvfs(ALecteur.c_str(), &informations) != 0) return errno;
  if ((informations.f_flag & ST_RDONLY) != 0) return EROFS;
  if (informations.f_bavail == 0) return ENOSPC;
  return 0;
}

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

uint32_t TDisqueInfos::GetStatutDisque(StringView AChemin, String* AMessage, bool AEstLecteur) {
  const String lecteur = AEstLecteur ? String(AChemin) : DossierExistant(AChemin);
  const int etat = EtatLecteur(EnUtf8(lecteur));
  if (etat == 0) return 5;
  const uint32_t statut = StatutDepuisErrno(etat);
  if (AMessage) {
    const String texte = statut == 0 ? String(u"Le disque est inaccessible.")
                                     : MessageErreurSysteme(CodeErreurDepuisErrno(etat));
    *AMessage = texte + u" (" + lecteur + u")";
  }
  return statut;
}

bool TDisqueInfos::LeDisqueEstPret(StringView AChemin, String* AMessage, bool AEstLecteur) {
  const uint32_t statut = GetStatutDisque(AChemin, AMessage, AEstLecteur);
  return statut == 2 || statut == 5 || statut == 6 || statut == 9;
}
