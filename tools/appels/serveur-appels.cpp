// serveur-appels: publishes the call programs' services on a local-socket server and on a TCP
// listener of 127.0.0.1, then serves until SIGTERM or the end of its standard input.
//
//   serveur-appels [--port N]       (port 0, the default: one the system picks)
//
// Once both listen it writes one line, {"tube":"<pipe name>","chemin":"<socket path>",
// "port":<port>,"pid":<pid>}. Folders come from the root override (VEVEZOQOV_RACINE).
// Translated as the relay is: its language module beside it holds English texts, and each call
// carries the caller's languages, in which the call's messages come out.

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "CommunProduits/Application/Traduction/ChainesProgramme.h"
#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "CommunProduits/Application/Traduction/ModuleTraduction.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/ServiceCommPointDAttache.h"
#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/PortsLibres.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/appels/ServiceAuthentificationAppels.h"
#include "tools/appels/ServicesAppels.h"

namespace {

volatile std::sig_atomic_t GArretDemande = 0;

void SurSigterm(int) { GArretDemande = 1; }

// One interlocutor per connector, each serving its own instance of the services.
struct TPointServi {
  IPtr<IConnecteurServiceCommunication> Connecteur;
  IPtr<TInterlocuteurServiceCommunication> Interlocuteur;
  IPtr<TServiceAppels> Service;
  IPtr<TServiceAuthentificationAppels> Authentification;

  explicit TPointServi(IPtr<IConnecteurServiceCommunication> AConnecteur)
      : Connecteur(std::move(AConnecteur)),
        Interlocuteur(CreerReference<TInterlocuteurServiceCommunication>(3, Connecteur, nullptr,
                                                                         false, nullptr, nullptr)) {
    Service = CreerServiceInvocable<TServiceAppels>(*Interlocuteur);
    Authentification =
        CreerServiceInvocable<TServiceAuthentificationAppels>(Interlocuteur->GetListeProxies());
    DeclarerNotificationsAppels(*Interlocuteur);
    Interlocuteur->SetGestionDonneesAnnexes(
        ComposerGestionsDonneesAnnexes({TGestionDonneesAnnexesPreferencesLinguistiques::Creer()}));
    Interlocuteur->ActiverConnecteur(true);
  }
  void Fermer() {
    Service = nullptr;
    Authentification = nullptr;
    Interlocuteur->GetGestionnaireInvocateursMultiples().ViderListeProxies();
    Interlocuteur->GetListeProxies().Vider();
    Interlocuteur->Fermer();
    Connecteur->Detacher();
  }
};

int Servir(uint16_t APort) {
  EnregistrerServicesAppels();
  const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, attente, nullptr);

  const String nom =
      NomTubeLocal(u"Essais", u"Appels", DepuisUtf8(std::to_string(getpid())), TypeVersion{1, 0});
  String chemin;
  CheminSocketLocal(nom, chemin);
  TPointServi tube(CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
      attente, nom, fabrique, 17, 0x40080003, 0));

  // Port 0: a free one, announced below.
  TAdresseSocket ecoute = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  ecoute.DefinirPort(APort != 0 ? APort : PortLibreEssai());
  TPointServi tcp(CreerReference<IConnecteurServiceCommunication, TConnecteurServeurSockets>(
      attente, nullptr, ecoute, fabrique, 17));

  const nlohmann::json pret = {{"tube", EnUtf8(nom)},
                               {"chemin", EnUtf8(chemin)},
                               {"port", ecoute.Port()},
                               {"pid", getpid()}};
  std::printf("%s\n", pret.dump().c_str());
  std::fflush(stdout);

  bool fin = false;
  while (!fin) {
    // Checked at least every 100 ms: the signal and the input end wake nothing.
    AttendreQue(
        attente,
        [&] {
          fin = fin || GArretDemande || EntreeStandardFermee();
          return fin || tube.Service->TravailEnAttente() || tcp.Service->TravailEnAttente();
        },
        100);
    tube.Service->Travailler();
    tcp.Service->Travailler();
  }

  tube.Fermer();
  tcp.Fermer();
  TServicesApplication::Arreter(dsiIdle);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  EnregistrerChainesRessourcesProgramme();
  TLigneDeCommande::CapturerArguments(argc, argv);
  AppliquerPolitiqueMemoire();
  unsigned long port = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* fin = nullptr;
      port = std::strtoul(argv[++i], &fin, 10);
      if (*fin != '\0' || port > 65535) {
        std::fprintf(stderr, "serveur-appels: port incorrect\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: serveur-appels [--port N]\n");
      return 2;
    }
  }
  struct sigaction action {};
  action.sa_handler = SurSigterm;
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  try {
    // Every module in start-up order, finalised in reverse once the program's objects are gone.
    const TModulesProgramme modules{
        ModuleTraduction, ModuleObjets,   ModuleConteneurs,    ModuleSerialisation,
        ModuleOptions,    ModuleSecurite, ModuleCommunication,
    };
    ExecuterInitialisationDifferee();
    return Servir(static_cast<uint16_t>(port));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "serveur-appels: %s\n", e.what());
    return 1;
  }
}
