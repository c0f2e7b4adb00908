// The relay program VevezoQov: the mode its command line chooses, run once; the process ends with
// the exit code the run left.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"
#include "CommunProduits/Application/Traduction/ChainesProgramme.h"
#include "CommunProduits/Application/Traduction/ModuleTraduction.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/JournalSysteme.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "CommunProduits/Systeme/Versions.h"
#include "relay/application/CreationApplicationVevezo.h"
#include "relay/application/ModesVevezo.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

namespace {

// Printed by RepondreAideOuVersion for --help alone. The adjacent literals form one string, so
// each line needs its own \n.
constexpr char kUsage[] =
    "Le relais VevezoQov : les postes des établissements s'y connectent, il transmet leurs appels\n"
    "au serveur principal et répond lui-même à la console d'administration.\n"
    "\n"
    "usage : VevezoQov [-Serveur <contexte>]\n"
    "          le relais, en service systemd (ou au premier plan avec l'option\n"
    "          autoriserlancementserveursansservicent) ; SIGTERM, SIGINT ou SIGHUP l'arrêtent\n"
    "          proprement, journaux écrits, statut 0\n"
    "        VevezoQov [-Serveur <contexte>] -ServeurPrincipal <adresse>:<port>\n"
    "                  -CompteServeurPrincipal <fichier> | -\n"
    "          le relais, qui enregistre l'adresse du serveur principal et s'y connecte avec le\n"
    "          compte lu dans le fichier (ou l'entrée standard) : identifiant sur la première\n"
    "          ligne, mot de passe sur la seconde ; ce premier login enregistre à sa place le\n"
    "          compte de service du relais, le mot de passe n'est jamais écrit\n"
    "        VevezoQov install -serveur -service -Serveur <contexte>\n"
    "          installe le service systemd du relais (root)\n"
    "        VevezoQov uninstall\n"
    "          arrête et supprime les services de ce programme (root)\n"
    "        VevezoQov -maj [-traces]\n"
    "          demande au service de mise à jour local la version du serveur principal\n"
    "        VevezoQov --help | --version\n"
    "\n"
    "VEVEZOQOV_RACINE=<dossier> place tous ses dossiers (etc, var...) sous ce dossier.\n";

// "--help" and "--version", alone, answer on standard output before anything starts.
bool RepondreAideOuVersion(int argc, char** argv) {
  // Both options must be the sole argument. "--version -traces" makes argc 3 and goes on to the
  // normal start, as does a call without arguments.
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("VevezoQov %s\n", EnUtf8(VersionExecutable().EnChaine(u".")).c_str());
    return true;
  }
  return false;
}

}  // namespace

// The steps before the try block prepare the process itself; the modules and the application live
// inside it, so that an exception from either becomes a message and an exit code.
int main(int argc, char** argv) {
  // Answered first, so that asking for help or the version changes no signal mask, raises no limit
  // and leaves the key store alone.
  if (RepondreAideOuVersion(argc, argv)) return 0;
  // Before any thread: the stop signals wait for the main loop's signalfd.
  BloquerSignauxArret();
  // Every client is one descriptor; under the soft limit alone the relay still serves, fewer.
  if (const uint32_t code = EleverLimiteDescripteurs())
    std::fprintf(stderr, "VevezoQov : limite de descripteurs inchangée (%u, %s)\n", code,
                 EnUtf8(MessageErreurSysteme(code)).c_str());
  EnregistrerChainesRessourcesProgramme();
  // CreerApplicationVevezo receives no arguments, so the command line has to be captured before it
  // is called.
  TLigneDeCommande::CapturerArguments(argc, argv);
  AppliquerPolitiqueMemoire();
  DefinirFaciliteJournalSysteme(TypeFaciliteJournal::Demon);
  // What writes of the key store killed midway left beside its files.
  for (const TypeRucheCles ruche : {TypeRucheCles::HKLM, TypeRucheCles::HKCU})
    TMagasinCles::SupprimerTemporaires(ruche);
  // The modules and the application are local to this block. When an exception leaves it, both are
  // already destroyed by the time the handler runs, so the handler must not count on a live
  // module.
  try {
    // Every module in start-up order, finalised in reverse once the application object is gone.
    const TModulesProgramme modules{
        ModuleTraduction, ModuleObjets,
        ModuleConteneurs, ModuleSerialisation,
        ModuleOptions,    ModuleOptionsCommunProduits,
        ModuleSecurite,   ModuleCommunication,
        ModuleNetBase,    ModuleInterfacesServeurPrincipal,
        ModuleRegistre,
    };
    // Runs once the whole module list is constructed and before the application is created; keep
    // it between the two.
    ExecuterInitialisationDifferee();
    // The pointer's scope is the if statement, so the application is destroyed here, before the
    // modules it relies on. A null pointer means there is nothing to run, and the exit code stays
    // as it was left.
    if (const std::unique_ptr<TApplicationVesk> application = CreerApplicationVevezo())
      application->Execute();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "VevezoQov : %s\n", EnUtf8(MessageException(e)).c_str());
    // A code already set by the run says more than a generic failure and is kept: 3 stays 3, while
    // 0 becomes 1 so that an exception does not end as a success.
    if (CodeSortieProcessus() == 0) DefinirCodeSortieProcessus(1);
  }
  // Read after the block has closed, so a code set while the application or the modules are being
  // destroyed still counts.
  return StatutSortieProcessus(CodeSortieProcessus());
}
