// A small program that the process tests start (never shipped). Modes, the first argument:
//   ecrire <fichier> <arguments...>  writes its arguments, one a line, then its "SigBlk:" and
//                                    "SigIgn:" lines and "fd:" with its open descriptors
//   sortir <code>                    ends with that exit code
//   attendre | ignorer               writes "pret" on standard output, then waits for a signal;
//                                    "ignorer" ignores SIGTERM first
//   compter <fichier>                writes the number of other processes of its executable
//   fermer [echec=<1|2|3>] [-RechercherUniquement]
//                                    the closing of sibling instances with a 300 ms limit (a
//                                    step raising when asked); ends with its process status
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "CommunProduits/Application/ApplicationFermetureApplicationSoeurs.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Plateforme/Processus.h"

namespace {

int Ecrire(int argc, char** argv) {
  // The descriptors first, before this program opens its own.
  std::string descripteurs = "fd:";
  DIR* dossier = opendir("/proc/self/fd");
  while (const dirent* entree = readdir(dossier))
    if (entree->d_name[0] != '.' && std::atoi(entree->d_name) != dirfd(dossier))
      descripteurs += std::string(" ") + entree->d_name;
  closedir(dossier);
  std::string texte;
  for (int i = 3; i < argc; ++i) texte += std::string(argv[i]) + "\n";
  std::ifstream etat("/proc/self/status");
  for (std::string ligne; std::getline(etat, ligne);)
    if (ligne.rfind("SigBlk:", 0) == 0 || ligne.rfind("SigIgn:", 0) == 0) texte += ligne + "\n";
  std::ofstream(argv[2]) << texte << descripteurs << '\n';
  return 0;
}

int Attendre(bool AIgnorerArret) {
  if (AIgnorerArret) signal(SIGTERM, SIG_IGN);
  std::fputs("pret\n", stdout);
  std::fflush(stdout);
  while (true) pause();
}

class TFermetureEssai : public TApplicationFermetureApplicationSoeurs {
 public:
  explicit TFermetureEssai(int AEtapeEnEchec)
      : TApplicationFermetureApplicationSoeurs(300), FEtapeEnEchec(AEtapeEnEchec) {}

 protected:
  void Initialiser() override {
    TApplicationFermetureApplicationSoeurs::Initialiser();
    if (FEtapeEnEchec == 1) throw Exception(u"initialisation");
  }
  void Executer() override {
    if (FEtapeEnEchec == 2) throw Exception(u"exécution");
    TApplicationFermetureApplicationSoeurs::Executer();
  }
  void Finaliser() override {
    TApplicationFermetureApplicationSoeurs::Finaliser();
    if (FEtapeEnEchec == 3) throw Exception(u"finalisation");
  }

 private:
  int FEtapeEnEchec;
};

int Fermer(int argc, char** argv) {
  TLigneDeCommande::CapturerArguments(argc, argv);
  int etape = 0;
  for (int i = 2; i < argc; ++i)
    if (std::strncmp(argv[i], "echec=", 6) == 0) etape = std::atoi(argv[i] + 6);
  {
    TFermetureEssai application(etape);
    application.Execute();
  }
  return StatutSortieProcessus(CodeSortieProcessus());
}

}  // namespace

int main(int argc, char** argv) {
  AppliquerPolitiqueMemoire();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "ecrire" && argc > 2) return Ecrire(argc, argv);
  if (mode == "sortir" && argc > 2) return std::atoi(argv[2]);
  if (mode == "attendre" || mode == "ignorer") return Attendre(mode == "ignorer");
  if (mode == "compter" && argc > 2) {
    const std::vector<int> autres = OuvrirProcessusDuProgramme(CheminExecutable());
    for (int pidfd : autres) FermerDescripteur(pidfd);
    std::ofstream(argv[2]) << autres.size() << '\n';
    return 0;
  }
  if (mode == "fermer") return Fermer(argc, argv);
  return 64;
}
