// serveur-appels: publishes the call programs' services on a local-socket server and on a TCP
// listener of 127.0.0.1, then serves until SIGTERM or the end of its standard input.
//
//   serveur-appels [--port N]       (port 0, the default: one the system picks)
//
// Once both listen it writes one line, {"tube":"<pipe name>","chemin":"<socket path>",
// "port":<port>,"pid":<pid>}. A line "liberer" on its input answers every slow call under way
// (IServiceAppelLent). Folders come from the root override (VEVEZOQOV_RACINE).
// Translated as the relay is: its language module beside it holds English texts, and each call
// carries the caller's languages, in which the call's messages come out.

#include "CommunProduits/Application/Traduction/ModuleTraduction.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "tools/appels/ServeurAppels.h"

int main(int argc, char** argv) {
  return ExecuterServeurAppels(argc, argv, "serveur-appels", nullptr, [](uint16_t APort) {
    // Every module in start-up order, finalised in reverse once the program's objects are gone.
    const TModulesProgramme modules{
        ModuleTraduction, ModuleObjets,   ModuleConteneurs,    ModuleSerialisation,
        ModuleOptions,    ModuleSecurite, ModuleCommunication,
    };
    ExecuterInitialisationDifferee();
    return ServirAppels(u"Appels", APort, {});
  });
}
