// The relay program VevezoQov: the mode its command line chooses, run once; the process ends with
// the exit code the run left.
#include <cstdio>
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
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "relay/application/CreationApplicationVevezo.h"
#include "relay/application/ModesVevezo.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

int main(int argc, char** argv) {
  // Before any thread: the stop signals wait for the main loop's signalfd.
  BloquerSignauxArret();
  // Every client is one descriptor; under the soft limit alone the relay still serves, fewer.
  if (const uint32_t code = EleverLimiteDescripteurs())
    std::fprintf(stderr, "VevezoQov : limite de descripteurs inchangée (%u, %s)\n", code,
                 EnUtf8(MessageErreurSysteme(code)).c_str());
  EnregistrerChainesRessourcesProgramme();
  TLigneDeCommande::CapturerArguments(argc, argv);
  AppliquerPolitiqueMemoire();
  DefinirFaciliteJournalSysteme(TypeFaciliteJournal::Demon);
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
    ExecuterInitialisationDifferee();
    if (const std::unique_ptr<TApplicationVesk> application = CreerApplicationVevezo())
      application->Execute();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "VevezoQov : %s\n", EnUtf8(MessageException(e)).c_str());
    if (CodeSortieProcessus() == 0) DefinirCodeSortieProcessus(1);
  }
  return StatutSortieProcessus(CodeSortieProcessus());
}
