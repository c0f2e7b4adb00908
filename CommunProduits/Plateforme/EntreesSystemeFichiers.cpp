#include "CommunProduits/Plateforme/EntreesSystemeFichiers.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

uint32_t LireStatutEntree(StringView AChemin, bool ASuivreLien, TStatutEntree& AStatut) {
  struct stat etat;
  const std::string chemin = EnUtf8(AChemin);
  if ((ASuivreLien ? stat(chemin.c_str(), &etat) : lstat(chemin.c_str(), &etat)) != 0)
    return DerniereErreurSysteme();
  AStatut.EstDossier = S_ISDIR(etat.st_mode);
  AStatut.EstLien = S_ISLNK(etat.st_mode);
  AStatut.SansEcriture = (etat.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  AStatut.Taille = AStatut.EstDossier ? 0 : static_cast<int64_t>(etat.st_size);
  AStatut.ModificationUTCMs =
      static_cast<int64_t>(etat.st_mtim.tv_sec) * 1000 + etat.st_mtim.tv_nsec / 1000000;
  return 0;
}

namespace {

// A field of the mounts table: blanks, tabs, new lines and backslashes are written as "\ooo".
std::string DecoderChampMontage(std::string_view AChamp) {
  std::string resultat;
  for (size_t i = 0; i < AChamp.size(); ++i) {
    if (AChamp[i] == '\\' && i + 3 < AChamp.size() && AChamp[i + 1] >= '0' &&
        AChamp[i + 1] <= '3' && AChamp[i + 2] >= '0' && AChamp[i + 2] <= '7' &&
        AChamp[i + 3] >= '0' && AChamp[i + 3] <= '7') {
      resultat.push_back(static_cast<char>((AChamp[i + 1] - '0') * 64 + (AChamp[i + 2] - '0') * 8 +
                                           (AChamp[i + 3] - '0')));
      i += 3;
    } else {
      resultat.push_back(AChamp[i]);
    }
  }
  return resultat;
}

}  // namespace

std::vector<String> PointsMontageDisques(std::string_view ATableMontages) {
  std::vector<String> points{u"/"};
  std::istringstream lignes{std::string(ATableMontages)};
  std::string ligne;
  while (std::getline(lignes, ligne)) {
    std::istringstream champs(ligne);
    std::string source;
    std::string point;
    if (!(champs >> source >> point) || !source.starts_with("/dev/")) continue;
    std::string decode = DecoderChampMontage(point);
    if (!decode.ends_with('/')) decode.push_back('/');
    const String texte = DepuisUtf8(decode);
    if (std::find(points.begin(), points.end(), texte) == points.end()) points.push_back(texte);
  }
  return points;
}

std::vector<String> PointsMontageDisques() {
  std::ifstream fichier("/proc/self/mounts");
  const std::string table{std::istreambuf_iterator<char>(fichier),
                          std::istreambuf_iterator<char>()};
  return PointsMontageDisques(table);
}

uint32_t RenommerSansRemplacer(StringView AAncien, StringView ANouveau) {
  if (renameat2(AT_FDCWD, EnUtf8(AAncien).c_str(), AT_FDCWD, EnUtf8(ANouveau).c_str(),
                RENAME_NOREPLACE) != 0)
    return DerniereErreurSysteme();
  return 0;
}

uint32_t EssayerCreerFichier(StringView AChemin) {
  const std::string chemin = EnUtf8(AChemin);
  const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return DerniereErreurSysteme();
  close(fd);
  if (unlink(chemin.c_str()) != 0) return DerniereErreurSysteme();
  return 0;
}
