// relais-trois-processus: the stand-in main server and the relay in the foreground, the relay
// logged in to the stand-in, under the root folder given (as the relay's process tests run them),
// for the forwarding measures of bench/relais/mesurer-relais.sh. Writes one line, {"serveur":<port>,
// "relais":<port>,"udp":<port>,"pid_serveur":<pid>,"pid_relais":<pid>} (udp: the relay's discovery
// port), then stops both at the end of its
// standard input. Further settings nodes, given as XML text, go into the relay's settings file
// (the load measures make 127.0.0.0/8 a privileged range of the blacklist with them); the
// arguments after them go to the stand-in (the load measures isolate its direct clients).
//
//   relais-trois-processus <root folder> [settings nodes [stand-in arguments...]]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommunProduits/Application/Traduction/ModuleTraduction.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "tests/relay/application/TroisProcessusEssai.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: relais-trois-processus <dossier racine> [noeuds de réglages "
                 "[arguments du serveur principal...]]\n");
    return 2;
  }
  // Before any folder is asked for: the folder functions read it once.
  setenv("VEVEZOQOV_RACINE", argv[1], 1);
  try {
    const TModulesProgramme modules{
        ModuleTraduction, ModuleObjets,   ModuleConteneurs,    ModuleSerialisation,
        ModuleOptions,    ModuleSecurite, ModuleCommunication,
    };
    TTroisProcessusEssai essai({KZ_SERVEUR_PRINCIPAL, KZ_VEVEZOQOV, KZ_CLIENT_APPELS},
                               std::filesystem::path(argv[1]) / "trois-processus", "mesure",
                               argc >= 3 ? argv[2] : "",
                               std::vector<std::string>(argv + std::min(argc, 3), argv + argc));
    if (!essai.Erreur().empty()) {
      std::fprintf(stderr, "relais-trois-processus: %s\n", essai.Erreur().c_str());
      return 1;
    }
    std::printf("%s\n", nlohmann::json{{"serveur", essai.PortServeur},
                                       {"relais", essai.PortRelais},
                                       {"udp", essai.PortUdp},
                                       {"pid_serveur", essai.Serveur->Pid()},
                                       {"pid_relais", essai.Relais->Pid()}}
                            .dump()
                            .c_str());
    std::fflush(stdout);
    char tampon[256];
    while (read(STDIN_FILENO, tampon, sizeof tampon) > 0) {
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "relais-trois-processus: %s\n", e.what());
    return 1;
  }
}
