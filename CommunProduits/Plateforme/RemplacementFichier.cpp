/*
 * Puts whole files in place so that the final name shows either the old content or the complete
 * new one: the bytes go to a temporary file beside the target, which is synced and only then
 * renamed or linked. Replacing and creating share one routine and differ in the access callback
 * and in that last step. Writes, syncs, renames and links go through a replaceable set of calls.
 * Appending works directly on the caller's descriptor instead, and undoes a partial write by
 * cutting the file back. Failures come back as error codes, with 0 for success.
 */
#include "CommunProduits/Plateforme/RemplacementFichier.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>

#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

class TAppelsSysteme final : public IAppelsRemplacementFichier {
 public:
  ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) override {
    return write(ADescripteur, ATampon, ATaille);
  }
  int Synchroniser(int ADescripteur) override { return fsync(ADescripteur); }
  int Renommer(const char* AAncien, const char* ANouveau) override {
    return rename(AAncien, ANouveau);
  }
};

TAppelsSysteme KAppelsSysteme;
std::atomic<IAppelsRemplacementFichier*> FAppels{nullptr};

// Read anew at each operation, so a replacement takes effect from the next call, even in the
// middle of a file. Null selects the system calls.
IAppelsRemplacementFichier& Appels() {
  IAppelsRemplacementFichier* appels = FAppels.load();
  return appels ? *appels : KAppelsSysteme;
}

// The folder part of a path, "/" included; "." for a bare name.
std::string DossierDe(const std::string& AChemin) {
  const size_t barre = AChemin.rfind('/');
  return barre == std::string::npos ? "." : AChemin.substr(0, barre + 1);
}

// Continues after short writes: if 4 of 10 bytes are taken, the next round offers the other 6. A
// write of 0 bytes sets no errno, so EIO is set for the caller, which reads the error from there.
bool EcrireTout(int ADescripteur, const uint8_t* AOctets, size_t ATaille) {
  while (ATaille > 0) {
    const ssize_t n = Appels().Ecrire(ADescripteur, AOctets, ATaille);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    AOctets += n;
    ATaille -= static_cast<size_t>(n);
  }
  return true;
}

// The old file's owner, group and mode on the new one. fchown comes first: it may clear the mode's
// special bits.
void DonnerAcces(int ADescripteur, const std::string& AChemin, uint32_t AModeNouveau) {
  struct stat ancien;
  if (stat(AChemin.c_str(), &ancien) != 0) {
    // The mask drops the special bits and writing by others: 0666 becomes 0664.
    fchmod(ADescripteur, AModeNouveau & 0775);
    return;
  }
  struct stat nouveau;
  if (fstat(ADescripteur, &nouveau) == 0) {
    // An owner of -1 tells fchown to leave the owner unchanged; only root asks for the old one.
    const uid_t proprietaire = geteuid() == 0 ? ancien.st_uid : static_cast<uid_t>(-1);
    if (nouveau.st_gid != ancien.st_gid || proprietaire != static_cast<uid_t>(-1))
      if (fchown(ADescripteur, proprietaire, ancien.st_gid) != 0) {
        // Not a member of the old group: the folder's group stays.
      }
  }
  fchmod(ADescripteur, ancien.st_mode & 0775);
}

// The hidden file written, given its access and flushed, then put under its final name: renamed
// over the old file, or with ARemplacer false linked where nothing is.
uint32_t EcrireFichierCache(StringView AChemin, std::span<const uint8_t> AOctets,
                            const std::function<uint32_t(int ADescripteur)>& AAcces,
                            bool ARemplacer) {
  const std::string chemin = EnUtf8(AChemin);
  const size_t barre = chemin.rfind('/');
  const std::string dossier = DossierDe(chemin);
  const std::string nom = chemin.substr(barre == std::string::npos ? 0 : barre + 1);
  // Refuses a path ending in "/", and an embedded zero, at which the C calls would cut the path
  // short.
  if (nom.empty() || chemin.find('\0') != std::string::npos) return CodesErreur::NomInvalide;
  // Same folder as the target, since neither rename nor link crosses file systems: "/srv/a.txt"
  // gives "/srv/.a.txt.XXXXXX".
  std::string temporaire = chemin.substr(0, chemin.size() - nom.size()) + "." + nom + ".XXXXXX";
  // 0600 until its access is given: nobody else opens it half-written.
  const int descripteur = mkostemp(temporaire.data(), O_CLOEXEC);
  if (descripteur < 0) return DerniereErreurSysteme();
  uint32_t erreur = 0;
  // Access is set before the sync, so that it is flushed with the content. An error from the
  // callback stops the file from reaching its final name.
  if (!EcrireTout(descripteur, AOctets.data(), AOctets.size()))
    erreur = DerniereErreurSysteme();
  else if ((erreur = AAcces(descripteur)) == 0 && Appels().Synchroniser(descripteur) != 0)
    erreur = DerniereErreurSysteme();
  // Closing may report a late write error; it counts only when no earlier error would be hidden by
  // it.
  if (close(descripteur) != 0 && erreur == 0) erreur = DerniereErreurSysteme();
  if (erreur == 0 && ARemplacer && Appels().Renommer(temporaire.c_str(), chemin.c_str()) != 0)
    erreur = DerniereErreurSysteme();
  // Unlike rename, link fails when the name already exists, so the test and the creation are one
  // step.
  if (erreur == 0 && !ARemplacer && Appels().Lier(temporaire.c_str(), chemin.c_str()) != 0)
    erreur = DerniereErreurSysteme();
  // After a successful link the file has two names and only the temporary one goes. After a
  // successful rename that name no longer exists.
  if (erreur != 0 || !ARemplacer) unlink(temporaire.c_str());
  if (erreur != 0) return erreur;
  // The new name reaches the disk with the folder.
  const int descripteurDossier = open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The file is already in place here, so a failure to open or sync the folder does not change the
  // result.
  if (descripteurDossier >= 0) {
    fsync(descripteurDossier);
    FermerDescripteur(descripteurDossier);
  }
  return 0;
}

}  // namespace

int IAppelsRemplacementFichier::Lier(const char* AAncien, const char* ANouveau) {
  return linkat(AT_FDCWD, AAncien, AT_FDCWD, ANouveau, 0);
}

// Returns the previous set, so that the caller can restore it; ownership is not taken.
IAppelsRemplacementFichier* DefinirAppelsRemplacementFichier(IAppelsRemplacementFichier* AAppels) {
  return FAppels.exchange(AAppels);
}

uint32_t RemplacerFichierAvecAcces(StringView AChemin, std::span<const uint8_t> AOctets,
                                   const std::function<uint32_t(int ADescripteur)>& AAcces) {
  return EcrireFichierCache(AChemin, AOctets, AAcces, true);
}

uint32_t RemplacerFichier(StringView AChemin, std::span<const uint8_t> AOctets,
                          uint32_t AModeNouveau) {
  const std::string chemin = EnUtf8(AChemin);
  // The old file's access is read inside the callback, which runs before the rename, while the old
  // file still holds the name.
  return RemplacerFichierAvecAcces(AChemin, AOctets, [&](int ADescripteur) {
    DonnerAcces(ADescripteur, chemin, AModeNouveau);
    return uint32_t{0};
  });
}

uint32_t CreerFichierSansRemplacer(StringView AChemin, std::span<const uint8_t> AOctets,
                                   uint32_t AModeNouveau) {
  return EcrireFichierCache(
      AChemin, AOctets,
      [&](int ADescripteur) {
        fchmod(ADescripteur, AModeNouveau & 0775);
        return uint32_t{0};
      },
      false);
}

// A group-writable folder gives 0660; any other, or one that stat cannot read, gives 0600.
uint32_t ModeNouveauFichier(StringView AChemin) {
  struct stat etat;
  return stat(DossierDe(EnUtf8(AChemin)).c_str(), &etat) == 0 && (etat.st_mode & S_IWGRP) != 0
             ? 0660
             : 0600;
}

uint32_t AjouterEnEntier(int ADescripteur, std::span<const uint8_t> AOctets) {
  struct stat etat;
  if (fstat(ADescripteur, &etat) != 0) return DerniereErreurSysteme();
  if (EcrireTout(ADescripteur, AOctets.data(), AOctets.size())) return 0;
  // Saved before ftruncate, which may overwrite errno. With 100 bytes at the start and 30 of 50
  // written, the cut returns the file to 100.
  const uint32_t erreur = DerniereErreurSysteme();
  if (ftruncate(ADescripteur, etat.st_size) != 0) {
    // The part stays: its reader ends it on a new line before the next append.
  }
  return erreur;
}

void SupprimerTemporairesRemplacement(StringView AChemin) {
  const std::string chemin = EnUtf8(AChemin);
  const size_t barre = chemin.rfind('/');
  const std::string prefixe = "." + chemin.substr(barre == std::string::npos ? 0 : barre + 1) + ".";
  const std::string dossier = DossierDe(chemin);
  DIR* const repertoire = opendir(dossier.c_str());
  if (!repertoire) return;
  // mkostemp's six characters after the prefix, a regular file: nothing else goes.
  constexpr size_t kLongueurSuffixe = 6;
  while (const dirent* entree = readdir(repertoire)) {
    const std::string_view nom = entree->d_name;
    // For "a.txt" the prefix ".a.txt." has 7 characters, so only names of exactly 13 pass.
    if (nom.size() != prefixe.size() + kLongueurSuffixe || !nom.starts_with(prefixe)) continue;
    struct stat etat;
    if (fstatat(dirfd(repertoire), entree->d_name, &etat, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(etat.st_mode))
      unlinkat(dirfd(repertoire), entree->d_name, 0);
  }
  closedir(repertoire);
}
