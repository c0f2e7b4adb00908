#include "CommunProduits/Plateforme/IdentiteSysteme.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

constexpr uint32_t kSessionAuditNonDefinie = 0xFFFFFFFF;

constexpr char kBlancs[] = " \t\r\n";

std::string SansBlancs(const std::string& ATexte) {
  const size_t debut = ATexte.find_first_not_of(kBlancs);
  if (debut == std::string::npos) return {};
  return ATexte.substr(debut, ATexte.find_last_not_of(kBlancs) - debut + 1);
}

// A value of os-release: shell-like, in double or single quotes or bare, with backslash escapes.
std::string ValeurOsRelease(const std::string& AValeur) {
  std::string resultat;
  char guillemet = 0;
  for (size_t i = 0; i < AValeur.size(); ++i) {
    const char c = AValeur[i];
    if (guillemet == 0 && (c == '"' || c == '\'')) {
      guillemet = c;
    } else if (c == guillemet) {
      guillemet = 0;
    } else if (c == '\\' && guillemet != '\'' && i + 1 < AValeur.size()) {
      resultat += AValeur[++i];
    } else {
      resultat += c;
    }
  }
  return resultat;
}

bool LireCle(const String& AFichier, const std::string& ACle, std::string& AValeur) {
  std::ifstream fichier(EnUtf8(AFichier));
  if (!fichier) return false;
  std::string ligne;
  while (std::getline(fichier, ligne)) {
    const size_t egal = ligne.find('=');
    if (egal == std::string::npos || SansBlancs(ligne.substr(0, egal)) != ACle) continue;
    AValeur = ValeurOsRelease(SansBlancs(ligne.substr(egal + 1)));
    return true;
  }
  return false;
}

// The "domain" line of resolv.conf: "domain" then blanks then the name.
std::string DomaineResolv() {
  std::ifstream fichier(EnUtf8(CheminSysteme(u"/etc/resolv.conf")));
  std::string ligne;
  while (std::getline(fichier, ligne)) {
    const std::string texte = SansBlancs(ligne);
    if (texte.rfind("domain", 0) != 0 || texte.size() <= 6 ||
        std::string_view(kBlancs).find(texte[6]) == std::string_view::npos)
      continue;
    const std::string domaine = SansBlancs(texte.substr(6));
    return domaine.substr(0, domaine.find_first_of(kBlancs));
  }
  return {};
}

}  // namespace

void LireNoyau(String& ARelease, String& AMachine) {
  utsname nom{};
  if (uname(&nom) != 0) {
    ARelease.clear();
    AMachine.clear();
    return;
  }
  ARelease = DepuisUtf8(nom.release);
  AMachine = DepuisUtf8(nom.machine);
}

String NomJoliSysteme() {
  std::string valeur;
  for (const char16_t* chemin : {u"/etc/os-release", u"/usr/lib/os-release"}) {
    if (LireCle(CheminSysteme(chemin), "PRETTY_NAME", valeur)) return DepuisUtf8(valeur);
  }
  return {};
}

String NomConnexionUtilisateur() {
  std::vector<char> tampon(16384);
  passwd entree{};
  passwd* trouvee = nullptr;
  if (getpwuid_r(geteuid(), &entree, tampon.data(), tampon.size(), &trouvee) != 0 || !trouvee ||
      !trouvee->pw_name)
    return {};
  return DepuisUtf8(trouvee->pw_name);
}

uint32_t LireSessionAudit(uint32_t& ASession) {
  ASession = 0;
  const int fd = open("/proc/self/sessionid", O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A kernel built without audit keeps no session: the process is in none.
    return errno == ENOENT ? 0 : DerniereErreurSysteme();
  }
  char texte[16] = {};
  const ssize_t lus = read(fd, texte, sizeof texte - 1);
  const uint32_t erreur = lus < 0 ? DerniereErreurSysteme() : 0;
  close(fd);
  if (erreur != 0) return erreur;
  char* fin = nullptr;
  const unsigned long long valeur = std::strtoull(texte, &fin, 10);
  if (fin == texte || valeur > UINT32_MAX) return CodesErreur::ParametreIncorrect;
  ASession = valeur == kSessionAuditNonDefinie ? 0 : static_cast<uint32_t>(valeur);
  return 0;
}

uint32_t LireNomsReseau(String& AHote, String& ADomaine) {
  char nom[HOST_NAME_MAX + 2] = {};
  if (gethostname(nom, sizeof nom - 1) != 0) return DerniereErreurSysteme();
  const std::string complet = nom;
  const size_t point = complet.find('.');
  AHote = DepuisUtf8(complet.substr(0, point));
  ADomaine = DepuisUtf8(point == std::string::npos ? DomaineResolv() : complet.substr(point + 1));
  return 0;
}
