#include "CommunProduits/Plateforme/Processus.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "CommunProduits/Plateforme/Descripteurs.h"

// glibc 2.36 declares these without C linkage (mended in 2.37).
extern "C" {
#include <sys/pidfd.h>
}

extern char** environ;

namespace {

// What every child starts with (see DemarrerProcessus).
class TPreparationLancement {
 public:
  // AEntree, ASortie, AErreurs: descriptors that become the child's 0, 1 and 2 (-1: inherited).
  explicit TPreparationLancement(const std::string& ADossier, int AEntree = -1, int ASortie = -1,
                                 int AErreurs = -1) {
    if ((FErreur = posix_spawnattr_init(&FAttributs)) != 0) return;
    FAttributsPrets = true;
    if ((FErreur = posix_spawn_file_actions_init(&FActions)) != 0) return;
    FActionsPretes = true;
    sigset_t vide;
    sigemptyset(&vide);
    sigset_t defaut;
    sigemptyset(&defaut);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) sigaddset(&defaut, signal);
    // Descriptors are opened close-on-exec, but one that a library opened otherwise must not leak.
    if ((FErreur = posix_spawnattr_setsigmask(&FAttributs, &vide)) == 0 &&
        (FErreur = posix_spawnattr_setsigdefault(&FAttributs, &defaut)) == 0 &&
        (FErreur = posix_spawnattr_setflags(&FAttributs,
                                            POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF)) == 0 &&
        (AEntree < 0 || (FErreur = posix_spawn_file_actions_adddup2(&FActions, AEntree, 0)) == 0) &&
        (ASortie < 0 || (FErreur = posix_spawn_file_actions_adddup2(&FActions, ASortie, 1)) == 0) &&
        (AErreurs < 0 ||
         (FErreur = posix_spawn_file_actions_adddup2(&FActions, AErreurs, 2)) == 0) &&
        (FErreur = posix_spawn_file_actions_addclosefrom_np(&FActions, 3)) == 0 &&
        !ADossier.empty())
      FErreur = posix_spawn_file_actions_addchdir_np(&FActions, ADossier.c_str());
  }
  // The child leads a process group of its own.
  void GroupePropre() {
    short drapeaux = 0;
    if (FErreur == 0 && (FErreur = posix_spawnattr_getflags(&FAttributs, &drapeaux)) == 0 &&
        (FErreur = posix_spawnattr_setpgroup(&FAttributs, 0)) == 0)
      FErreur = posix_spawnattr_setflags(&FAttributs,
                                         static_cast<short>(drapeaux | POSIX_SPAWN_SETPGROUP));
  }

  ~TPreparationLancement() {
    if (FActionsPretes) posix_spawn_file_actions_destroy(&FActions);
    if (FAttributsPrets) posix_spawnattr_destroy(&FAttributs);
  }
  TPreparationLancement(const TPreparationLancement&) = delete;
  TPreparationLancement& operator=(const TPreparationLancement&) = delete;

  // 0 or the error number.
  int Lancer(pid_t& APid, const std::string& AProgramme, char* const* AArgv, char* const* AEnvp,
             bool AChercherDansPath) const {
    if (FErreur != 0) return FErreur;
    return AChercherDansPath
               ? posix_spawnp(&APid, AProgramme.c_str(), &FActions, &FAttributs, AArgv, AEnvp)
               : posix_spawn(&APid, AProgramme.c_str(), &FActions, &FAttributs, AArgv, AEnvp);
  }

 private:
  posix_spawnattr_t FAttributs;
  posix_spawn_file_actions_t FActions;
  bool FAttributsPrets = false;
  bool FActionsPretes = false;
  int FErreur;
};

int Echec(int AErreur) {
  errno = AErreur;
  return kDescripteurInvalide;
}

std::string CheminProc(int APid, const char* AEntree) {
  return "/proc/" + std::to_string(APid) + "/" + AEntree;
}

bool MemeProgramme(int APid, const struct stat& AProgramme, const std::string& AChemin) {
  const std::string exe = CheminProc(APid, "exe");
  struct stat etat;
  if (stat(exe.c_str(), &etat) == 0 && etat.st_dev == AProgramme.st_dev &&
      etat.st_ino == AProgramme.st_ino)
    return true;
  char lien[PATH_MAX];
  const ssize_t longueur = readlink(exe.c_str(), lien, sizeof lien);
  return longueur > 0 &&
         std::string_view(lien, static_cast<size_t>(longueur)) == AChemin + " (deleted)";
}

// The C form of texts for an exec; false when one holds a NUL.
bool TextesExec(const std::vector<String>& ATextes, std::vector<std::string>& AStockage,
                std::vector<char*>& APointeurs) {
  for (const String& texte : ATextes) {
    AStockage.push_back(EnUtf8(texte));
    if (AStockage.back().find('\0') != std::string::npos) return false;
  }
  for (std::string& texte : AStockage) APointeurs.push_back(texte.data());
  APointeurs.push_back(nullptr);
  return true;
}

// AEnvironnement: none for the parent's.
int Demarrer(StringView AProgramme, const std::vector<String>& AArguments,
             StringView ADossierTravail, bool AChercherDansPath, int AEntree, int ASortie,
             int AErreurs, const std::optional<std::vector<String>>& AEnvironnement = {},
             bool AGroupePropre = false) {
  const std::string programme = EnUtf8(AProgramme);
  const std::string dossier = EnUtf8(ADossierTravail);
  std::vector<std::string> arguments;
  std::vector<char*> argv;
  if (programme.empty() || AArguments.empty() || !TextesExec(AArguments, arguments, argv))
    return Echec(EINVAL);
  if (programme.find('\0') != std::string::npos || dossier.find('\0') != std::string::npos)
    return Echec(EINVAL);
  std::vector<std::string> variables;
  std::vector<char*> envp;
  if (AEnvironnement && !TextesExec(*AEnvironnement, variables, envp)) return Echec(EINVAL);

  pid_t pid = 0;
  TPreparationLancement preparation(dossier, AEntree, ASortie, AErreurs);
  if (AGroupePropre) preparation.GroupePropre();
  const int erreur = preparation.Lancer(pid, programme, argv.data(),
                                        AEnvironnement ? envp.data() : environ, AChercherDansPath);
  if (erreur != 0) return Echec(erreur);
  // The child stays a zombie until reaped, so its number cannot be reused before this open.
  const int pidfd = pidfd_open(pid, 0);
  if (pidfd < 0) {
    const int erreurPidfd = errno;
    kill(pid, SIGKILL);
    int etat;
    while (waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
    return Echec(erreurPidfd);
  }
  return pidfd;
}

// Reads what is there into ATexte, keeping at most AMax bytes; false at the end of the pipe.
bool LireTube(int ADescripteur, std::string& ATexte, size_t AMax) {
  char tampon[4096];
  const ssize_t n = read(ADescripteur, tampon, sizeof tampon);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  const size_t garde = std::min(static_cast<size_t>(n), AMax - std::min(AMax, ATexte.size()));
  ATexte.append(tampon, garde);
  return true;
}

}  // namespace

int DemarrerProcessus(StringView AProgramme, const std::vector<String>& AArguments,
                      StringView ADossierTravail, bool AChercherDansPath) {
  return Demarrer(AProgramme, AArguments, ADossierTravail, AChercherDansPath, -1, -1, -1);
}

int DemarrerProcessusGroupePropre(StringView AProgramme, const std::vector<String>& AArguments,
                                  StringView ADossierTravail, bool AChercherDansPath) {
  return Demarrer(AProgramme, AArguments, ADossierTravail, AChercherDansPath, -1, -1, -1, {}, true);
}

int DemarrerProcessusDetache(StringView AProgramme, const std::vector<String>& AArguments,
                             StringView ADossierTravail, bool AChercherDansPath) {
  const int vide = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (vide < 0) return kDescripteurInvalide;
  const int pidfd =
      Demarrer(AProgramme, AArguments, ADossierTravail, AChercherDansPath, vide, vide, vide);
  const int erreur = errno;
  close(vide);
  errno = erreur;
  return pidfd;
}

int ExecuterProcessusCapture(StringView AProgramme, const std::vector<String>& AArguments,
                             bool AChercherDansPath, size_t AMaxOctets, TSortiesProcessus& ASorties,
                             const TOptionsCapture& AOptions) {
  ASorties = {};
  int sortie[2];
  int erreurs[2] = {-1, -1};
  // A socket rather than a pipe for the input: a child that stops reading gives EPIPE to
  // send(MSG_NOSIGNAL), never a SIGPIPE to the whole program.
  int entree[2] = {-1, -1};
  if (pipe2(sortie, O_CLOEXEC) != 0) return errno;
  if (pipe2(erreurs, O_CLOEXEC) != 0 ||
      (AOptions.Entree && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, entree) != 0)) {
    const int erreur = errno;
    for (int descripteur : {sortie[0], sortie[1], erreurs[0], erreurs[1]})
      if (descripteur >= 0) close(descripteur);
    return erreur;
  }
  const int pidfd = Demarrer(AProgramme, AArguments, u"", AChercherDansPath, entree[1], sortie[1],
                             erreurs[1], AOptions.Environnement);
  const int erreurDemarrage = errno;
  close(sortie[1]);
  close(erreurs[1]);
  if (entree[1] >= 0) close(entree[1]);
  if (pidfd >= 0) {
    using THorlogeMonotone = std::chrono::steady_clock;
    const THorlogeMonotone::time_point echeance =
        THorlogeMonotone::now() + std::chrono::milliseconds(std::max<int64_t>(AOptions.DelaiMs, 0));
    size_t ecrits = 0;
    if (entree[0] >= 0) fcntl(entree[0], F_SETFL, O_NONBLOCK);
    pollfd tubes[3] = {{sortie[0], POLLIN, 0}, {erreurs[0], POLLIN, 0}, {entree[0], POLLOUT, 0}};
    std::string* textes[2] = {&ASorties.Sortie, &ASorties.Erreurs};
    bool tue = false;
    while (tubes[0].fd >= 0 || tubes[1].fd >= 0) {
      if (tubes[2].fd >= 0 && ecrits == AOptions.Entree->size()) {
        shutdown(tubes[2].fd, SHUT_WR);
        tubes[2].fd = -1;
      }
      int delai = -1;
      if (AOptions.DelaiMs >= 0 && !tue) {
        const auto reste =
            std::chrono::ceil<std::chrono::milliseconds>(echeance - THorlogeMonotone::now());
        delai = static_cast<int>(std::clamp<int64_t>(reste.count(), 0, INT_MAX));
      }
      const int prets = poll(tubes, 3, delai);
      if (prets < 0 && errno != EINTR) break;
      if (prets == 0) {
        // Past its time: killed, its pipes then end.
        TuerProcessus(pidfd);
        tue = true;
        continue;
      }
      for (int i = 0; i < 2; ++i)
        if (tubes[i].fd >= 0 && tubes[i].revents != 0 &&
            !LireTube(tubes[i].fd, *textes[i], AMaxOctets))
          tubes[i].fd = -1;
      if (tubes[2].fd >= 0 && tubes[2].revents != 0) {
        const ssize_t n = send(tubes[2].fd, AOptions.Entree->data() + ecrits,
                               AOptions.Entree->size() - ecrits, MSG_NOSIGNAL);
        if (n > 0)
          ecrits += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
          tubes[2].fd = -1;  // the child closed its input: the rest is not wanted
      }
    }
  }
  if (entree[0] >= 0) close(entree[0]);
  close(sortie[0]);
  close(erreurs[0]);
  if (pidfd < 0) return erreurDemarrage;
  const int erreur = RecolterProcessus(pidfd, true, ASorties.Fin);
  close(pidfd);
  return erreur;
}

int DemanderArretProcessus(int APidfd) {
  return pidfd_send_signal(APidfd, SIGTERM, nullptr, 0) == 0 ? 0 : errno;
}

int TuerProcessus(int APidfd) {
  return pidfd_send_signal(APidfd, SIGKILL, nullptr, 0) == 0 ? 0 : errno;
}

bool AttendreFinProcessus(int APidfd, int64_t ADelaiMs) {
  using THorlogeMonotone = std::chrono::steady_clock;
  const THorlogeMonotone::time_point echeance =
      THorlogeMonotone::now() + std::chrono::milliseconds(ADelaiMs < 0 ? 0 : ADelaiMs);
  while (true) {
    int delai = -1;
    if (ADelaiMs >= 0) {
      const auto reste =
          std::chrono::ceil<std::chrono::milliseconds>(echeance - THorlogeMonotone::now());
      delai = static_cast<int>(std::clamp<int64_t>(reste.count(), 0, INT_MAX));
    }
    pollfd attente{APidfd, POLLIN, 0};
    const int resultat = poll(&attente, 1, delai);
    if (resultat > 0) return true;
    if (resultat == 0) {
      if (delai == 0 || THorlogeMonotone::now() >= echeance) return false;
    } else if (errno != EINTR) {
      return false;
    }
  }
}

int RecolterProcessus(int APidfd, bool AAttendre, TFinProcessus& AFin) {
  siginfo_t info{};
  int resultat;
  while ((resultat = waitid(P_PIDFD, static_cast<id_t>(APidfd), &info,
                            WEXITED | (AAttendre ? 0 : WNOHANG))) < 0 &&
         errno == EINTR) {
  }
  if (resultat < 0) return errno;
  AFin = {};
  if (info.si_pid == 0) return 0;  // still running
  AFin.Terminee = true;
  AFin.CodeSortie =
      static_cast<uint32_t>(info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status);
  return 0;
}

int NumeroProcessus(int APidfd) {
  const std::string chemin = "/proc/self/fdinfo/" + std::to_string(APidfd);
  FILE* fichier = std::fopen(chemin.c_str(), "re");
  if (!fichier) return -1;
  char ligne[256];
  int pid = -1;
  while (std::fgets(ligne, sizeof ligne, fichier))
    if (std::sscanf(ligne, "Pid: %d", &pid) == 1) break;
  std::fclose(fichier);
  return pid;
}

std::vector<int> OuvrirProcessusDuProgramme(StringView AChemin) {
  std::vector<int> processus;
  const std::string chemin = EnUtf8(AChemin);
  struct stat programme;
  if (chemin.empty() || stat(chemin.c_str(), &programme) != 0) return processus;
  DIR* proc = opendir("/proc");
  if (!proc) return processus;
  const pid_t nous = getpid();
  while (const dirent* entree = readdir(proc)) {
    char* fin = nullptr;
    const long numero = std::strtol(entree->d_name, &fin, 10);
    if (*fin != '\0' || numero <= 0 || numero > INT_MAX || numero == nous) continue;
    const int pid = static_cast<int>(numero);
    const int pidfd = pidfd_open(pid, 0);
    if (pidfd < 0) continue;
    // Still running after the check: the number named this very process throughout.
    if (MemeProgramme(pid, programme, chemin) && !AttendreFinProcessus(pidfd, 0))
      processus.push_back(pidfd);
    else
      FermerDescripteur(pidfd);
  }
  closedir(proc);
  return processus;
}
