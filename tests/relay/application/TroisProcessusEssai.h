#pragma once

// A product client's path through the real relay, three processes on loopback: the stand-in main
// server, the relay in the foreground (its stored main server that stand-in, logged in with its
// stored account) and product clients (client-appels --produit). Everything lies under the root
// override, and every wait is bounded. The relay's process tests and the forwarding measures of
// bench/ share it.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/relay/application/ParametresEcouteEssai.h"
#include "tests/relay/application/RelaisFichiersEssai.h"

struct TProgrammesTroisProcessus {
  std::string Serveur;  // serveur-principal
  std::string Relais;   // VevezoQov
  std::string Client;   // client-appels
};

// The account of the product clients on the stand-in.
inline const std::string kLoginClientEssai = "eleve";
inline const std::string kMotDePasseClientEssai = "Cahier-De-Textes";

class TTroisProcessusEssai {
 public:
  static constexpr int kDelaiMs = 60000;

  // Starts the stand-in, with AArgumentsServeur besides its own, and the relay of context
  // AContexte, its settings file holding AAutresNoeuds besides; files go to ADossier. Without
  // ALierServeur the relay is given no main server. AAutresComptes: accounts the stand-in's login
  // service knows besides the relay's and the clients'. Check Erreur() afterwards.
  TTroisProcessusEssai(TProgrammesTroisProcessus AProgrammes, std::filesystem::path ADossier,
                       const std::string& AContexte, const std::string& AAutresNoeuds = "",
                       const std::vector<std::string>& AArgumentsServeur = {},
                       bool ALierServeur = true,
                       const nlohmann::json& AAutresComptes = nlohmann::json::array())
      : FProgrammes(std::move(AProgrammes)), FDossier(std::move(ADossier)), FContexte(AContexte) {
    std::filesystem::create_directories(FDossier);
    FOptions = AutoriserRelaisPremierPlan(FProgrammes.Relais);
    if (!LancerServeur(AArgumentsServeur, AAutresComptes)) return;
    InstallerRelais(AAutresNoeuds, ALierServeur);
    if (!LancerRelais()) return;
    if (ALierServeur &&
        !Attendre([&] { return AppelsServeur("SignalerNouvellePasserelleLogin") > 0; }))
      FErreur = "le relais ne s'est pas logué au serveur principal";
  }
  ~TTroisProcessusEssai() {
    ArreterRelais();
    std::error_code erreur;
    std::filesystem::remove(FOptions, erreur);
  }
  TTroisProcessusEssai(const TTroisProcessusEssai&) = delete;
  TTroisProcessusEssai& operator=(const TTroisProcessusEssai&) = delete;

  // Empty once both are ready: the relay in service and logged in to the stand-in.
  const std::string& Erreur() const { return FErreur; }

  // A product client to AAdresse (by default the relay's), with the further arguments; its first
  // line, {"pret":...}, read already when it came within the delay.
  std::unique_ptr<TProgrammeEnfantEssai> Client(const std::vector<std::string>& AArguments,
                                                std::optional<uint16_t> APort = std::nullopt) {
    std::vector<std::string> arguments{"--produit",
                                       "127.0.0.1:" + std::to_string(APort.value_or(PortRelais))};
    arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
    return std::make_unique<TProgrammeEnfantEssai>(FProgrammes.Client, arguments);
  }

  // SIGTERM to the relay; its exit status, none if it did not end within the delay.
  std::optional<int> ArreterRelais() {
    if (!Relais) return std::nullopt;
    if (!FArrete) Relais->Signaler(SIGTERM);
    FArrete = true;
    return Relais->AttendreFin(kDelaiMs);
  }

  // SIGKILL to the relay, reaped: none of its own end runs.
  bool TuerRelais() {
    if (!Relais) return false;
    Relais->Signaler(SIGKILL);
    return Relais->AttendreFin(kDelaiMs).has_value();
  }
  // The relay of the same context started again; true once it journals one more start in service.
  bool RelancerRelais() {
    FArrete = false;
    return LancerRelais();
  }

  // SIGKILL to the stand-in, reaped: the kernel closes its sockets, nothing of its own end runs.
  bool TuerServeur() {
    if (!Serveur) return false;
    Serveur->Signaler(SIGKILL);
    return Serveur->AttendreFin(kDelaiMs).has_value();
  }
  // The stand-in started again on its former port, with its former arguments; true once it is
  // ready.
  bool RelancerServeur() {
    Serveur.reset();
    std::vector<std::string> arguments = FArgumentsServeur;
    arguments.insert(arguments.end(), {"--port", std::to_string(PortServeur)});
    Serveur = std::make_unique<TProgrammeEnfantEssai>(FProgrammes.Serveur, arguments);
    const std::optional<std::string> pret = Serveur->LireLigne(kDelaiMs);
    return pret && nlohmann::json::parse(*pret)["port"].get<uint16_t>() == PortServeur;
  }

  std::string JournalOperations() const { return JournalOperationsRelais(FRacine, FContexte); }
  std::string MiseEnService() const {
    return "<MESSAGE>Mise en service du Vevezo sur le port " + std::to_string(PortRelais) +
           "</MESSAGE>";
  }
  // How many calls of AAppel the stand-in received.
  size_t AppelsServeur(const std::string& AAppel) const {
    size_t nombre = 0;
    std::ifstream fichier(FDossier / "appels.txt");
    for (std::string ligne; std::getline(fichier, ligne);)
      nombre += ligne.substr(0, ligne.find(' ')) == AAppel;
    return nombre;
  }

  // Whether ACondition comes to hold within the delay, looked at every 20 ms.
  template <class TCondition>
  static bool Attendre(TCondition ACondition, int ADelaiMs = kDelaiMs) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    while (!ACondition()) {
      if (std::chrono::steady_clock::now() > limite) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  uint16_t PortServeur = 0;
  const std::vector<uint16_t> PortsRelais = PortsLibresEssai(2);
  const uint16_t PortRelais = PortsRelais[0];
  const uint16_t PortUdp = PortsRelais[1];
  std::unique_ptr<TProgrammeEnfantEssai> Serveur;
  std::unique_ptr<TProgrammeEnfantEssai> Relais;
  TypeVersion VersionRelais;

 private:
  bool LancerServeur(const std::vector<std::string>& AAutresArguments,
                     const nlohmann::json& AAutresComptes) {
    const std::filesystem::path comptes = FDossier / "comptes.json";
    // The product clients' user genre is one the relay opens its client sessions for (1 or 2):
    // the relay counts them as connected.
    nlohmann::json liste = nlohmann::json::array(
        {{{"login", "relais"}, {"motDePasse", kMotDePasseRelais}, {"genre", 1}, {"ident", 77}},
         {{"login", kLoginClientEssai},
          {"motDePasse", kMotDePasseClientEssai},
          {"genre", 2},
          {"ident", 501}}});
    for (const nlohmann::json& compte : AAutresComptes) liste.push_back(compte);
    std::ofstream(comptes) << liste;
    std::vector<std::string> arguments{"--utilisateurs", "3",
                                       "--comptes",      comptes.string(),
                                       "--journal",      (FDossier / "appels.txt").string()};
    arguments.insert(arguments.end(), AAutresArguments.begin(), AAutresArguments.end());
    FArgumentsServeur = arguments;
    Serveur = std::make_unique<TProgrammeEnfantEssai>(FProgrammes.Serveur, arguments);
    const std::optional<std::string> pret = Serveur->LireLigne(kDelaiMs);
    if (!pret) {
      FErreur = "le serveur principal n'a pas démarré";
      return false;
    }
    PortServeur = nlohmann::json::parse(*pret)["port"].get<uint16_t>();
    return true;
  }

  bool LancerRelais() {
    const size_t misesEnService = Occurrences(JournalOperations(), MiseEnService());
    Relais = std::make_unique<TProgrammeEnfantEssai>(
        FProgrammes.Relais, std::vector<std::string>{"-Serveur", FContexte});
    if (!Relais->Lance()) {
      FErreur = "le relais n'a pas démarré";
    } else if (!Attendre([&] {
                 return Occurrences(JournalOperations(), MiseEnService()) > misesEnService;
               })) {
      FErreur = "le relais ne s'est pas mis en service: " + JournalOperations();
    }
    return FErreur.empty();
  }

  static size_t Occurrences(const std::string& ATexte, const std::string& AMotif) {
    size_t nombre = 0;
    for (size_t i = ATexte.find(AMotif); i != std::string::npos; i = ATexte.find(AMotif, i + 1))
      ++nombre;
    return nombre;
  }

  // As an installation leaves it: the client port and UDP port and, with ALierServeur, the
  // stand-in as the relay's main server and the relay's account there.
  void InstallerRelais(const std::string& AAutresNoeuds, bool ALierServeur) {
    const std::filesystem::path fichier = FichierParametresRelais(FContexte, VersionRelais);
    EcrireParametresEcouteEssai(fichier, VersionRelais, PortRelais, PortUdp, AAutresNoeuds);
    if (!ALierServeur) return;
    DefinirCompteRelaisEssai(
        *ParametresLienRelaisEssai(fichier, VersionRelais, FContexte, u"relais.essai"), PortServeur,
        DepuisUtf8(kMotDePasseRelais), u"alea");
  }

  static std::filesystem::path RacineEssai() {
    const char* racine = std::getenv("VEVEZOQOV_RACINE");
    return racine ? racine : "/";
  }

  static inline const std::string kMotDePasseRelais = "Secret-Relais";

  const TProgrammesTroisProcessus FProgrammes;
  const std::filesystem::path FDossier;
  const std::string FContexte;
  const std::filesystem::path FRacine = RacineEssai();
  std::filesystem::path FOptions;
  std::vector<std::string> FArgumentsServeur;
  std::string FErreur;
  bool FArrete = false;
};
