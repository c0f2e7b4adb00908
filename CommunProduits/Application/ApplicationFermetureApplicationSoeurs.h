#pragma once

#include <cstdint>

#include "CommunProduits/Application/ApplicationVesk.h"

// The mode that ends the other running instances of the program's executable before an update or
// an installation replaces its files (the first parameter "FERMETUREAPPSOEURS"). Its exit code: 1
// done (none found, or those found were stopped), 2 when "RechercherUniquement" found one; -500,
// -501 and -502 for a failed start, run or stop step.

// How long a sibling has to stop on SIGTERM before it is killed.
inline constexpr int64_t kDelaiArretApplicationSoeur = 10000;

// The number of other processes running the executable AChemin (Processus.h tells which).
// Unless AChercherSeulement, each is sent SIGTERM and, when it has not ended ADelaiArret ms later,
// SIGKILL. Processes this one may not inspect or signal are left alone.
int32_t RechercherOuFermerInstances(StringView AChemin, bool AChercherSeulement,
                                    int64_t ADelaiArret);

class TApplicationFermetureApplicationSoeurs : public TApplicationVesk {
 public:
  explicit TApplicationFermetureApplicationSoeurs(
      int64_t ADelaiArret = kDelaiArretApplicationSoeur);

 protected:
  void Initialiser() override;
  void Executer() override;
  void SurEchecInitialisation(StringView AClasse, StringView AMessage) override;
  void SurEchecExecution(StringView AClasse, StringView AMessage) override;
  void SurEchecFinalisation(StringView AClasse, StringView AMessage) override;

 private:
  int64_t FDelaiArret;
  String FCheminCompletApplication;
  bool FChercherSeulement = false;
};
