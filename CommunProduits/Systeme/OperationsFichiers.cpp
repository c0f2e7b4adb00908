#include "CommunProduits/Systeme/OperationsFichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Objets/Fichiers/FluxTexte.h"
#include "CommunProduits/Plateforme/Fichiers.h"

KZ_CHAINE_RESSOURCE(OperationsFichiers, NiFichierNiDossier,
                    u"Le chemin n'est ni un fichier ni un dossier : ");

bool CreerDossierEtVerifier(StringView AChemin) {
  if (AChemin.empty()) return false;
  if (CreerDossiers(AChemin, 0777) != 0) return false;
  struct stat etat;
  return stat(EnUtf8(AChemin).c_str(), &etat) == 0;
}

namespace {

// Empties the folder open at ADossierFd. Entries are examined and removed relative to the folder's
// descriptor, and sub-folders opened without following links: a link swapped in for a folder
// meanwhile is never entered.
bool ViderDossierOuvert(int ADossierFd, const String& AChemin, StringView AMasque) {
  const int copie = dup(ADossierFd);
  if (copie < 0) return true;
  DIR* dossier = fdopendir(copie);
  if (!dossier) {
    close(copie);
    return true;
  }
  std::vector<std::string> noms;
  while (const dirent* entree = readdir(dossier)) {
    const std::string nom = entree->d_name;
    if (nom != "." && nom != ".." && CorrespondAuMasque(DepuisUtf8(nom), AMasque))
      noms.push_back(nom);
  }
  closedir(dossier);
  bool resultat = true;
  for (const std::string& nom : noms) {
    const String chemin = AChemin + u"/" + DepuisUtf8(nom);
    struct stat etat;
    if (fstatat(ADossierFd, nom.c_str(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
      throw Exception(ChargerChaine(OperationsFichiers_RS_NiFichierNiDossier) + chemin);
    if (S_ISDIR(etat.st_mode)) {
      const int sousDossier =
          openat(ADossierFd, nom.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sousDossier >= 0) {
        fchmod(sousDossier, (etat.st_mode & 07777) | S_IRWXU);
        ViderDossierOuvert(sousDossier, chemin, u"*.*");
        close(sousDossier);
      }
      if (unlinkat(ADossierFd, nom.c_str(), AT_REMOVEDIR) != 0) resultat = false;
    } else if (unlinkat(ADossierFd, nom.c_str(), 0) != 0) {
      resultat = false;
    }
  }
  return resultat;
}

}  // namespace

bool ViderDossier(StringView ADossier, StringView AMasque) {
  const int dossier = open(EnUtf8(ADossier).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dossier < 0) return true;
  try {
    const bool resultat = ViderDossierOuvert(dossier, String(ADossier), AMasque);
    close(dossier);
    return resultat;
  } catch (...) {
    close(dossier);
    throw;
  }
}

bool SupprimerDossier(StringView ADossier, bool ARecursif) {
  const bool resultat = ARecursif ? ViderDossier(ADossier, u"*.*") : true;
  if (rmdir(EnUtf8(ADossier).c_str()) != 0) return false;
  return resultat;
}

bool DossierAccessibleEnEcriture(StringView ADossier) {
  const std::string chemin = EnUtf8(String(ADossier) + u"/" + NouveauGuid().Texte());
  const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return unlink(chemin.c_str()) == 0;
}

bool EssayerOuvrirEnEcriture(StringView AFichier, String& AMessage) {
  try {
    OuvrirFichier(AFichier, TypeOuvertureFichier::Ecriture, TypePartageFichier::RefuserEcriture);
    return true;
  } catch (const Exception& e) {
    AMessage = e.Message();
    return false;
  }
}

String CheminCompletSiNomSeul(StringView AFichier) {
  if (AFichier.find(u'/') != StringView::npos) return String(AFichier);
  std::error_code erreur;
  const std::filesystem::path absolu =
      std::filesystem::absolute(std::filesystem::path(EnUtf8(AFichier)), erreur);
  return erreur ? String(AFichier) : DepuisUtf8(absolu.string());
}

std::optional<std::vector<String>> TFabriqueurAdresseCollection::SplitAdresse(StringView AAdresse) {
  if (AAdresse.empty()) return std::nullopt;
  std::vector<String> parties;
  size_t debut = 0;
  for (;;) {
    const size_t point = AAdresse.find(u'.', debut);
    parties.emplace_back(AAdresse.substr(debut, point - debut));
    if (point == StringView::npos) return parties;
    debut = point + 1;
  }
}
