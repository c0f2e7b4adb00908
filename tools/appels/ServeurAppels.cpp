/*
 * Runs a call server: it parses the arguments, sets up the signals, then serves the same set of
 * services on a local socket and a loopback TCP port from one loop. That loop waits until a stop
 * or queued work needs it, and the waits of slow calls nest inside it; they all test the same
 * input object, whose end flag never goes back. That object must outlive both endpoints, which
 * hold references to it. At the stop the extension closes first, then the endpoints.
 */
#include "tools/appels/ServeurAppels.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "CommunProduits/Application/Traduction/ChainesProgramme.h"
#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/PortsLibres.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/appels/ServiceAppelLent.h"
#include "tools/appels/ServiceAuthentificationAppels.h"
#include "tools/appels/ServicesAppels.h"

namespace {

// The handler only sets this flag, a kind of write that is allowed in a signal handler; EnService
// reads it.
volatile std::sig_atomic_t GArretDemande = 0;

void SurSigterm(int) { GArretDemande = 1; }

// Reads what the standard input holds without blocking, handing over each whole line; false once
// it has ended.
bool LireEntree(std::string& ATampon, const std::function<void(const std::string&)>& ACommande) {
  pollfd entree{STDIN_FILENO, POLLIN, 0};
  // A zero timeout makes poll return at once; nothing to read, or an interrupted poll, counts as
  // input still open.
  if (poll(&entree, 1, 0) <= 0) return true;
  char lus[4096];
  const ssize_t nombre = read(STDIN_FILENO, lus, sizeof lus);
  if (nombre == 0 || (nombre < 0 && errno != EINTR && errno != EAGAIN)) return false;
  if (nombre < 0) return true;
  ATampon.append(lus, static_cast<size_t>(nombre));
  // An unfinished line stays in ATampon for the next read: "liberer\nab" hands over "liberer" and
  // keeps "ab". Each line is erased before its command runs, so a read nested in that command does
  // not meet it again.
  for (size_t fin; (fin = ATampon.find('\n')) != std::string::npos;) {
    const std::string ligne = ATampon.substr(0, fin);
    ATampon.erase(0, fin + 1);
    if (ACommande) ACommande(ligne);
  }
  return true;
}

// What the server's input said so far; read from the server's loop and from the slow calls'
// waits nested in it.
struct TEntreeServeur {
  explicit TEntreeServeur(const TExtensionServeurAppels& AExtension) : Extension(AExtension) {}

  const TExtensionServeurAppels& Extension;
  std::string Tampon;
  uint64_t Liberations = 0;
  bool Fin = false;

  // False once SIGTERM came or the input ended.
  bool EnService() {
    // Once Fin holds, the short circuit stops any further read of the input and later calls answer
    // false.
    Fin = Fin || GArretDemande || !LireEntree(Tampon, [this](const std::string& ALigne) {
            if (ALigne == "liberer")
              ++Liberations;
            else if (Extension.Commande)
              Extension.Commande(ALigne);
          });
    return !Fin;
  }
};

// One interlocutor per connector, each serving its own instance of the services.
struct TPointServi {
  IPtr<IConnecteurServiceCommunication> Connecteur;
  IPtr<TInterlocuteurServiceCommunication> Interlocuteur;
  IPtr<TServiceAppels> Service;
  IPtr<TServiceAppelLent> AppelLent;
  IPtr<TServiceAuthentificationAppels> Authentification;

  // Connecteur is declared, and so built, before Interlocuteur, which takes it. AEntree is
  // captured by reference, both in the slow call's test and in the wait handed to Publier.
  TPointServi(IPtr<IConnecteurServiceCommunication> AConnecteur, const IPtr<IAttente>& AAttente,
              TEntreeServeur& AEntree)
      : Connecteur(std::move(AConnecteur)),
        Interlocuteur(CreerReference<TInterlocuteurServiceCommunication>(
            AEntree.Extension.Roles, Connecteur, AEntree.Extension.Identification,
            AEntree.Extension.Isolation, nullptr, nullptr)) {
    Service = CreerServiceInvocable<TServiceAppels>(*Interlocuteur);
    AppelLent = CreerServiceInvocable<TServiceAppelLent>(
        Interlocuteur->GetListeProxies(), AAttente, [&AEntree] { return AEntree.EnService(); },
        AEntree.Liberations);
    Authentification =
        CreerServiceInvocable<TServiceAuthentificationAppels>(Interlocuteur->GetListeProxies());
    DeclarerNotificationsAppels(*Interlocuteur);
    if (AEntree.Extension.Publier)
      AEntree.Extension.Publier(
          *Interlocuteur, [AAttente, &AEntree](const std::function<bool()>& AFin) {
            // Checked at least every 100 ms: the input and the signals wake nothing.
            AttendreQue(
                AAttente, [&] { return !AEntree.EnService() || AFin(); }, 100);
            // The wait ends on a stop as well as on AFin, so Fin tells the two apart.
            return !AEntree.Fin;
          });
    Interlocuteur->SetGestionDonneesAnnexes(
        ComposerGestionsDonneesAnnexes({TGestionDonneesAnnexesPreferencesLinguistiques::Creer()}));
    // Activated last, once the services, the notifications and the annexed data are in place for
    // the peers that connect.
    Interlocuteur->ActiverConnecteur(true);
  }
  // Drops the services and both proxy lists before the interlocutor closes, and detaches the
  // connector last.
  void Fermer() {
    Service = nullptr;
    AppelLent = nullptr;
    Authentification = nullptr;
    Interlocuteur->GetGestionnaireInvocateursMultiples().ViderListeProxies();
    Interlocuteur->GetListeProxies().Vider();
    Interlocuteur->Fermer();
    Connecteur->Detacher();
  }
};

}  // namespace

int ServirAppels(const String& AApplication, uint16_t APort,
                 const TExtensionServeurAppels& AExtension) {
  EnregistrerServicesAppels();
  const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  const auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientTous, attente, nullptr);

  const String nom = NomTubeLocal(u"Essais", AApplication, DepuisUtf8(std::to_string(getpid())),
                                  TypeVersion{1, 0});
  String chemin;
  CheminSocketLocal(nom, chemin);
  // Declared before the two endpoints, so that it is destroyed after them.
  TEntreeServeur entree{AExtension};
  TPointServi tube(CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
                       attente, nom, fabrique, 17, 0x40080003, 0),
                   attente, entree);

  // Port 0: a free one, announced below.
  TAdresseSocket ecoute = TexteEnAdresseSocket(kFamilleIPv4, u"127.0.0.1");
  ecoute.DefinirPort(APort != 0 ? APort : PortLibreEssai());
  TPointServi tcp(CreerReference<IConnecteurServiceCommunication, TConnecteurServeurSockets>(
                      attente, nullptr, ecoute, fabrique, 17),
                  attente, entree);

  const nlohmann::json pret = {{"tube", EnUtf8(nom)},
                               {"chemin", EnUtf8(chemin)},
                               {"port", ecoute.Port()},
                               {"pid", getpid()}};
  // Both endpoints were activated in their constructors, so whoever reads this line can connect.
  // The flush matters because output to a pipe is buffered.
  std::printf("%s\n", pret.dump().c_str());
  std::fflush(stdout);

  while (!entree.Fin) {
    // Checked at least every 100 ms: the signal and the input wake nothing.
    AttendreQue(
        attente,
        [&] {
          return !entree.EnService() || tube.Service->TravailEnAttente() ||
                 tcp.Service->TravailEnAttente();
        },
        100);
    // Queued work runs here, outside the wait's predicate, and one last time after a stop, before
    // the endpoints close.
    tube.Service->Travailler();
    tcp.Service->Travailler();
  }

  if (AExtension.Fermer) AExtension.Fermer();
  tube.Fermer();
  tcp.Fermer();
  TServicesApplication::Arreter(dsiIdle);
  return 0;
}

int ExecuterServeurAppels(int argc, char** argv, const char* ANom,
                          const std::function<int(const std::string&, const char*)>& AOption,
                          const std::function<int(uint16_t)>& AServir) {
  EnregistrerChainesRessourcesProgramme();
  TLigneDeCommande::CapturerArguments(argc, argv);
  AppliquerPolitiqueMemoire();
  unsigned long port = 0;
  for (int i = 1; i < argc; ++i) {
    // A --port with nothing after it goes on to AOption like any other argument.
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      char* fin = nullptr;
      port = std::strtoul(argv[++i], &fin, 10);
      // fin must reach the end of the text: "80x" stops at the x and is refused, as is 70000,
      // which is out of range.
      if (*fin != '\0' || port > 65535) {
        std::fprintf(stderr, "%s: port incorrect\n", ANom);
        return 2;
      }
      continue;
    }
    const int pris = AOption ? AOption(argv[i], i + 1 < argc ? argv[i + 1] : nullptr) : 0;
    if (pris == 0) {
      std::fprintf(stderr, "%s: argument inconnu %s\n", ANom, argv[i]);
      return 2;
    }
    // The loop adds one itself: an option at index 3 that took 2 arguments moves i to 4, then to
    // 5.
    i += pris - 1;
  }
  struct sigaction action {};
  action.sa_handler = SurSigterm;
  sigaction(SIGTERM, &action, nullptr);
  // By default, a write to a peer that has closed could end the process; with the signal ignored
  // it fails with EPIPE.
  signal(SIGPIPE, SIG_IGN);
  // Errors raised while serving exit with 1, those of the arguments with 2.
  try {
    return AServir(static_cast<uint16_t>(port));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", ANom, e.what());
    return 1;
  }
}
