/*
 * Finds the other processes running this executable, then either counts them or stops them one
 * after another, and turns the result into an exit code. The start step collects the path and the
 * mode, and the run step does the work without a main loop. Failures are reported by exit code
 * alone.
 */
#include "CommunProduits/Application/ApplicationFermetureApplicationSoeurs.h"

#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/Descripteurs.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Processus.h"

int32_t RechercherOuFermerInstances(StringView AChemin, bool AChercherSeulement,
                                    int64_t ADelaiArret) {
  // Each entry is a process descriptor, which keeps designating the same process even if its
  // number is reused; this function must close it.
  const std::vector<int> soeurs = OuvrirProcessusDuProgramme(AChemin);
  for (int pidfd : soeurs) {
    // The kill needs both an accepted stop request and an expired wait. Waits add up: three
    // siblings ignoring a 10000 ms delay take about 30 seconds.
    if (!AChercherSeulement && DemanderArretProcessus(pidfd) == 0 &&
        !AttendreFinProcessus(pidfd, ADelaiArret))
      TuerProcessus(pidfd);
    FermerDescripteur(pidfd);
  }
  // Counts the instances found, whether or not they ended.
  return static_cast<int32_t>(soeurs.size());
}

TApplicationFermetureApplicationSoeurs::TApplicationFermetureApplicationSoeurs(int64_t ADelaiArret)
    : TApplicationVesk({}, {}, false), FDelaiArret(ADelaiArret) {}

void TApplicationFermetureApplicationSoeurs::Initialiser() {
  TApplicationVesk::Initialiser();
  FCheminCompletApplication = CheminExecutable();
  FChercherSeulement = TLigneDeCommande::ParametrePresent(u"RechercherUniquement");
}

void TApplicationFermetureApplicationSoeurs::Executer() {
  const int32_t nombre =
      RechercherOuFermerInstances(FCheminCompletApplication, FChercherSeulement, FDelaiArret);
  // No main loop runs in this mode: the end of Executer is the end of the run.
  DefinirCodeSortieProcessus(nombre > 0 && FChercherSeulement ? 2 : 1);
}

void TApplicationFermetureApplicationSoeurs::SurEchecInitialisation(StringView AClasse,
                                                                    StringView AMessage) {
  (void)AClasse;
  (void)AMessage;
  DefinirCodeSortieProcessus(-500);
}

void TApplicationFermetureApplicationSoeurs::SurEchecExecution(StringView AClasse,
                                                               StringView AMessage) {
  (void)AClasse;
  (void)AMessage;
  DefinirCodeSortieProcessus(-501);
}

void TApplicationFermetureApplicationSoeurs::SurEchecFinalisation(StringView AClasse,
                                                                  StringView AMessage) {
  (void)AClasse;
  (void)AMessage;
  DefinirCodeSortieProcessus(-502);
}
