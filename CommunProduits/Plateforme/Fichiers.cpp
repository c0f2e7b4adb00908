#include "CommunProduits/Plateforme/Fichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "CommunProduits/Plateforme/Acces.h"
#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"

String TexteErreurFichier(uint32_t ACode) {
  if (ACode == kErreurPartage)
    return u"Le processus ne peut pas accéder au fichier car ce fichier est utilisé par un autre "
           u"processus";
  return MessageErreurSysteme(ACode);
}

std::unique_ptr<TFichier> TFichier::Ouvrir(StringView AChemin, TypeOuvertureFichier AOuverture,
                                           TypePartageFichier APartage, uint32_t& AErreur,
                                           uint32_t AModeCreation, bool ASuivreLien) {
  AErreur = 0;
  const std::string chemin = EnUtf8(AChemin);
  int drapeaux = O_CLOEXEC | (ASuivreLien ? 0 : O_NOFOLLOW);
  switch (AOuverture) {
    case TypeOuvertureFichier::Lecture:
      drapeaux |= O_RDONLY;
      break;
    case TypeOuvertureFichier::Ecriture:
      drapeaux |= O_WRONLY;
      break;
    case TypeOuvertureFichier::LectureEcriture:
      drapeaux |= O_RDWR;
      break;
    case TypeOuvertureFichier::Creation:
      drapeaux |= O_RDWR | O_CREAT;
      break;
    case TypeOuvertureFichier::Ajout:
      drapeaux |= O_WRONLY | O_APPEND | O_CREAT;
      break;
  }
  if (chemin.empty() || chemin.find('\0') != std::string::npos) {
    AErreur = CodesErreur::CheminIntrouvable;
    return nullptr;
  }
  const int fd = open(chemin.c_str(), drapeaux, AModeCreation);
  if (fd < 0) {
    AErreur = !ASuivreLien && errno == ELOOP ? kErreurLienRefuse : DerniereErreurSysteme();
    return nullptr;
  }
  std::unique_ptr<TFichier> fichier(new TFichier(fd));
  struct stat etat;
  if (fstat(fd, &etat) != 0) {
    AErreur = DerniereErreurSysteme();
    return nullptr;
  }
  if (S_ISDIR(etat.st_mode)) {
    AErreur = CodesErreur::AccesRefuse;
    return nullptr;
  }
  if (APartage != TypePartageFichier::Tout) {
    const bool lecteur = AOuverture == TypeOuvertureFichier::Lecture &&
                         APartage == TypePartageFichier::RefuserEcriture;
    int resultat;
    do {
      resultat = flock(fd, (lecteur ? LOCK_SH : LOCK_EX) | LOCK_NB);
    } while (resultat != 0 && errno == EINTR);
    if (resultat != 0) {
      AErreur = errno == EWOULDBLOCK ? kErreurPartage : DerniereErreurSysteme();
      return nullptr;
    }
  }
  // Truncated only once the lock is held, so that a refused opener changes nothing.
  if (AOuverture == TypeOuvertureFichier::Creation && ftruncate(fd, 0) != 0) {
    AErreur = DerniereErreurSysteme();
    return nullptr;
  }
  return fichier;
}

TFichier::~TFichier() { FermerDescripteur(FFd); }

size_t TFichier::Lire(void* ATampon, size_t ATaille) {
  size_t lus = 0;
  while (lus < ATaille) {
    const ssize_t n = pread(FFd, static_cast<uint8_t*>(ATampon) + lus, ATaille - lus,
                            static_cast<off_t>(FPosition + lus));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lus += static_cast<size_t>(n);
  }
  FPosition += lus;
  return lus;
}

size_t TFichier::Ecrire(const void* ATampon, size_t ATaille) {
  size_t ecrits = 0;
  while (ecrits < ATaille) {
    const ssize_t n = pwrite(FFd, static_cast<const uint8_t*>(ATampon) + ecrits, ATaille - ecrits,
                             static_cast<off_t>(FPosition + ecrits));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    ecrits += static_cast<size_t>(n);
  }
  FPosition += ecrits;
  return ecrits;
}

uint64_t TFichier::Taille() const {
  struct stat etat;
  return fstat(FFd, &etat) == 0 ? static_cast<uint64_t>(etat.st_size) : 0;
}

uint32_t TFichier::Tronquer(uint64_t ATaille) {
  return ftruncate(FFd, static_cast<off_t>(ATaille)) == 0 ? 0 : DerniereErreurSysteme();
}

uint32_t EcrireFichierAtomique(StringView AChemin, std::span<const uint8_t> AOctets,
                               uint32_t AMode) {
  return RemplacerFichierAvecAcces(AChemin, AOctets, [AMode](int ADescripteur) {
    return fchmod(ADescripteur, AMode) == 0 ? uint32_t{0} : DerniereErreurSysteme();
  });
}

uint32_t LireFichierEntier(StringView AChemin, std::vector<uint8_t>& AOctets, uint64_t ATailleMax) {
  AOctets.clear();
  uint32_t erreur = 0;
  std::unique_ptr<TFichier> fichier =
      TFichier::Ouvrir(AChemin, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout, erreur);
  if (!fichier) return erreur;
  const uint64_t taille = fichier->Taille();
  if (taille > ATailleMax) return CodesErreur::MemoireInsuffisante;
  AOctets.resize(static_cast<size_t>(taille));
  AOctets.resize(fichier->Lire(AOctets.data(), AOctets.size()));
  return 0;
}

uint32_t CreerDossiers(StringView AChemin, uint32_t AMode) {
  std::string chemin = EnUtf8(AChemin);
  while (chemin.size() > 1 && chemin.back() == '/') chemin.pop_back();
  if (chemin.empty()) return CodesErreur::CheminIntrouvable;
  struct stat etat;
  if (stat(chemin.c_str(), &etat) == 0)
    return S_ISDIR(etat.st_mode) ? 0 : CodesErreur::DejaExistant;
  const size_t barre = chemin.rfind('/');
  if (barre != std::string::npos && barre > 0)
    if (const uint32_t erreur = CreerDossiers(DepuisUtf8(chemin.substr(0, barre)), AMode))
      return erreur;
  if (mkdir(chemin.c_str(), AMode) != 0 && errno != EEXIST) return DerniereErreurSysteme();
  return 0;
}

uint32_t CreerDossiersPartages(StringView AChemin) {
  String chemin(AChemin);
  while (chemin.size() > 1 && chemin.back() == u'/') chemin.pop_back();
  if (chemin.empty()) return CodesErreur::CheminIntrouvable;
  if (DossierExiste(chemin)) return 0;
  const size_t barre = chemin.rfind(u'/');
  if (barre != String::npos && barre > 0)
    if (const uint32_t erreur = CreerDossiersPartages(chemin.substr(0, barre))) return erreur;
  if (mkdir(EnUtf8(chemin).c_str(), 0750) != 0) {
    if (errno == EEXIST) return 0;
    return DerniereErreurSysteme();
  }
  const uint32_t erreur = AccorderAccesGroupeAdministrateurs(chemin, true);
  return erreur == CodesErreur::AucuneCorrespondance ? 0 : erreur;
}

namespace {

bool EtatDeConfiance(int ADescripteur, String& ARaison) {
  struct stat etat;
  if (fstat(ADescripteur, &etat) != 0) {
    ARaison = u"état du fichier illisible";
    return false;
  }
  const TIdentiteLocale identite = IdentiteLocale();
  const bool proprietaire =
      etat.st_uid == 0 || etat.st_uid == identite.Uid ||
      (identite.UtilisateurService && etat.st_uid == *identite.UtilisateurService);
  if (!proprietaire) {
    ARaison = DepuisUtf8("propriétaire " + std::to_string(etat.st_uid) + " non autorisé");
    return false;
  }
  if ((etat.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    ARaison = u"modifiable par d'autres que son propriétaire";
    return false;
  }
  return true;
}

}  // namespace

bool FichierDeConfiance(const TFichier& AFichier, String& ARaison) {
  return EtatDeConfiance(AFichier.Descripteur(), ARaison);
}

bool DossierDeConfiance(StringView AChemin, String& ARaison) {
  const int fd = open(EnUtf8(AChemin).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ARaison = u"ouverture impossible : " + MessageErreurSysteme(DerniereErreurSysteme());
    return false;
  }
  const bool confiance = EtatDeConfiance(fd, ARaison);
  FermerDescripteur(fd);
  return confiance;
}

bool FichierExiste(StringView AChemin) {
  struct stat etat;
  return stat(EnUtf8(AChemin).c_str(), &etat) == 0 && !S_ISDIR(etat.st_mode);
}

uint32_t DetruireFichier(StringView AChemin) {
  return unlink(EnUtf8(AChemin).c_str()) == 0 ? 0 : DerniereErreurSysteme();
}

bool DossierExiste(StringView AChemin) {
  struct stat etat;
  return stat(EnUtf8(AChemin).c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

namespace {

// The lock file, created with AMode when missing; read-only where the folder's owner keeps it.
int OuvrirFichierVerrou(StringView AChemin, uint32_t AMode) {
  const std::string chemin = EnUtf8(AChemin);
  int fd = open(chemin.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, AMode & 0770);
  if (fd >= 0) {
    // Created here: the umask does not choose who shares it.
    fchmod(fd, AMode & 0770);
  } else if (errno == EEXIST) {
    fd = open(chemin.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == EACCES) fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  return fd;
}

// 0, kErreurPartage when a non-blocking lock is refused, or the Windows code.
uint32_t Verrouiller(int AFd, int AOperation) {
  int resultat;
  do {
    resultat = flock(AFd, AOperation);
  } while (resultat != 0 && errno == EINTR);
  if (resultat == 0) return 0;
  return errno == EWOULDBLOCK ? kErreurPartage : DerniereErreurSysteme();
}

}  // namespace

std::unique_ptr<TVerrouFichier> TVerrouFichier::Prendre(StringView AChemin, uint32_t AMode,
                                                        uint32_t& AErreur) {
  AErreur = 0;
  const int fd = OuvrirFichierVerrou(AChemin, AMode);
  if (fd < 0) {
    AErreur = DerniereErreurSysteme();
    return nullptr;
  }
  if ((AErreur = Verrouiller(fd, LOCK_EX)) != 0) {
    FermerDescripteur(fd);
    return nullptr;
  }
  return std::unique_ptr<TVerrouFichier>(new TVerrouFichier(fd));
}

std::unique_ptr<TVerrouFichier> TVerrouFichier::EssayerPrendre(StringView AChemin, uint32_t AMode,
                                                               bool AExclusif, uint32_t& AErreur) {
  AErreur = 0;
  const int fd = OuvrirFichierVerrou(AChemin, AMode);
  if (fd < 0) {
    AErreur = DerniereErreurSysteme();
    return nullptr;
  }
  if ((AErreur = Verrouiller(fd, (AExclusif ? LOCK_EX : LOCK_SH) | LOCK_NB)) != 0) {
    FermerDescripteur(fd);
    return nullptr;
  }
  return std::unique_ptr<TVerrouFichier>(new TVerrouFichier(fd));
}

uint32_t TVerrouFichier::Changer(bool AExclusif) {
  return Verrouiller(FFd, (AExclusif ? LOCK_EX : LOCK_SH) | LOCK_NB);
}

TVerrouFichier::~TVerrouFichier() { FermerDescripteur(FFd); }

bool CorrespondAuMasque(StringView ANom, StringView AMasque) {
  if (AMasque == u"*" || AMasque == u"*.*") return true;
  return fnmatch(EnUtf8(AMasque).c_str(), EnUtf8(ANom).c_str(), FNM_CASEFOLD) == 0;
}

uint32_t ListerDossier(StringView AChemin, StringView AMasque,
                       std::vector<TEntreeDossier>& AEntrees) {
  AEntrees.clear();
  DIR* dossier = opendir(EnUtf8(AChemin).c_str());
  if (!dossier) return DerniereErreurSysteme();
  const int fdDossier = dirfd(dossier);
  errno = 0;
  while (const dirent* entree = readdir(dossier)) {
    const std::string nom = entree->d_name;
    if (nom == "." || nom == "..") continue;
    const String nomTexte = DepuisUtf8(nom);
    if (!CorrespondAuMasque(nomTexte, AMasque)) continue;
    bool estDossier = entree->d_type == DT_DIR;
    if (entree->d_type == DT_UNKNOWN) {
      struct stat etat;
      estDossier =
          fstatat(fdDossier, nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(etat.st_mode);
    }
    AEntrees.push_back({nomTexte, estDossier});
    errno = 0;
  }
  const uint32_t erreur = errno != 0 ? DerniereErreurSysteme() : 0;
  closedir(dossier);
  return erreur;
}
