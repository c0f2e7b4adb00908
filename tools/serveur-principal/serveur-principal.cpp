// serveur-principal: a stand-in for the product's main server, for tests and measures. It serves
// the call programs' services (as serveur-appels) and the main server's user-database services
// over one user database built with the relay's own engine, on a local-socket server and on a TCP
// listener of 127.0.0.1, until SIGTERM or the end of its standard input.
//
//   serveur-principal [--port N] [--utilisateurs N]
//
// Once both listen it writes serveur-appels's ready line. Each call received is written to the
// standard error, one line each. Commands, one a line on the standard input, each acknowledged
// by a line {"fait":"<command>"} once applied (unknown ones are ignored):
//   refuser-image     the image is refused from now on ("Image refusée")

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <memory>
#include <vector>

#include "CommunProduits/Application/Traduction/ModuleTraduction.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "relay/base/ModuleNetBase.h"
#include "tools/appels/ServeurAppels.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

int main(int argc, char** argv) {
  uint32_t utilisateurs = 0;
  const auto option = [&](const std::string& AArgument, const char* AValeur) {
    if (AArgument != "--utilisateurs" || !AValeur) return 0;
    utilisateurs = static_cast<uint32_t>(std::strtoul(AValeur, nullptr, 10));
    return 2;
  };
  return ExecuterServeurAppels(argc, argv, "serveur-principal", option, [&](uint16_t APort) {
    const TModulesProgramme modules{
        ModuleTraduction, ModuleObjets,        ModuleConteneurs, ModuleSerialisation,
        ModuleOptions,    ModuleSecurite,      ModuleCommunication, ModuleNetBase,
    };
    ExecuterInitialisationDifferee();
    EnregistrerInterfacesServeurPrincipal();
    TBaseServeurPrincipal base(utilisateurs);
    TJournalServeurPrincipal journal;
    std::vector<std::unique_ptr<TServicesServeurPrincipal>> services;
    TExtensionServeurAppels extension;
    // The main server's role beside those of the call programs' server.
    extension.Roles = 3 | 8;
    extension.Publier = [&](TInterlocuteurServiceCommunication& AInterlocuteur) {
      services.push_back(std::make_unique<TServicesServeurPrincipal>(
          AInterlocuteur.GetListeProxies(), base, journal));
    };
    extension.Commande = [&](const std::string& ALigne) {
      if (ALigne == "refuser-image")
        for (const auto& service : services) service->RecupBaseUtilisateurs->Refuser = true;
      else
        return;
      // Acknowledged once applied, so that a test goes on only then.
      std::printf("%s\n", nlohmann::json{{"fait", ALigne}}.dump().c_str());
      std::fflush(stdout);
    };
    extension.Fermer = [&] { services.clear(); };
    return ServirAppels(u"Principal", APort, extension);
  });
}
