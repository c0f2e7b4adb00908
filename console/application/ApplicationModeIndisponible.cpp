/*
 * Reports an unavailable launch mode to the user as one UTF-8 line and to the calling process
 * through the exit code; a derived class passes the mode's name up.
 */
#include "console/application/ApplicationModeIndisponible.h"

#include <cstdio>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/CodesSortie.h"

KZ_CHAINE_RESSOURCE(ApplicationModeIndisponible, ModeIndisponible,
                    u"Ce mode de lancement n'est pas disponible : %s.");

TApplicationModeIndisponible::TApplicationModeIndisponible(
    const IPtr<IInformationApplication>& AInformation, StringView AMode)
    : TApplicationVeskConsole(AInformation, {}, false), FMode(AMode) {}

void TApplicationModeIndisponible::Executer() {
  // Built whole, newline included, so that a single write sends the line.
  const std::string ligne =
      EnUtf8(Format(ChargerChaine(ApplicationModeIndisponible_RS_ModeIndisponible), {FMode})) +
      "\n";
  std::fwrite(ligne.data(), 1, ligne.size(), stderr);
  std::fflush(stderr);
  DefinirCodeSortieProcessus(kCodeSortieModeIndisponible);
}
