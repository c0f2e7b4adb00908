// The console program AdminVevezoQov: the mode its command line chooses, run once; the console
// itself on the GUI layer. The process ends with the exit code the run left.
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Impression/VerificationParamSMTP.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Selection/ModuleSelection.h"
#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"
#include "CommunProduits/Application/ApplicationVeskVcl.h"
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
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/Securite/ModuleSecurite.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/ModuleOptions.h"
#include "console/application/CreationApplicationConsole.h"
#include "console/application/FabriquesMessagerie.h"
#include "console/assistance/LancementCourrierAssistance.h"
#include "console/coquille/ApplicationCommuneGraphique.h"
#include "console/coquille/InstanciateursServicesGraphiques.h"
#include "console/messagerie/AncienEditeurParametresEmails.h"
#include "console/messagerie/FicheConfigOAuthSmtp.h"
#include "console/messagerie/ProtectionEnvoiCasParCas.h"
#include "console/messagerie/UtilitaireMailSMTP.h"
#include "console/outils/FicheEspionStructureF11.h"
#include "console/outils/InstanciateursServicesConsole.h"

namespace {

// The console's mode on the GUI toolkit and its display units, which the other modes never start:
// the installer runs with no display. The application object goes before them.
void ExecuterSurBoiteAOutils(int& argc, char** argv,
                             std::unique_ptr<TApplicationVesk>& AApplication,
                             TApplicationVeskVcl& AGraphique) {
  const TApplicationProgramme boiteAOutils(argc, argv);
  const TModulesProgramme modulesAffichage{ModuleDessin, ModuleControles, ModuleWidgets,
                                           ModuleSelection};
  std::unique_ptr<ISourcesBouclePrincipale> sources;
  if (const uint32_t code = CreerSourcesBouclePrincipale(sources))
    throw Exception(MessageErreurSysteme(code));
  AGraphique.DefinirBouclePrincipale(Application()->CreerBouclePrincipale(std::move(sources)));
  try {
    AApplication->Execute();
  } catch (...) {
    AApplication.reset();
    throw;
  }
  AApplication.reset();
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread: Qt's threads inherit the blocked stop signals.
  BloquerSignauxArret();
  EnregistrerChainesRessourcesProgramme();
  TLigneDeCommande::CapturerArguments(argc, argv);
  AppliquerPolitiqueMemoire();
  // What writes of the key store killed midway left beside its files.
  for (const TypeRucheCles ruche : {TypeRucheCles::HKLM, TypeRucheCles::HKCU})
    TMagasinCles::SupprimerTemporaires(ruche);
  try {
    // Every module in start-up order, finalised in reverse once the application object is gone.
    const TModulesProgramme modules{
        ModuleTraduction,
        ModuleObjets,
        ModuleConteneurs,
        ModuleSerialisation,
        ModuleOptions,
        ModuleOptionsAdminServeur,
        ModuleOptionsCommunProduits,
        ModuleSecurite,
        ModuleCommunication,
    };
    ExecuterInitialisationDifferee();
    DefinirFabriqueInstanciateursServices([] {
      return TypeInstanciateursServicesGraphiques{
          CreerReference<IInstanciateursServicesComposants, TInstanciateursServicesComposants>(),
          CreerReference<IInstanciateursServicesListe, TInstanciateursServicesListe>()};
    });
    // Before the application: its pages show the support buttons only when a wizard is there.
    EnregistrerLancementCourrierAssistance();
    // The console has neither a connected user nor the main server's services.
    DefinirFabriquesMessagerie(
        {[](const IPtr<ISessionsClientsHttp>& ASessions,
            const IPtr<IInformationApplication>& AInformation, const IPtr<IAttente>& AAttente) {
           return CreerReference<IEditeurParametresEMails, TAncienEditeurParametresEmails>(
               ASessions, AInformation, nullptr, AAttente, true, nullptr);
         },
         [] {
           return CreerReference<IInstanciateurProtectionEnvoi,
                                 TInstanciateurProtectionEnvoiCasParCas>();
         }});
    EnregistrerFicheConfigOAuthSmtp();
    // The print preview's e-mail kind checks the station's sending parameters first.
    DefinirVerificationParamSMTP(&TUtilitaireMailSMTP::VerificationParamSMTP);
    std::unique_ptr<TApplicationVesk> application = CreerApplicationConsole();
    if (auto* commune = dynamic_cast<TApplicationCommuneGraphique*>(application.get()))
      commune->DefinirOuvertureEspion(OuvertureEspionStructure());
    if (auto* graphique = dynamic_cast<TApplicationVeskVcl*>(application.get()))
      ExecuterSurBoiteAOutils(argc, argv, application, *graphique);
    else if (application)
      application->Execute();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "AdminVevezoQov : %s\n", EnUtf8(MessageException(e)).c_str());
    if (CodeSortieProcessus() == 0) DefinirCodeSortieProcessus(1);
  }
  return StatutSortieProcessus(CodeSortieProcessus());
}
