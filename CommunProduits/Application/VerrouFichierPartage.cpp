/*
 * Takes an exclusive flock on a lock file and holds it for the life of the returned object.
 * Prendre opens or creates the file, then waits for the lock; the destructor closes the
 * descriptor, which releases it.
 */
#include "CommunProduits/Application/VerrouFichierPartage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

std::unique_ptr<TVerrouFichierPartage> TVerrouFichierPartage::Prendre(StringView ACheminVerrou,
                                                                      uint32_t AMode,
                                                                      uint32_t& AErreur) {
  AErreur = 0;
  const std::string chemin = EnUtf8(ACheminVerrou);
  // O_EXCL tells a file created here from an existing one, whose mode must stay untouched. The
  // mask removes the rights of others: 0666 becomes 0660.
  int descripteur =
      open(chemin.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, AMode & 0770);
  if (descripteur >= 0) {
    // Created here: the umask does not choose who shares it.
    fchmod(descripteur, AMode & 0770);
  } else if (errno == EEXIST) {
    descripteur = open(chemin.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (descripteur < 0 && errno == EACCES)
      descripteur = open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (descripteur < 0) {
    AErreur = DerniereErreurSysteme();
    return nullptr;
  }
  int resultat;
  do {
    // A signal can interrupt the wait without the lock being held, hence the retry.
    resultat = flock(descripteur, LOCK_EX);
  } while (resultat != 0 && errno == EINTR);
  if (resultat != 0) {
    AErreur = DerniereErreurSysteme();
    FermerDescripteur(descripteur);
    return nullptr;
  }
  return std::unique_ptr<TVerrouFichierPartage>(new TVerrouFichierPartage(descripteur));
}

TVerrouFichierPartage::~TVerrouFichierPartage() { FermerDescripteur(FDescripteur); }
