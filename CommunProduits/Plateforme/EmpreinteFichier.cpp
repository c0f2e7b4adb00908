/*
 * Turns the result of stat or fstat into a stamp for comparison. Both readers clear the caller's
 * stamp first, so a failure leaves no old one behind.
 */
#include "CommunProduits/Plateforme/EmpreinteFichier.h"

#include <sys/stat.h>

#include <cerrno>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

TEmpreinteFichier Empreinte(const struct stat& AEtat) {
  // The seconds are widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
  return {static_cast<int64_t>(AEtat.st_mtim.tv_sec) * 1000000000 + AEtat.st_mtim.tv_nsec,
          static_cast<uint64_t>(AEtat.st_ino), static_cast<uint64_t>(AEtat.st_size)};
}

}  // namespace

uint32_t LireEmpreinteFichier(StringView AChemin, TEmpreinteFichier& AEmpreinte) {
  AEmpreinte = {};
  struct stat etat;
  // A missing path counts as success with the null stamp; ENOTDIR covers a parent that is not a
  // folder.
  if (stat(EnUtf8(AChemin).c_str(), &etat) != 0)
    return errno == ENOENT || errno == ENOTDIR ? 0 : DerniereErreurSysteme();
  AEmpreinte = Empreinte(etat);
  return 0;
}

uint32_t LireEmpreinteDescripteur(int ADescripteur, TEmpreinteFichier& AEmpreinte) {
  AEmpreinte = {};
  struct stat etat;
  if (fstat(ADescripteur, &etat) != 0) return DerniereErreurSysteme();
  AEmpreinte = Empreinte(etat);
  return 0;
}
