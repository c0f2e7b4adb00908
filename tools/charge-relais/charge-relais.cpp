// charge-relais: many product clients against a running relay (with the stand-in main server
// behind it), on a few epoll loops instead of one communication service per client. Each client
// declares itself and loads the main server's proxies through the relay; then all stay
// connected, idle or calling at an open-loop rate. Writes JSON lines: the connection phase
// (rates, latency of the proxy loading), with --debit the open-loop calls (announced by the line
// {"etape":"prets"} once every client is ready), with --pid the relay's resident memory before
// and after. --debit takes several rates, one phase of --duree seconds each. Exit status 0 when
// every client was ready and every answer right.
//
//   charge-relais --relais <address:port> --clients N [--debit calls/s,...] [--duree s]
//                 [--taille bytes] [--muets n]
//                 [--pid <relay pid>] [--fils n] [--connexions-seules]
//
// With --taille, each client also installs a session key through the stand-in's call services,
// and the open loop's calls are echoes of that many bytes under that key; without it they are
// proxy loadings, which cost the stand-in more than the relay.
//
// With --muets, the first n clients stop reading once the open loop starts and keep calling: the
// relay's memory with peers that do not read their answers. Their calls count as unanswered.
//
// --connexions-seules makes TCP connections and nothing else, against any listener: the
// connection rate of a bare accept loop, to set beside the relay's.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EnregistrementSvcMaj.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/appels/MesuresAppels.h"
#include "tools/appels/ServicesAppels.h"
#include "tools/charge-relais/BoucleChargeRelais.h"

namespace {

using TJson = nlohmann::ordered_json;

// However large the run, the program ends: connections, then calls, each within this time.
constexpr auto kDelaiMax = std::chrono::seconds(600);
// After each open-loop phase, the time left for the answers on their way.
constexpr int64_t kPauseDebitNs = 3000000000;

int Usage() {
  std::fprintf(stderr,
               "usage: charge-relais --relais <adresse:port> --clients N [--debit appels/s,...] "
               "[--duree s] [--taille octets] [--muets n] [--pid <pid du relais>] [--fils n] "
               "[--connexions-seules]\n");
  return 2;
}

// VmRSS of APid in KiB; -1 when unreadable.
long RssKio(long APid) {
  std::ifstream statut("/proc/" + std::to_string(APid) + "/status");
  for (std::string ligne; std::getline(statut, ligne);)
    if (ligne.rfind("VmRSS:", 0) == 0) return std::atol(ligne.c_str() + 6);
  return -1;
}

void Ecrire(const TJson& ALigne) {
  std::printf("%s\n", ALigne.dump().c_str());
  std::fflush(stdout);
}

TJson Latences(std::vector<double> ADureesUs) {
  const TStatistiques statistiques = Statistiques(std::move(ADureesUs));
  return {{"p50_us", statistiques.P50Us},
          {"p99_us", statistiques.P99Us},
          {"p999_us", statistiques.P999Us}};
}

double Secondes(int64_t ADebutNs, int64_t AFinNs) {
  return static_cast<double>(AFinNs - ADebutNs) / 1e9;
}

int64_t MaintenantNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  TOptionsChargeRelais options;
  std::string relais;
  double duree = 0;
  long pid = 0;
  unsigned fils = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; i += 2) {
    const std::string argument = argv[i];
    if (argument == "--connexions-seules") {
      options.ConnexionsSeules = true;
      --i;
      continue;
    }
    if (i + 1 == argc) return Usage();
    const char* valeur = argv[i + 1];
    if (argument == "--relais")
      relais = valeur;
    else if (argument == "--clients")
      options.Clients = static_cast<uint32_t>(std::strtoul(valeur, nullptr, 10));
    else if (argument == "--debit")
      for (const char* debut = valeur; *debut != '\0';) {
        char* fin = nullptr;
        options.Debits.push_back(std::strtod(debut, &fin));
        if (fin == debut || options.Debits.back() <= 0 || (*fin != ',' && *fin != '\0'))
          return Usage();
        debut = *fin == ',' ? fin + 1 : fin;
      }
    else if (argument == "--taille")
      options.TailleEcho = std::strtoul(valeur, nullptr, 10);
    else if (argument == "--duree")
      duree = std::atof(valeur);
    else if (argument == "--pid")
      pid = std::atol(valeur);
    else if (argument == "--muets")
      options.Muets = static_cast<uint32_t>(std::strtoul(valeur, nullptr, 10));
    else if (argument == "--fils")
      fils = static_cast<unsigned>(std::strtoul(valeur, nullptr, 10));
    else
      return Usage();
  }
  // Sources run from 127.0.0.2 up through 127.255.255.254.
  if (relais.empty() || options.Clients == 0 || options.Clients > 0xFFFFFF00u || duree < 0 ||
      fils == 0 || (!options.Debits.empty() && (duree <= 0 || options.ConnexionsSeules)) ||
      (options.TailleEcho > 0 && options.ConnexionsSeules))
    return Usage();
  options.DureeDebitNs = static_cast<int64_t>(duree * 1e9);
  options.PauseDebitNs = kPauseDebitNs;
  try {
    const TModulesProgramme modules{
        ModuleObjets,  ModuleConteneurs, ModuleSerialisation,
        ModuleOptions, ModuleSecurite,   ModuleCommunication,
    };
    // What a product client declares, so that the stand-in's proxies and annex data read back.
    EnregistrerServicesAppels();
    EnregistrerInterfacesServeurPrincipal();
    EnregistrerInterfacesSvcMaj();
    TAdresseSocket adresse;
    if (ChaineEnAdresseSocket(DepuisUtf8(relais), kFamilleIPv4, adresse) != 0)
      throw Exception(u"adresse du relais incorrecte");
    std::memcpy(&options.Relais, &adresse, sizeof options.Relais);
    // Every client is a descriptor.
    if (const uint32_t code = EleverLimiteDescripteurs())
      Ecrire({{"avertissement", "limite de descripteurs non relevée"}, {"code", code}});

    const long rssAvant = pid ? RssKio(pid) : -1;
    TCommandesChargeRelais commandes;
    std::vector<std::unique_ptr<TBoucleChargeRelais>> boucles;
    fils = std::min<unsigned>(fils, options.Clients);
    for (unsigned f = 0; f < fils; ++f)
      boucles.push_back(std::make_unique<TBoucleChargeRelais>(options, commandes, f, fils));
    const int64_t debut = MaintenantNs();
    std::vector<std::thread> threads;
    for (const auto& boucle : boucles) threads.emplace_back([&boucle] { boucle->Executer(); });

    const auto limite = std::chrono::steady_clock::now() + kDelaiMax;
    const auto regles = [&] {
      for (const auto& boucle : boucles)
        if (!boucle->Regle()) return false;
      return true;
    };
    while (!regles() && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const long rssApres = pid ? RssKio(pid) : -1;

    if (!options.Debits.empty()) {
      // What a harness waits for before it upsets the relay under the calls.
      Ecrire({{"etape", "prets"}});
      const int64_t depart = MaintenantNs() + 100000000;
      commandes.DebutDebit.store(depart, std::memory_order_release);
      for (const auto& boucle : boucles) boucle->Reveiller();
      const int64_t fin = depart + static_cast<int64_t>(options.Debits.size()) *
                                       (options.DureeDebitNs + options.PauseDebitNs);
      std::this_thread::sleep_for(std::chrono::nanoseconds(fin - MaintenantNs()));
    } else if (duree > 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(duree));
    }
    const long rssFin = pid ? RssKio(pid) : -1;
    commandes.Arret.store(true, std::memory_order_release);
    for (const auto& boucle : boucles) boucle->Reveiller();
    for (std::thread& thread : threads) thread.join();

    TResultatsChargeRelais total;
    for (const auto& boucle : boucles) {
      const TResultatsChargeRelais& r = boucle->Resultats();
      total.Connectes += r.Connectes;
      total.Prets += r.Prets;
      total.Echecs += r.Echecs;
      total.FinConnexionNs = std::max(total.FinConnexionNs, r.FinConnexionNs);
      total.FinPretsNs = std::max(total.FinPretsNs, r.FinPretsNs);
      total.LatencesChargementUs.insert(total.LatencesChargementUs.end(),
                                        r.LatencesChargementUs.begin(),
                                        r.LatencesChargementUs.end());
      total.Debits.resize(r.Debits.size());
      for (size_t phase = 0; phase < r.Debits.size(); ++phase) {
        TResultatsDebitChargeRelais& somme = total.Debits[phase];
        somme.Appels += r.Debits[phase].Appels;
        somme.Reponses += r.Debits[phase].Reponses;
        somme.Erreurs += r.Debits[phase].Erreurs;
        somme.LatencesUs.insert(somme.LatencesUs.end(), r.Debits[phase].LatencesUs.begin(),
                                r.Debits[phase].LatencesUs.end());
      }
      total.MessagesIgnores += r.MessagesIgnores;
      if (total.PremiereErreur.empty()) total.PremiereErreur = r.PremiereErreur;
    }
    TJson connexion{
        {"mesure", "connexion"},
        {"clients", options.Clients},
        {"fils", fils},
        {"connectes", total.Connectes},
        {"prets", total.Prets},
        {"echecs", total.Echecs},
        {"connexions_par_s",
         total.Connectes ? total.Connectes / Secondes(debut, total.FinConnexionNs) : 0},
        {"prets_par_s", total.Prets ? total.Prets / Secondes(debut, total.FinPretsNs) : 0},
        {"chargement", Latences(total.LatencesChargementUs)},
        {"messages_ignores", total.MessagesIgnores}};
    if (!total.PremiereErreur.empty()) connexion["premiere_erreur"] = total.PremiereErreur;
    Ecrire(connexion);
    bool appelsComplets = true;
    for (size_t phase = 0; phase < total.Debits.size(); ++phase) {
      const TResultatsDebitChargeRelais& d = total.Debits[phase];
      appelsComplets &= d.Erreurs == 0 && d.Reponses == d.Appels;
      TJson debit{{"mesure", "debit"},
                  {"clients", options.Clients},
                  {"debit_vise", options.Debits[phase]},
                  {"appel", options.TailleEcho ? "echo" : "chargement_proxies"},
                  {"taille", options.TailleEcho},
                  {"appels", d.Appels},
                  {"reponses", d.Reponses},
                  {"erreurs", d.Erreurs},
                  {"appels_par_s", static_cast<double>(d.Reponses) / duree}};
      debit.update(Latences(d.LatencesUs));
      Ecrire(debit);
    }
    if (pid) {
      const long prets = std::max<long>(1, total.Prets);
      Ecrire({{"mesure", "memoire"},
              {"pid", pid},
              {"rss_avant_kio", rssAvant},
              {"rss_apres_kio", rssApres},
              {"rss_fin_kio", rssFin},
              {"rss_par_client_kio", static_cast<double>(rssApres - rssAvant) / prets}});
    }
    const bool complet = total.Prets == options.Clients && total.Echecs == 0 && appelsComplets;
    return complet ? 0 : 1;
  } catch (const std::exception& e) {
    Ecrire({{"erreur", EnUtf8(MessageException(e))}});
    return 1;
  }
}
