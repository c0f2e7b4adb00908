#pragma once

// A program of the build run by a test as a child process, its standard input and output on
// pipes held by the test; stderr stays the test's. Every read is bounded in time, and the child is
// killed and reaped when the object goes.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

class TProgrammeEnfantEssai {
 public:
  // AArguments without argv[0]. Check Lance() afterwards.
  TProgrammeEnfantEssai(const std::string& AProgramme, const std::vector<std::string>& AArguments) {
    int entree[2], sortie[2];
    if (pipe2(entree, O_CLOEXEC) != 0) return;
    if (pipe2(sortie, O_CLOEXEC) != 0) {
      close(entree[0]);
      close(entree[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, entree[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, sortie[1], STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(AProgramme.c_str())};
    for (const std::string& argument : AArguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&FPid, AProgramme.c_str(), &actions, nullptr, argv.data(), environ) != 0)
      FPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(entree[0]);
    close(sortie[1]);
    FEntree = entree[1];
    FSortie = sortie[0];
  }
  ~TProgrammeEnfantEssai() {
    FermerEntree();
    if (FSortie >= 0) close(FSortie);
    if (FPid > 0 && !FStatut) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
  }
  TProgrammeEnfantEssai(const TProgrammeEnfantEssai&) = delete;
  TProgrammeEnfantEssai& operator=(const TProgrammeEnfantEssai&) = delete;

  bool Lance() const { return FPid > 0; }
  pid_t Pid() const { return FPid; }
  void FermerEntree() {
    if (FEntree >= 0) close(FEntree);
    FEntree = -1;
  }
  void Signaler(int ASignal) { kill(FPid, ASignal); }
  // Writes to its standard input; false when it took less.
  bool Ecrire(const std::string& ATexte) {
    return FEntree >= 0 &&
           write(FEntree, ATexte.data(), ATexte.size()) == static_cast<ssize_t>(ATexte.size());
  }

  // The next line of its output, without its end; none at the end of the output or after
  // ADelaiMs milliseconds.
  std::optional<std::string> LireLigne(int ADelaiMs) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    for (;;) {
      if (const size_t fin = FTampon.find('\n'); fin != std::string::npos) {
        std::string ligne = FTampon.substr(0, fin);
        FTampon.erase(0, fin + 1);
        return ligne;
      }
      if (!Remplir(limite)) return std::nullopt;
    }
  }
  // Its lines up to the end of its output, within ADelaiMs milliseconds in all.
  std::vector<std::string> LireLignes(int ADelaiMs) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    std::vector<std::string> lignes;
    while (Remplir(limite)) {
    }
    size_t debut = 0;
    for (size_t fin; (fin = FTampon.find('\n', debut)) != std::string::npos; debut = fin + 1)
      lignes.push_back(FTampon.substr(debut, fin - debut));
    FTampon.erase(0, debut);
    return lignes;
  }
  // Its wait status once it has ended, within ADelaiMs milliseconds.
  std::optional<int> AttendreFin(int ADelaiMs) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    while (!FStatut) {
      int statut;
      const pid_t fini = waitpid(FPid, &statut, WNOHANG);
      if (fini == FPid) {
        FStatut = statut;
      } else if (fini < 0 || std::chrono::steady_clock::now() > limite) {
        break;
      } else {
        usleep(10000);
      }
    }
    return FStatut;
  }

 private:
  // False at the end of the output or at the limit.
  bool Remplir(std::chrono::steady_clock::time_point ALimite) {
    if (FSortie < 0) return false;
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
        ALimite - std::chrono::steady_clock::now());
    if (reste.count() <= 0) return false;
    pollfd sortie{FSortie, POLLIN, 0};
    if (poll(&sortie, 1, static_cast<int>(reste.count())) <= 0) return false;
    char tampon[4096];
    const ssize_t lus = read(FSortie, tampon, sizeof tampon);
    if (lus <= 0) return false;
    FTampon.append(tampon, static_cast<size_t>(lus));
    return true;
  }

  pid_t FPid = -1;
  int FEntree = -1;
  int FSortie = -1;
  std::string FTampon;
  std::optional<int> FStatut;
};
