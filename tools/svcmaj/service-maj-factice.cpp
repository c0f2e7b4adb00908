// service-maj-factice: the stand-in update service in a process of its own, for two-process
// tests. Serves until SIGTERM or the end of its standard input.
//
//   service-maj-factice <scenario.json>
//
// The scenario: {"tube": <pipe name>, "delaiPret": ms, "avecMajeur": bool,
//   "derniereVersion": "<n.n.n.n>" (the latest version it offers), "arretSurInstallation": bool,
//   "erreurs": {<method>: {"classe": <error class>, "texte": s, "texte2": s, "nombre": n}}}.
// Once it listens it writes {"chemin": <socket path>, "pid": <pid>}, then one line per call
// received ({"appel": "..."}) and, once a client is ready, that client's description
// ({"infoMaj": {...}}). Folders come from the root override (VEVEZOQOV_RACINE).

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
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

int Servir(const nlohmann::json& AScenario) {
  TScenarioSvcMaj scenario;
  scenario.DelaiPretAServirMs = AScenario.value("delaiPret", 0);
  scenario.AvecServiceMajeur = AScenario.value("avecMajeur", true);
  scenario.ArretPourMajSurInstallation = AScenario.value("arretSurInstallation", false);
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
  TServiceMajFactice service(attente, nom, std::move(scenario));
  Ecrire({{"chemin", EnUtf8(chemin)}, {"pid", getpid()}});

  size_t appelsEcrits = 0;
  bool infoEcrite = false;
  bool fin = false;
  while (!fin) {
    AttendreQue(
        attente,
        [&] {
          fin = fin || GArretDemande || EntreeStandardFermee();
          return fin || service.Appels().size() > appelsEcrits ||
                 (!infoEcrite && service.ClientPret());
        },
        100);
    for (; appelsEcrits < service.Appels().size(); ++appelsEcrits)
      Ecrire({{"appel", service.Appels()[appelsEcrits]}});
    if (!infoEcrite && service.ClientPret()) {
      infoEcrite = true;
      const TypeInfoMajSvcMaj info = service.AppelerGetInfoMaj();
      Ecrire({{"infoMaj",
               {{"IdProcessus", info.IdProcessus},
                {"NomProduit", EnUtf8(info.NomProduit)},
                {"NomComposant", EnUtf8(info.NomComposant)},
                {"PaysDistrib", EnUtf8(info.PaysDistrib)},
                {"NomExecutable", EnUtf8(info.NomExecutable)},
                {"HeureMaj", info.HeureMaj}}}});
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
