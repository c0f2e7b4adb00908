/*
 * Runs the relay from start to stop through four hooks. Initialiser takes the single-instance
 * guard and runs the start steps, which hand one TypeDemarrageVevezo along. Demarrer opens the
 * user base, fills in the link to the main server, and then turns on administration, the state
 * machine and client communication. Arreter takes these down while the services are still
 * registered, and Finaliser drops the registrations. Finaliser can follow a start that failed
 * halfway, so it must cope with members that were never made.
 */
#include "relay/application/ApplicationVevezo.h"

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Volumes.h"
#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "relay/administration/GestionAdministrationADistance.h"
#include "relay/application/DemarrageVevezo.h"
#include "relay/application/GestionArret.h"
#include "relay/application/ModesVevezo.h"
#include "relay/application/ServiceNTVesk.h"
#include "relay/connexions/GestionDeconnexions.h"
#include "relay/connexions/NotifieursMessagesServeur.h"
#include "relay/lien/CompteServeurPrincipal.h"
#include "relay/lien/GestionReponseLogin.h"
#include "relay/lien/GestionnaireLoginClientVesk.h"
#include "relay/lien/MachineAEtatsVevezo.h"
#include "relay/lien/ManagerGestionnairesLoginClient.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

KZ_CHAINE_RESSOURCE(ApplicationVevezo, ExecutionADistance, u"Exécution à distance interdite!");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, Lancement, u"Lancement du relais");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, Arret, u"Arrêt du relais");

namespace {

constexpr StringView kCategorieApplication = u"APPLICATION";

}  // namespace

// Moves the folder from the data tree to the journals tree. With data folder "/d" and journals
// folder "/j", "/d/x/" gives "/j/x/Journaux/"; a folder outside the data tree, such as "/e/x/",
// keeps its place and gives "/e/x/Journaux/".
String DossierJournauxVevezo(IDossierSpecial& ADossierSpecial) {
  String dossier = ADossierSpecial.GetDossierApplication();  // ends with "/"
  const String donnees = DossierDonneesMachine();
  // The added slash stops a sibling from matching: "/d2/x/" does not start with "/d/".
  if (dossier.starts_with(donnees + u"/"))
    dossier.replace(0, donnees.size(), DossierJournauxMachine());
  return dossier + u"Journaux/";
}

// The real file system probe is only the starting value; a replacement has to be set before
// Demarrer calls it.
TApplicationVevezo::TApplicationVevezo(const IPtr<IInformationApplication>& AInformationApplication,
                                       const IPtr<IContexteExecution>& AContexteExecution,
                                       const TypeConfigVevezo& AConfig)
    : TApplicationCommuneVesk(AInformationApplication, AContexteExecution, false),
      FConfig(AConfig),
      FSondeSystemeFichiersDistant(EstSystemeFichiersDistant) {}

void TApplicationVevezo::Initialiser() {
  TApplicationCommuneVesk::Initialiser();
  // Local to this step: the references it holds are dropped when Initialiser returns, so whatever
  // must live longer has to be kept in a member or a registration.
  TypeDemarrageVevezo demarrage;
  demarrage.Journal = ServiceEnregistre<IAdminJournalEvenement>();
  demarrage.Attente = ServiceEnregistre<IAttente>();
  demarrage.Contexte = ServiceEnregistre<IContexteExecution>();
  demarrage.DossierSpecial = ServiceEnregistre<IDossierSpecial>();
  demarrage.EvenementsGlobaux = ServiceEnregistre<IGestionGlobaleEvenements>();
  demarrage.Interlocuteurs = ServiceEnregistre<IGestionnaireInterlocuteurs>();
  demarrage.Information = ServiceEnregistre<IInformationApplication>();
  demarrage.Fichiers = ServiceEnregistre<IListePersistanceParametresApplicatif>();

  // One relay per context and version on the machine.
  FGestionInstancesApplication =
      CreerReference<IGestionInstancesApplication, TGestionInstancesApplication>(
          *demarrage.Information, *demarrage.Contexte, true, 1, u"");
  // Taken before any start step, so a second relay of the same context and version ends here
  // without having opened journals or services.
  if (!FGestionInstancesApplication->AcquerirInstance(1)) {
    // Recorded before the throw, because nothing after it in this method runs.
    TSingletonServiceNTVesk::SignalerRaisonArret(
        TypeRaisonArretServiceNT::RA_ServeurMemeContexteExecution);
    throw Exception(u"");
  }
  demarrage.DossierJournaux = DossierJournauxVevezo(*demarrage.DossierSpecial);
  // The folder is made before DemarrerJournaux, the first step to receive its path.
  CreerDossiersPartages(demarrage.DossierJournaux);

  DemarrerJournaux(demarrage);
  DemarrerParametresEtMiseAJour(demarrage);
  DemarrerInterlocuteurs(demarrage);
  DemarrerSessionsEtBaseUtilisateurs(demarrage);
  DemarrerCoteClients(demarrage);
  DemarrerLienServeurPrincipal(demarrage);
  DemarrerSecurite(demarrage);
  DemarrerAdministrationEtMachine(demarrage);

  // Reached only when no step has thrown. It comes at the end of Initialiser, so the started
  // status is set before Demarrer turns on client communication.
  TSingletonServiceNTVesk::SetStatutDemarre();
}

// The order of this hook carries its meaning: the user base and the login data come first, then
// administration and the state machine, and client communication last, so that clients find the
// rest in place.
void TApplicationVevezo::Demarrer() {
  // Read first: a wrong account ends the start before anything listens.
  const std::optional<TypeCompteServeurPrincipal> compte = CompteServeurPrincipalLigneDeCommande();
  TApplicationCommuneVesk::Demarrer();
  const IPtr<IAdminJournalEvenement> journal = ServiceEnregistre<IAdminJournalEvenement>();
  const IPtr<IInformationApplication> information = ServiceEnregistre<IInformationApplication>();
  const IPtr<IParametresConnexionServiceNTClient> parametresServeur =
      ServiceEnregistre<IParametresConnexionServiceNTClient>();
  // Connected before the main server's version check, which may schedule an update that
  // connecting clients then hear of; without the update service it retries on its own. A stop
  // asked meanwhile ends the wait for the service, and this step goes on to the stop.
  try {
    ServiceEnregistre<IClientSvcMaj>()->Demarrer();
  } catch (const std::exception&) {
    // Rethrows the failure unless a stop is pending; only then does the start carry on without the
    // update service.
    if (!GetBouclePrincipale()->GetTerminaisonEnCours()) throw;
  }
  ServiceEnregistre<IGestionNetBaseUtilisateurs>()->CreerBase();
  journal->AjouterEvenement({String(kCategorieApplication)}, 0,
                            ChargerChaine(ApplicationVevezo_RS_Lancement));
  if (compte) {
    // A new main server: the account stored for the previous one goes, and the first login
    // stores the relay's service account for this one.
    parametresServeur->Reinitialiser();
    parametresServeur->SetAdresseIPServeur(compte->Adresse);
    parametresServeur->SetPortTCPServeur(compte->Port);
  }
  // Read back from the stored parameters after the optional rewrite above, so a command-line
  // account and a stored address reach the link by the same path.
  FInformationsMachine->SetAdresseServeur(parametresServeur->GetAdresseIPServeur());
  FInformationsMachine->SetPortServeur(parametresServeur->GetPortTCPServeur());
  const IPtr<IGestionAdministrationADistance> administration =
      ServiceEnregistre<IGestionAdministrationADistance>();
  // First of two phases: administration is declared here, then activated and signalled further
  // down, once the login data is ready.
  administration->Demarrer(kDemarrerDeclarer);
  // A program folder on a remote file system ends the start here, before administration is
  // activated and before communication opens.
  if (FSondeSystemeFichiersDistant(GetDossierBin(true)))
    throw Exception(ChargerChaine(ApplicationVevezo_RS_ExecutionADistance));
  InitialiserRegistre(information->GetNomApplication(), information->GetVersionApplication());
  // The relay's own login on the main server; reconnection once the parameters are complete.
  if (compte)
    FInformationsMachine->SetInfosLogin(TInfosLoginVesk::CreerAvecMotDePasse(
        parametresServeur->GetIdentService(), GBD_BasePubliee, u"", compte->Login,
        compte->MotDePasse, ML_ModeAdministratif, ML_Standard, TypeStatutConnexion::DemandeInvite,
        DJ_Non));
  else
    FInformationsMachine->SetInfosLogin(TInfosLoginVesk::CreerAvecEmpreinte(
        parametresServeur->GetIdentService(), GBD_BasePubliee, u"", parametresServeur->GetLogin(),
        parametresServeur->GetEmpreinteNumerique(), ML_ModeAdministratif,
        static_cast<TypeMethodeDeLogin>(parametresServeur->GetMethodeLogin()),
        TypeStatutConnexion::DemandeInvite, DJ_Non));
  // With an account from the command line reconnection is on at once; without one it depends on
  // the stored parameters being complete. A relay with neither does not reconnect by itself.
  FInformationsMachine->SetReconnexionAutomatique(compte ||
                                                  parametresServeur->ParametresComplets());
  const IPtr<IMachineAEtatsVevezo> machine = ServiceEnregistre<IMachineAEtatsVevezo>();
  // The reply handler and the login data are in place before SetActif(true) below sets the state
  // machine going.
  AjouterExtension(IGestionReponseLogin::IID,
                   CreerReference<IGestionReponseLogin, TGestionReponseLoginVevezo>(
                       ServiceEnregistre<IManagerGestionnairesLoginClient>(), FInformationsMachine,
                       ServiceEnregistre<IGestionMessagesEvenementsReseau>(), machine));
  administration->Demarrer(kDemarrerActiver | kDemarrerSignaler);
  Supports<IServiceVesk>(machine)->SetActif(true);
  // Peers may send these.
  EnregistrerExceptionDeconnexionClient();
  // Both registrations precede Activer, so the types are known before the first client can
  // connect.
  EnregistrerMetaInfoChiffreurAESSerialisable();
  // In service. A failure is journalled and kept as the last TCP error; a console may ask again.
  try {
    ServiceEnregistre<IAdminActivationCommunication>()->Activer(false);
  } catch (const std::exception&) {
  }
}

// Largely mirrors Demarrer. The services needed here are looked up and held first, then clients
// are cut off, then administration, the update client and the link to the main server go, and only
// after that the interlocutors, the user base and the sessions.
void TApplicationVevezo::Arreter() {
  const IPtr<IAdminJournalEvenement> journal = ServiceEnregistre<IAdminJournalEvenement>();
  const IPtr<IGestionDeconnexions> deconnexions = ServiceEnregistre<IGestionDeconnexions>();
  const IPtr<IGestionnaireInterlocuteurs> interlocuteurs =
      ServiceEnregistre<IGestionnaireInterlocuteurs>();
  const IPtr<IGestionSessionsUtilisateurs> sessions =
      ServiceEnregistre<IGestionSessionsUtilisateurs>();
  const IPtr<IGestionTraitementDiffere> traitementDiffere =
      ServiceEnregistre<IGestionTraitementDiffere>();
  const IPtr<IAdminActivationCommunication> activation =
      ServiceEnregistre<IAdminActivationCommunication>();
  // Skipped when communication is not active, for example when Activer failed at the start.
  if (activation->EstActif())
    activation->Desactiver(
        TypeContexteDepublication::Create(MDA_ArretFonctionServeur, false, false));
  ServiceEnregistre<IGestionAdministrationADistance>()->Finaliser();
  ServiceEnregistre<IClientSvcMaj>()->Arreter();
  const IPtr<IServiceVesk> machine =
      Supports<IServiceVesk>(ServiceEnregistre<IMachineAEtatsVevezo>());
  // The machine is made inactive before its reply handler and its login data are withdrawn, the
  // reverse of the order in Demarrer.
  machine->SetActif(false);
  TServicesApplication::Enlever(machine.get());
  SupprimerExtension(IGestionReponseLogin::IID);
  FInformationsMachine->SetInfosLogin(nullptr);
  deconnexions->Finaliser();
  TSingletonServiceNTVesk::SetStatutArretEnCours(0);
  // Detached before the manager is emptied, so closing the interlocutors no longer reaches this
  // subscriber.
  FAbonneurInterlocuteur->Detacher();
  FAbonneurInterlocuteur = nullptr;
  interlocuteurs->Vider();
  // Counterpart of CreerBase in Demarrer.
  ServiceEnregistre<IGestionNetBaseUtilisateurs>()->LibererBase();
  sessions->Arreter();
  // The single-instance guard is given back.
  FGestionInstancesApplication = nullptr;
  // Written before the base class stops, while the journal is still there to take it.
  journal->AjouterEvenement({String(kCategorieApplication)}, 0,
                            ChargerChaine(ApplicationVevezo_RS_Arret));
  traitementDiffere->Arreter();
  TApplicationCommuneVesk::Arreter();
}

// Works after a normal stop as well as after a failed start: an empty list and null pointers pass
// through the first lines without effect, and the interlocutor subscriber is tested before use.
void TApplicationVevezo::Finaliser() {
  // Each subscriber is unsubscribed before clear() destroys it, so the user base is not left
  // calling a freed object.
  for (const auto& abonne : FAbonnesGestionCachesSessions) abonne->GererAbonnement(false);
  FAbonnesGestionCachesSessions.clear();
  FDiffuseurMajProgrammee = nullptr;
  FAbonnementsLogin = nullptr;
  // The sessions end before anything they use; then every registration goes, last first.
  FEnregistrements.LibererAvantLesAutres(IGestionSessionsUtilisateurs::IID);
  FEnregistrements.Finaliser();
  // A stop asked since the loop ended must not reach it once it is gone.
  AbandonnerAppelsThreadPrincipal();
  SupprimerExtension(IContexteExecution::IID);
  // After a failed start step Arreter has not run: the subscription goes here, and the
  // interlocutors with the manager that closes them.
  if (FAbonneurInterlocuteur) FAbonneurInterlocuteur->Detacher();
  FAbonneurInterlocuteur = nullptr;
  // Assigning an empty value releases every interlocutor reference held here at once.
  FInterlocuteurs = {};
  TApplicationCommuneVesk::Finaliser();
}

// Chooses who hears the signals. With a stop manager and a launched service host, each signal
// becomes a service control; otherwise the foreground handler is installed, and a null
// AGestionArret takes this second path even under the service host.
void TApplicationVevezo::InstallerReactionSignaux(const IPtr<IGestionArretApp>& AGestionArret) {
  // A main loop of another type has no signal hook to set, so the method then does nothing.
  auto* boucle = dynamic_cast<TBouclePrincipaleSources*>(GetBouclePrincipale());
  if (!boucle) return;
  if (AGestionArret && TSingletonServiceNTVesk::EstLance())
    boucle->SetSurSignal([](int ASignal) {
      TSingletonServiceNTVesk::TraiterControle(ControleServiceDepuisSignal(ASignal));
    });
  else
    InstallerGestionSignauxArret(*boucle, AGestionArret);
}

// Gives the base class its settings as one value, which is copied into the constant FConfig and
// stays fixed for the life of the application.
TApplicationVevezoQov::TApplicationVevezoQov(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IContexteExecution>& AContexteExecution)
    : TApplicationVevezo(AInformationApplication, AContexteExecution,
                         {.PortTcpServeur = 49500,
                          .PortUdpVevezo = 55300,
                          .PortTcpVevezo = 49600,
                          .ProduitsCompatibles = {},
                          .TypeClientServiceInvocable = 2}) {}

// Fills the base class's product-specific hook. The version, the context's name and the running
// executable's path are read at the time of the call.
IPtr<IParametresServicesNT> TApplicationVevezoQov::CreerParametresServicesNT(
    IInformationApplication& AInformation, const IPtr<IGestionArretApp>& AGestionArret,
    IContexteExecution& AContexte) {
  return ParametresServiceVevezo(AInformation.GetVersionApplication(), AGestionArret,
                                 AContexte.GetNom(), CheminExecutable(), {}, {});
}
