#include "CommunProduits/Plateforme/Lancement.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

bool Blanc(char16_t c) { return c == u' ' || c == u'\t'; }

bool Lancer(const std::string& AProgramme, const std::vector<std::string>& AArguments,
            const std::string& ADossier, bool AChercherDansPath) {
  std::vector<char*> argv;
  for (const std::string& argument : AArguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  bool pret = true;
  if (!ADossier.empty())
    pret = posix_spawn_file_actions_addchdir_np(&actions, ADossier.c_str()) == 0;
  pid_t pid = 0;
  const int erreur =
      !pret ? -1
      : AChercherDansPath
          ? posix_spawnp(&pid, AProgramme.c_str(), &actions, nullptr, argv.data(), environ)
          : posix_spawn(&pid, AProgramme.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (erreur != 0) return false;
  std::thread([pid] {
    int etat;
    while (waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

std::vector<String> DecouperLigneDeCommande(StringView ALigne) {
  std::vector<String> parametres;
  size_t i = 0;
  while (true) {
    while (i < ALigne.size() && Blanc(ALigne[i])) ++i;
    if (i >= ALigne.size()) break;
    String parametre;
    bool groupe = false;
    while (i < ALigne.size() && (groupe || !Blanc(ALigne[i]))) {
      if (ALigne[i] == u'\\') {
        size_t barres = 0;
        while (i < ALigne.size() && ALigne[i] == u'\\') {
          ++barres;
          ++i;
        }
        if (i < ALigne.size() && ALigne[i] == u'"') {
          parametre.append(barres / 2, u'\\');
          if (barres % 2 == 1) {
            parametre += u'"';
            ++i;
          }
        } else {
          parametre.append(barres, u'\\');
        }
      } else if (ALigne[i] == u'"') {
        if (groupe && i + 1 < ALigne.size() && ALigne[i + 1] == u'"') {
          parametre += u'"';
          i += 2;
        } else {
          groupe = !groupe;
          ++i;
        }
      } else {
        parametre += ALigne[i++];
      }
    }
    parametres.push_back(std::move(parametre));
  }
  return parametres;
}

bool EstFichierExecutable(StringView AChemin) {
  const std::string chemin = EnUtf8(AChemin);
  struct stat etat;
  // access() answers yes to root for any file: the mode bits say whether it is a program.
  return !chemin.empty() && stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode) &&
         (etat.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 && access(chemin.c_str(), X_OK) == 0;
}

bool LancerProgramme(StringView AProgramme, const std::vector<String>& AArguments,
                     StringView ADossierTravail) {
  const std::string programme = EnUtf8(AProgramme);
  std::vector<std::string> arguments{programme};
  for (const String& argument : AArguments) arguments.push_back(EnUtf8(argument));
  for (const std::string& argument : arguments)
    if (argument.find('\0') != std::string::npos) return false;
  return Lancer(programme, arguments, EnUtf8(ADossierTravail), false);
}

bool OuvrirAvecBureau(StringView ATexte) {
  const std::string texte = EnUtf8(ATexte);
  if (texte.empty() || texte.find('\0') != std::string::npos) return false;
  // xdg-open would take a leading "-" for one of its options.
  return Lancer("xdg-open", {"xdg-open", texte.front() == '-' ? "./" + texte : texte},
                std::string(), true);
}

bool DebogueurPresent() {
  FILE* fichier = std::fopen("/proc/self/status", "re");
  if (!fichier) return false;
  char ligne[256];
  long traceur = 0;
  while (std::fgets(ligne, sizeof ligne, fichier))
    if (std::sscanf(ligne, "TracerPid: %ld", &traceur) == 1) break;
  std::fclose(fichier);
  return traceur != 0;
}
