// service-maj-factice: the stand-in update service in a process of its own, for two-process
// tests. Serves until SIGTERM or the end of its standard input.
//
//   service-maj-factice <scenario.json>
//
// The scenario: {"tube": <pipe name>, "delaiPret": ms, "avecMajeur": bool,
//   "derniereVersion": "<n.n.n.n>" (the latest version it offers), "versionDisponible": bool
//   (already downloaded), "autresInstances": n (other processes of the client's executable),
//   "telechargementRetenu": bool (TelechargerVersion answers only once released),
//   "arretSurInstallation": bool,
//   "erreurs": {<method>: {"classe": <error class>, "texte": s, "texte2": s, "nombre": n}}}.
// Once it listens it writes {"chemin": <socket path>, "pid": <pid>}, then one line per call
// received ({"appel": "..."}), {"retenu": "TelechargerVersion"} while it holds a download and,
// once a client is ready, that client's description ({"infoMaj": {...}}). Folders come from the
// root override (VEVEZOQOV_RACINE).
//
// Its standard input takes one command a line:
//   liberer  the held download answers;
//   arret    the stop-for-update handshake with the last client: ArretPossiblePourMaj, then
//            ArretPourMaj when the client allows it; writes {"arret": {"possible": bool,
//            "raison": s, "relancer": bool}}, or {"arret": {"erreur": s}}.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ErreursSvcMaj.h"
#include "tools/appels/BoucleAppels.h"
#include "tools/svcmaj/ServiceMajFactice.h"

namespace {

volatile std::sig_atomic_t GArretDemande = 0;

void SurSigterm(int) { GArretDemande = 1; }

IPtr<IErreur> CreerErreur(const nlohmann::json& AErreur) {
  const std::string classe = AErreur.value("classe", "");
  const String texte = DepuisUtf8(AErreur.value("texte", ""));
  const String texte2 = DepuisUtf8(AErreur.value("texte2", ""));
  const int32_t nombre = AErreur.value("nombre", 0);
  if (classe == "TSvcMajErreurVersionInexistante")
    return CreerReference<IErreur, TSvcMajErreurVersionInexistante>(texte);
  if (classe == "TSvcMajErreurTypeMimeNonValide")
    return CreerReference<IErreur, TSvcMajErreurTypeMimeNonValide>(texte, texte2);
  if (classe == "TSvcMajErreurVersionEnCours")
    return CreerReference<IErreur, TSvcMajErreurVersionEnCours>(texte);
  if (classe == "TSvcMajErreurConnecWinHttp")
    return CreerReference<IErreur, TSvcMajErreurConnecWinHttp>(nombre);
  if (classe == "TSvcMajErreurPlaceDisqueInsuffisante")
    return CreerReference<IErreur, TSvcMajErreurPlaceDisqueInsuffisante>(nombre, texte);
  if (classe == "TSvcMajErreurFichierNonSigne")
    return CreerReference<IErreur, TSvcMajErreurFichierNonSigne>(texte);
  if (classe == "TSvcMajErreurInstallation")
    return CreerReference<IErreur, TSvcMajErreurInstallation>(texte);
  if (classe == "TSvcMajErreurSignature") return CreerReference<IErreur, TSvcMajErreurSignature>();
  return CreerReference<IErreur, TErreur>(texte);
}

void Ecrire(const nlohmann::json& ALigne) {
  std::printf("%s\n", ALigne.dump().c_str());
  std::fflush(stdout);
}

// The commands of the standard input, read without blocking; a partial line waits for its end.
class TCommandesEntree {
 public:
  // Reads what has come; false once the input has ended.
  bool Lire() {
    for (;;) {
      pollfd entree{STDIN_FILENO, POLLIN, 0};
      if (FFermee || poll(&entree, 1, 0) <= 0) return !FFermee;
      char tampon[256];
      const ssize_t lus = read(STDIN_FILENO, tampon, sizeof tampon);
      if (lus == 0 || (lus < 0 && errno != EINTR && errno != EAGAIN)) {
        FFermee = true;
        return false;
      }
      if (lus < 0) continue;
      FPartielle.append(tampon, static_cast<size_t>(lus));
      for (size_t fin; (fin = FPartielle.find('\n')) != std::string::npos;) {
        FLignes.push_back(FPartielle.substr(0, fin));
        FPartielle.erase(0, fin + 1);
      }
    }
  }
  // Takes the first waiting command equal to ACommande.
  bool Prendre(const std::string& ACommande) {
    const auto ligne = std::find(FLignes.begin(), FLignes.end(), ACommande);
    if (ligne == FLignes.end()) return false;
    FLignes.erase(ligne);
    return true;
  }
  bool Vide() const { return FLignes.empty(); }
  std::string Suivante() {
    std::string ligne = std::move(FLignes.front());
    FLignes.pop_front();
    return ligne;
  }

 private:
  std::deque<std::string> FLignes;
  std::string FPartielle;
  bool FFermee = false;
};

// What the stand-in says of itself as it serves: the calls, and the ready client's description.
class TSortieServiceMaj {
 public:
  explicit TSortieServiceMaj(TServiceMajFactice& AService) : FService(AService) {}

  void EcrireNouveautes() {
    for (; FAppelsEcrits < FService.Appels().size(); ++FAppelsEcrits)
      Ecrire({{"appel", FService.Appels()[FAppelsEcrits]}});
    if (FInfoEcrite || !FService.ClientPret()) return;
    FInfoEcrite = true;
    const TypeInfoMajSvcMaj info = FService.AppelerGetInfoMaj();
    Ecrire({{"infoMaj",
             {{"IdProcessus", info.IdProcessus},
              {"NomProduit", EnUtf8(info.NomProduit)},
              {"NomComposant", EnUtf8(info.NomComposant)},
              {"PaysDistrib", EnUtf8(info.PaysDistrib)},
              {"NomExecutable", EnUtf8(info.NomExecutable)},
              {"HeureMaj", info.HeureMaj}}}});
  }
  bool Nouveautes() const {
    return FService.Appels().size() > FAppelsEcrits || (!FInfoEcrite && FService.ClientPret());
  }

 private:
  TServiceMajFactice& FService;
  size_t FAppelsEcrits = 0;
  bool FInfoEcrite = false;
};

void ExecuterArret(TServiceMajFactice& AService) {
  if (!AService.ClientConnecte()) {
    Ecrire({{"arret", {{"erreur", "aucun client"}}}});
    return;
  }
  try {
    String raison;
    const bool possible = AService.AppelerArretPossiblePourMaj(raison);
    const bool relancer = possible && AService.AppelerArretPourMaj();
    Ecrire(
        {{"arret", {{"possible", possible}, {"raison", EnUtf8(raison)}, {"relancer", relancer}}}});
  } catch (const std::exception& e) {
    Ecrire({{"arret", {{"erreur", EnUtf8(MessageException(e))}}}});
  }
}

int Servir(const nlohmann::json& AScenario) {
  TScenarioSvcMaj scenario;
  scenario.DelaiPretAServirMs = AScenario.value("delaiPret", 0);
  scenario.AvecServiceMajeur = AScenario.value("avecMajeur", true);
  scenario.ArretPourMajSurInstallation = AScenario.value("arretSurInstallation", false);
  scenario.VersionDisponible = AScenario.value("versionDisponible", true);
  scenario.NombreAutresClients = AScenario.value("autresInstances", 0);
  if (AScenario.contains("derniereVersion") &&
      !TypeVersion::TryDepuisChaine(DepuisUtf8(AScenario["derniereVersion"].get<std::string>()),
                                    scenario.DerniereVersion))
    throw Exception(u"derniereVersion incorrecte");
  if (AScenario.contains("erreurs"))
    for (const auto& element : AScenario["erreurs"].items())
      scenario.Erreurs[element.key()] = [erreur = element.value()] {
        throw EResultat(IPtr<IResultat>(CreerErreur(erreur).get()));
      };

  const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
  const String nom = DepuisUtf8(AScenario.value("tube", ""));
  String chemin;
  CheminSocketLocal(nom, chemin);
  TCommandesEntree commandes;
  bool fin = false;
  const auto arretDemande = [&] {
    fin = fin || GArretDemande || !commandes.Lire();
    return fin;
  };
  std::optional<TSortieServiceMaj> sortie;
  if (AScenario.value("telechargementRetenu", false))
    scenario.PendantTelechargement = [&] {
      sortie->EcrireNouveautes();
      Ecrire({{"retenu", "TelechargerVersion"}});
      AttendreQue(
          attente, [&] { return arretDemande() || commandes.Prendre("liberer"); }, 100);
    };
  TServiceMajFactice service(attente, nom, std::move(scenario));
  sortie.emplace(service);
  Ecrire({{"chemin", EnUtf8(chemin)}, {"pid", getpid()}});

  while (!fin) {
    AttendreQue(
        attente, [&] { return arretDemande() || sortie->Nouveautes() || !commandes.Vide(); }, 100);
    sortie->EcrireNouveautes();
    while (!fin && !commandes.Vide()) {
      const std::string commande = commandes.Suivante();
      if (commande == "arret") ExecuterArret(service);
      sortie->EcrireNouveautes();
    }
  }
  service.Arreter();
  TServicesApplication::Arreter(dsiIdle);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  AppliquerPolitiqueMemoire();
  if (argc != 2) {
    std::fprintf(stderr, "usage: service-maj-factice <scenario.json>\n");
    return 2;
  }
  struct sigaction action {};
  action.sa_handler = SurSigterm;
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  try {
    std::ifstream fichier(argv[1]);
    const nlohmann::json scenario = nlohmann::json::parse(fichier);
    const TModulesProgramme modules{
        ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
        ModuleOptions, ModuleSecurite,   ModuleCommunication,
    };
    return Servir(scenario);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "service-maj-factice: %s\n", e.what());
    return 1;
  }
}
