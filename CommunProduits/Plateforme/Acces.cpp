#include "CommunProduits/Plateforme/Acces.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"

namespace {

std::optional<uint32_t> LireGidDuGroupe(const std::string& ANom) {
  group g;
  group* trouve = nullptr;
  std::vector<char> tampon(16384);
  while (getgrnam_r(ANom.c_str(), &g, tampon.data(), tampon.size(), &trouve) == ERANGE &&
         tampon.size() < (1u << 22))
    tampon.resize(tampon.size() * 2);
  if (!trouve) return std::nullopt;
  return trouve->gr_gid;
}

std::optional<uint32_t> LireUidDeLUtilisateur(const std::string& ANom) {
  passwd p;
  passwd* trouve = nullptr;
  std::vector<char> tampon(16384);
  while (getpwnam_r(ANom.c_str(), &p, tampon.data(), tampon.size(), &trouve) == ERANGE &&
         tampon.size() < (1u << 22))
    tampon.resize(tampon.size() * 2);
  if (!trouve) return std::nullopt;
  return trouve->pw_uid;
}

// Each name-service lookup reads the group and user databases again (and, for a name that does not
// exist, every source of nsswitch.conf), and every key-store path asks for the same two names: a
// lookup is kept a few seconds, long enough to spare a burst, short enough that a running service
// sees within seconds a group that an installation creates.
class TCacheNomsSysteme {
 public:
  using TLecture = std::optional<uint32_t> (*)(const std::string&);
  explicit TCacheNomsSysteme(TLecture ALecture) : FLecture(ALecture) {}

  std::optional<uint32_t> Chercher(StringView ANom) {
    const std::string nom = EnUtf8(ANom);
    if (nom.empty() || nom.find('\0') != std::string::npos) return std::nullopt;
    const auto maintenant = std::chrono::steady_clock::now();
    std::lock_guard verrou(FVerrou);
    auto [entree, nouvelle] = FEntrees.try_emplace(nom);
    if (nouvelle || maintenant - entree->second.Instant > kValidite) {
      if (FEntrees.size() > kEntreesMax) {
        FEntrees.clear();
        entree = FEntrees.try_emplace(nom).first;
      }
      entree->second = {FLecture(nom), maintenant};
    }
    return entree->second.Valeur;
  }

 private:
  static constexpr std::chrono::seconds kValidite{5};
  static constexpr size_t kEntreesMax = 64;
  struct TEntree {
    std::optional<uint32_t> Valeur;
    std::chrono::steady_clock::time_point Instant;
  };
  TLecture FLecture;
  std::mutex FVerrou;
  std::map<std::string, TEntree> FEntrees;
};

std::optional<uint32_t> GidDuGroupe(StringView ANom) {
  static TCacheNomsSysteme cache(LireGidDuGroupe);
  return cache.Chercher(ANom);
}

std::optional<uint32_t> UidDeLUtilisateur(StringView ANom) {
  static TCacheNomsSysteme cache(LireUidDeLUtilisateur);
  return cache.Chercher(ANom);
}

}  // namespace

TModesCanalLocal ModesCanalLocal(bool AUnSeulUtilisateur, uint32_t AModeDossier) {
  const std::optional<uint32_t> groupe =
      AUnSeulUtilisateur ? std::nullopt : GidDuGroupe(GroupeAdministrateurs());
  TModesCanalLocal modes{groupe ? 0750u : 0700u, groupe ? 0660u : 0600u, groupe};
  if (AModeDossier != 0) modes.ModeDossier = groupe ? AModeDossier : AModeDossier & ~070u;
  return modes;
}

TIdentiteLocale IdentiteLocale() {
  return {geteuid(), GidDuGroupe(GroupeAdministrateurs()), UidDeLUtilisateur(UtilisateurService())};
}

namespace {

bool MembreAdministrateurs(const TIdentitePair& APair, const TIdentiteLocale& ALocale) {
  if (!ALocale.GroupeAdministrateurs) return false;
  const uint32_t groupe = *ALocale.GroupeAdministrateurs;
  return APair.Gid == groupe ||
         std::find(APair.Groupes.begin(), APair.Groupes.end(), groupe) != APair.Groupes.end();
}

}  // namespace

bool ClientAutorise(const TIdentitePair& APair, const TIdentiteLocale& ALocale) {
  return APair.Uid == ALocale.Uid || APair.Uid == 0 || MembreAdministrateurs(APair, ALocale);
}

bool ClientOuServiceAutorise(const TIdentitePair& APair, const TIdentiteLocale& ALocale) {
  return ClientAutorise(APair, ALocale) ||
         (ALocale.UtilisateurService && APair.Uid == *ALocale.UtilisateurService);
}

bool ServeurAutorise(const TIdentitePair& APair, const TIdentiteLocale& ALocale) {
  return APair.Uid == ALocale.Uid || APair.Uid == 0 ||
         (ALocale.UtilisateurService && APair.Uid == *ALocale.UtilisateurService);
}

bool ServeurOuAdministrateurAutorise(const TIdentitePair& APair, const TIdentiteLocale& ALocale) {
  return ServeurAutorise(APair, ALocale) || MembreAdministrateurs(APair, ALocale);
}

uint32_t AccorderAccesGroupeAdministrateurs(StringView AChemin, bool AForcer) {
  const std::optional<uint32_t> groupe = GidDuGroupe(GroupeAdministrateurs());
  if (!groupe) return CodesErreur::AucuneCorrespondance;
  const std::string chemin = EnUtf8(AChemin);
  struct stat etat;
  if (stat(chemin.c_str(), &etat) != 0) return DerniereErreurSysteme();
  const bool dossier = S_ISDIR(etat.st_mode);
  const mode_t bits = dossier ? (S_IRWXG | S_ISGID) : (S_IRGRP | S_IWGRP);
  if (!AForcer && etat.st_gid == *groupe && (etat.st_mode & bits) == bits) return 0;
  if (chown(chemin.c_str(), static_cast<uid_t>(-1), *groupe) != 0) return DerniereErreurSysteme();
  // chown clears setgid on some systems: the mode is written after it.
  if (chmod(chemin.c_str(), (etat.st_mode & 07777) | bits) != 0) return DerniereErreurSysteme();
  return 0;
}

bool EstSuperUtilisateur() { return geteuid() == 0; }

uint32_t MemoirePriveeProcessus(uint64_t& AOctets) {
  AOctets = 0;
  FILE* fichier = std::fopen("/proc/self/smaps_rollup", "re");
  if (!fichier) return DerniereErreurSysteme();
  char ligne[256];
  int trouves = 0;
  while (std::fgets(ligne, sizeof ligne, fichier)) {
    unsigned long long ko;
    if (std::sscanf(ligne, "Private_Clean: %llu kB", &ko) == 1 ||
        std::sscanf(ligne, "Private_Dirty: %llu kB", &ko) == 1) {
      AOctets += ko * 1024;
      ++trouves;
    }
  }
  std::fclose(fichier);
  return trouves == 2 ? 0 : CodesErreur::NonSupporte;
}
