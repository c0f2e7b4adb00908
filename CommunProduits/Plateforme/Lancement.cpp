#include "CommunProduits/Plateforme/Lancement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "CommunProduits/Plateforme/Processus.h"
#include "CommunProduits/Plateforme/RecolteProcessus.h"

namespace {

bool Blanc(char16_t c) { return c == u' ' || c == u'\t'; }

bool EstLettre(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// An address starts with its scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
bool EstAdresse(StringView ATexte) {
  const size_t deuxPoints = ATexte.find(u':');
  if (deuxPoints == StringView::npos || deuxPoints < 2 || !EstLettre(ATexte[0])) return false;
  for (size_t i = 1; i < deuxPoints; ++i) {
    const char16_t c = ATexte[i];
    if (!EstLettre(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
      return false;
  }
  return true;
}

bool EstVerbe(StringView AVerbe, std::string_view AMinuscules) {
  if (AVerbe.size() != AMinuscules.size()) return false;
  for (size_t i = 0; i < AVerbe.size(); ++i)
    if ((EstLettre(AVerbe[i]) ? AVerbe[i] | 0x20 : AVerbe[i]) != AMinuscules[i]) return false;
  return true;
}

int DemarrerAvecBureau(StringView ATexte) {
  // xdg-open would take a leading "-" for one of its options.
  const String argument =
      !ATexte.empty() && ATexte.front() == u'-' ? u"./" + String(ATexte) : String(ATexte);
  return DemarrerProcessusDetache(u"xdg-open", {u"xdg-open", argument}, u"", true);
}

bool Confier(int APidfd) {
  if (APidfd < 0) return false;
  ConfierProcessus(APidfd);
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
  std::vector<String> arguments{String(AProgramme)};
  arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
  return Confier(DemarrerProcessus(AProgramme, arguments, ADossierTravail, false));
}

bool OuvrirAvecBureau(StringView ATexte) {
  return !ATexte.empty() && Confier(DemarrerAvecBureau(ATexte));
}

int LancerSelonVerbe(StringView AFichier, StringView AVerbe, const std::vector<String>& AArguments,
                     StringView ADossierTravail) {
  const bool explorer = EstVerbe(AVerbe, "explore");
  if (!explorer && !AVerbe.empty() && !EstVerbe(AVerbe, "open")) {
    errno = EINVAL;
    return -1;
  }
  if (!explorer && EstFichierExecutable(AFichier)) {
    std::vector<String> arguments{String(AFichier)};
    arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
    return DemarrerProcessus(AFichier, arguments, ADossierTravail, false);
  }
  struct stat etat;
  if (!EstAdresse(AFichier) && stat(EnUtf8(AFichier).c_str(), &etat) != 0) {
    errno = ENOENT;
    return -1;
  }
  return DemarrerAvecBureau(AFichier);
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
