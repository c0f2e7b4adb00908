/*
 * Finds which program holds a local port by joining two views of /proc: a socket table gives the
 * inode of the port's row, then a walk over the process folders looks for a descriptor link naming
 * that inode. The four public functions differ only in the table they pass to one shared search.
 * Nothing is kept between calls, so the answer is a snapshot and a socket closed between the two
 * steps is no longer found.
 */
#include "CommunProduits/Plateforme/ProprietairesPorts.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The inode of the first row whose local port is APort; 0 for none.
unsigned long InodePort(const char* ATable, uint16_t APort) {
  FILE* fichier = std::fopen(ATable, "re");
  if (!fichier) return 0;
  char ligne[512];
  unsigned long inode = 0;
  // The first line names the columns.
  if (std::fgets(ligne, sizeof ligne, fichier)) {
    while (std::fgets(ligne, sizeof ligne, fichier)) {
      char locale[64];
      unsigned port = 0;
      unsigned long inodeLigne = 0;
      // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
      if (std::sscanf(ligne, " %*s %63s %*s %*s %*s %*s %*s %*s %*s %lu", locale, &inodeLigne) != 2)
        continue;
      // Address and port are hexadecimal, split at the last colon: "0100007F:1F90" gives 0x1F90,
      // port 8080.
      const char* deuxPoints = std::strrchr(locale, ':');
      if (!deuxPoints || std::sscanf(deuxPoints + 1, "%x", &port) != 1 || port != APort) continue;
      inode = inodeLigne;
      break;
    }
  }
  std::fclose(fichier);
  return inode;
}

bool ProcessusTientSocket(const std::string& ADossierFd, const std::string& ALien) {
  DIR* dossier = opendir(ADossierFd.c_str());
  // A descriptor folder that cannot be opened counts as no match, so the search goes on to the
  // next process.
  if (!dossier) return false;
  bool trouve = false;
  char cible[64];
  while (const dirent* entree = readdir(dossier)) {
    const std::string chemin = ADossierFd + "/" + entree->d_name;
    const ssize_t n = readlink(chemin.c_str(), cible, sizeof cible - 1);
    // readlink adds no terminating zero, hence the explicit length. The whole text must match:
    // "socket:[123]" is not taken for "socket:[1234]".
    if (n > 0 && ALien.compare(0, std::string::npos, cible, static_cast<size_t>(n)) == 0) {
      trouve = true;
      break;
    }
  }
  closedir(dossier);
  return trouve;
}

std::string NomModule(const std::string& ADossierProcessus) {
  char chemin[PATH_MAX];
  const ssize_t n = readlink((ADossierProcessus + "/exe").c_str(), chemin, sizeof chemin - 1);
  if (n > 0) {
    const std::string executable(chemin, static_cast<size_t>(n));
    return executable.substr(executable.rfind('/') + 1);
  }
  FILE* fichier = std::fopen((ADossierProcessus + "/comm").c_str(), "re");
  if (!fichier) return {};
  char nom[64] = {};
  const bool lu = std::fgets(nom, sizeof nom, fichier) != nullptr;
  std::fclose(fichier);
  if (!lu) return {};
  std::string resultat(nom);
  if (!resultat.empty() && resultat.back() == '\n') resultat.pop_back();
  return resultat;
}

String ProprietairePort(const char* ATable, uint16_t APort) {
  const unsigned long inode = InodePort(ATable, APort);
  if (inode == 0) return {};
  const std::string lien = "socket:[" + std::to_string(inode) + "]";
  DIR* proc = opendir("/proc");
  if (!proc) return {};
  std::string nom;
  while (const dirent* entree = readdir(proc)) {
    char* fin = nullptr;
    const long pid = std::strtol(entree->d_name, &fin, 10);
    // Keeps the entries that are wholly a positive number; "self" stops strtol at its first letter
    // and is skipped.
    if (*fin != '\0' || pid <= 0) continue;
    const std::string dossier = std::string("/proc/") + entree->d_name;
    if (!ProcessusTientSocket(dossier + "/fd", lien)) continue;
    nom = NomModule(dossier);
    break;
  }
  closedir(proc);
  return DepuisUtf8(nom);
}

}  // namespace

String ProprietairePortTcpIPv4(uint16_t APort) { return ProprietairePort("/proc/net/tcp", APort); }
String ProprietairePortTcpIPv6(uint16_t APort) { return ProprietairePort("/proc/net/tcp6", APort); }
String ProprietairePortUdpIPv4(uint16_t APort) { return ProprietairePort("/proc/net/udp", APort); }
String ProprietairePortUdpIPv6(uint16_t APort) { return ProprietairePort("/proc/net/udp6", APort); }
