/*
 * Turns the command line into one application object through a chain of tests, each returning at
 * its match. The application information is created before the tests, whatever the mode, and
 * handed to each application except the one that closes sibling instances.
 */
#include "console/application/CreationApplicationConsole.h"

#include "CommunProduits/Application/ApplicationFermetureApplicationSoeurs.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "console/application/ApplicationAdminServeurPourMaJ.h"
#include "console/application/ApplicationAdminVevezoQov.h"
#include "console/application/ApplicationConfigAdminWindows.h"
#include "console/application/ApplicationInstallationAdmin.h"
#include "console/configuration/AideConfigAdminWindows.h"

std::unique_ptr<TApplicationVesk> CreerApplicationConsole() {
  const IPtr<IInformationApplication> information = CreerInformationApplicationConsole();
  const String premier = TLigneDeCommande::ParamStr(1);
  // Must stay ahead of the next test, which accepts the same first parameter whatever the third
  // one is and would open the mode with a window.
  if (premier == u"CONFIG_ADMIN_WINDOWS" && TLigneDeCommande::ParamStr(3) == kArgumentSansFenetre)
    return std::make_unique<TApplicationAideConfigAdminWindows>(information,
                                                                TLigneDeCommande::ParamStr(2));
  if (premier == u"CONFIG_ADMIN_WINDOWS")
    return std::make_unique<TApplicationConfigAdminWindows>(information,
                                                            TLigneDeCommande::ParamStr(2));
  // Tested before the two modes below, so "install" followed by "maj" gives the update mode.
  if (TLigneDeCommande::ParametrePresent(u"maj"))
    return std::make_unique<TApplicationAdminServeurPourMaJ>(information,
                                                             TypeGenreApplicationVesk::GAI_Vevezo);
  if (premier == u"FERMETUREAPPSOEURS")
    return std::make_unique<TApplicationFermetureApplicationSoeurs>();
  if (TApplicationInstallation::GereCePremierParametre(premier))
    return std::make_unique<TApplicationInstallationAdmin>(information);
  return std::make_unique<TApplicationAdminVevezoQov>(information, nullptr, kPortsInterditsConsole);
}
