// The relay's start steps, in the order of the start-up table. Each registers through
// FEnregistrements, with the undo actions that go with its registrations, so that the stop step
// undoes exactly what was done, also after a step that failed half-way.
#include "relay/application/ApplicationVevezo.h"

#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "relay/administration/GestionAdministrationADistance.h"
#include "relay/administration/GestionMessageJournalAdmin.h"
#include "relay/application/DemarrageVevezo.h"
#include "relay/application/GestionArret.h"
#include "relay/application/GestionRapportErreurService.h"
#include "relay/application/ServiceNTVesk.h"
#include "relay/connexions/FournisseurIdentServiceBrx.h"
#include "relay/connexions/GestionDeconnexions.h"
#include "relay/connexions/InstanciateurQuiBaseBrxVevezo.h"
#include "relay/connexions/TraceurEvenementsTcp.h"
#include "relay/journaux/JournalException.h"
#include "relay/journaux/JournalGestionDeconnexions.h"
#include "relay/lien/ClientBasNiveauSvcMajNonGraphiqueAvecBase.h"
#include "relay/lien/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "relay/lien/GestionnaireLoginClientVesk.h"
#include "relay/lien/MachineAEtatsVevezo.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "relay/lien/RecuperateurConfiguration.h"
#include "relay/service/CallbackPasserelleLogin.h"
#include "relay/service/ClientsActivationCommunicationVevezo.h"
#include "relay/service/ConditionArrets.h"
#include "relay/service/NotifSystemeDeconnexion.h"
#include "relay/service/StockageConnexionServeurPourMaj.h"
#include "relay/service/StockageParametresConnexionServeur.h"
#include "relay/utilisateurs/DroitsAdministratifsUTI.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "relay/utilisateurs/QuiUTI.h"

// DemarrerCoteClients loads these four texts and hands them to the client communication switch.
KZ_CHAINE_RESSOURCE(ApplicationVevezo, MiseEnService, u"Mise en service du Vevezo sur le port %d");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, EchecMiseEnService,
                    u"Échec de la mise en service du Vevezo (%s)");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, ArretMiseEnService,
                    u"Arrêt de la mise en service du Vevezo");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, EchecArretMiseEnService,
                    u"Échec de l'arrêt de la mise en service du Vevezo (%s)");

namespace {

// Returns the file it has just added, so that a caller can put it in the list and keep it in one
// expression. The list shares the object with the caller.
IPtr<IPersistanceParametresApplicatif> AjouterFichierParametres(
    IListePersistanceParametresApplicatif& AListe,
    const IPtr<IPersistanceParametresApplicatif>& AFichier) {
  AListe.AjouterPersistance(AFichier);
  return AFichier;
}

// The update-service client of the relay, with the relay's default update parameters.
IPtr<IClientSvcMaj> CreerClientSvcMaj(const TypeDemarrageVevezo& ADemarrage,
                                      IBouclePrincipale& ABoucle) {
  // The service parameters, the versioned settings file and the HTTP sessions must already be in
  // ADemarrage: they are copied from it here, and a later change to ADemarrage isn't seen.
  TypeCreationClientSvcMaj creation;
  creation.InformationApplication = ADemarrage.Information;
  creation.Attente = ADemarrage.Attente;
  creation.Persistance =
      Supports<IPersistanceParametresApplicatifPartages>(ADemarrage.FichierVersionne);
  creation.ConfigClientsHttp = ADemarrage.SessionsHttp;
  creation.Parametres = TypeParamClientSvcMaj{{osmMajAutomatique, osmMajHeureFixe}, 60, true};
  // Captures the main loop by reference, so the loop has to outlive the update client.
  creation.TerminerApplication = [&ABoucle] { ABoucle.Terminer(); };
  // The identifier is read when the client asks for it, not now. The captured pointer keeps the
  // service parameters alive until then.
  creation.SourceNomServiceNT = [parametres = ADemarrage.ParametresServices] {
    return parametres->GetIdentifiant();
  };
  // Two layers: the low-level client takes over the creation data, and the windowless secondary
  // client is built on top of it. creation is moved from and must not be read afterwards.
  return CreerReference<IClientSvcMaj, TClientSvcMajNonGraphiqueSecondaire>(
      CreerReference<IClientBasNiveauSvcMaj, TClientBasNiveauSvcMajNonGraphiqueAvecBase>(
          std::move(creation)));
}

}  // namespace

// Needs only the operations journal and the journal folder of the common start-up, and leaves
// nothing in ADemarrage for the later steps.
void TApplicationVevezo::DemarrerJournaux(TypeDemarrageVevezo& ADemarrage) {
  FEnregistrements.Ajouter(
      IJournalException::IID,
      CreerReference<IJournalException, TJournalException>(ADemarrage.DossierJournaux));
  // No screen: the simple messages go to the operations journal.
  FEnregistrements.Ajouter(IPileGestionMessageSimple::IID,
                           CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
                               CreerReference<IGestionMessageSimple, TGestionMessageJournalAdmin>(
                                   ADemarrage.Journal, 1)));
}

// The order follows the dependencies: service parameters, settings files, HTTP sessions, then the
// update client that uses all three. The error-report service comes after its policy, which itself
// needs the product's file. Later steps find these objects in ADemarrage or through
// ServiceEnregistre.
void TApplicationVevezo::DemarrerParametresEtMiseAJour(TypeDemarrageVevezo& ADemarrage) {
  IInformationApplication& information = *ADemarrage.Information;
  IDossierSpecial& dossierSpecial = *ADemarrage.DossierSpecial;
  IListePersistanceParametresApplicatif& fichiers = *ADemarrage.Fichiers;
  // Shared by the service parameters and the signal reactions, so a stop asked for either way goes
  // through the same object and the same main loop.
  const auto gestionArret =
      CreerReference<IGestionArretApp, TGestionArretAppGraphique>(*GetBouclePrincipale());
  ADemarrage.ParametresServices =
      CreerParametresServicesNT(information, gestionArret, *ADemarrage.Contexte);
  // Recorded before the service singleton starts, so that a failing start is still undone. The
  // undo removes the signal reactions only when the singleton isn't running; while it runs they
  // stay in place.
  FEnregistrements.Ajouter(IParametresServicesNT::IID, ADemarrage.ParametresServices, [this] {
    TSingletonServiceNTVesk::ResetParametresServiceNT();
    if (!TSingletonServiceNTVesk::EstLance()) InstallerReactionSignaux(nullptr);
  });
  TSingletonServiceNTVesk::Demarrer(ADemarrage.ParametresServices, 0);
  // Comes after the singleton's start; the undo action above takes it back by installing a null
  // handler.
  InstallerReactionSignaux(gestionArret);
  // The application's settings file, 0600: it holds the service login's fingerprint; the nodes it
  // lacks come from the model of the nearest earlier version.
  ADemarrage.FichierApplication = AjouterFichierParametres(
      fichiers, TPersistanceParametresApplicatif::CreateDansDossierApplication(
                    information, dossierSpecial,
                    TRecuperateurConfiguration::Creer(dossierSpecial, information), 0600));
  // Kept apart from the application's file because it is stored at the level of the program
  // version. The update client and the connection kept for updates both use it.
  ADemarrage.FichierVersionne = AjouterFichierParametres(
      fichiers, TPersistanceParametresApplicatif::Create(
                    information, dossierSpecial, TypeNiveauDossierSpecial::NDS_AppliVersionnee, u"",
                    nullptr));
  // DemarrerCoteClients fetches this storage with ServiceEnregistre, so it must be registered
  // before that step.
  FEnregistrements.Ajouter(
      IStockageParametresConnexionServeur::IID,
      CreerReference<IStockageParametresConnexionServeur, TStockageParametresConnexionServeur>(
          ADemarrage.FichierApplication));
  // Tied to the path of the running executable as well as to the versioned file.
  FEnregistrements.Ajouter(
      IStockageConnexionServeurPourMaj::IID,
      CreerReference<IStockageConnexionServeurPourMaj, TStockageConnexionServeurPourMaj>(
          ADemarrage.FichierVersionne, CheminExecutable()));
  // Only joins the list of files: the returned pointer is dropped, and no later step gets this
  // file from ADemarrage.
  AjouterFichierParametres(fichiers, TPersistanceParametresApplicatif::Create(
                                         information, dossierSpecial,
                                         TypeNiveauDossierSpecial::NDS_Societe, u"", nullptr));
  ADemarrage.SessionsHttp = CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
      information, dossierSpecial, false);
  FEnregistrements.Ajouter(ISessionsClientsHttp::IID, ADemarrage.SessionsHttp);
  // One client object answers to both identifiers, so a lookup by either gives the same instance
  // and the same update state.
  const TGUID guidsClientSvcMaj[] = {IClientSvcMaj::IID, IClientSvcMajSecondaire::IID};
  FEnregistrements.Ajouter(guidsClientSvcMaj,
                           CreerClientSvcMaj(ADemarrage, *GetBouclePrincipale()));
  ADemarrage.NotifieurMessages =
      CreerReference<INotifieurMessagesServeur, TNotifieurMessagesServeur>();
  FEnregistrements.Ajouter(INotifieurMessagesServeur::IID, ADemarrage.NotifieurMessages);
  // Built on the notifier registered just above: network event messages and server messages share
  // one notifier, the one also given to the remote administration and the state machine.
  FEnregistrements.Ajouter(
      IGestionMessagesEvenementsReseau::IID,
      CreerReference<IGestionMessagesEvenementsReseau, TNotifieurMessagesEvenementsReseau>(
          ADemarrage.NotifieurMessages));
  // The product's settings file, for the error-report policy.
  const IPtr<IPersistanceParametresApplicatif> fichierProduit = AjouterFichierParametres(
      fichiers,
      TPersistanceParametresApplicatif::Create(
          information, dossierSpecial, TypeNiveauDossierSpecial::NDS_Produit, u"", nullptr));
  // Created before the error-report service, which takes it as an argument; the remote
  // administration later gets the same object, so both work on one policy.
  ADemarrage.Politique =
      CreerReference<IStockagePolitiqueRapportErreur, TStockagePolitiqueRapportErreur>(
          fichierProduit);
  FEnregistrements.Ajouter(IStockagePolitiqueRapportErreur::IID, ADemarrage.Politique);
  FEnregistrements.Ajouter(
      IGestionRapportErreur::IID,
      CreerReference<IGestionRapportErreur, TGestionRapportErreurService>(
          *GetBouclePrincipale(), ADemarrage.Information, ADemarrage.SessionsHttp,
          TypeTabClassesExceptions{}, TypeTabClassesExceptions{}, ADemarrage.Journal,
          ADemarrage.Politique));
  // Asks the loop at each call rather than storing the answer now, so a shutdown that begins after
  // this step is seen too.
  FEnregistrements.Ajouter(
      IGestionTraitementDiffere::IID,
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>(
          [boucle = GetBouclePrincipale()] { return boucle->GetTerminaisonEnCours(); }));
}

// Has to run before the sessions, clients, security and administration steps, which read the
// members of FInterlocuteurs.
void TApplicationVevezo::DemarrerInterlocuteurs(TypeDemarrageVevezo& ADemarrage) {
  // The clients' side and the main server's side, linked; nothing listens nor connects yet. The
  // interlocutor manager closes them; the stop step releases them last.
  FInterlocuteurs =
      CreerInterlocuteursVevezo(ADemarrage.Attente, *ADemarrage.Information,
                                FConfig.TypeClientServiceInvocable, *ADemarrage.Interlocuteurs);
  FAbonneurInterlocuteur = FInterlocuteurs.AbonneurInterlocuteur;
  // Later steps take the clients' side from here as a plain IInterlocuteur, while FInterlocuteurs
  // keeps the type with its wider set of methods.
  ADemarrage.InterlocuteurPublic = IPtr<IInterlocuteur>(FInterlocuteurs.InterlocuteurPublic.get());
}

// The session registry and the user base need each other. The registry is created first, the base
// is built on it, and only then do the identity makers and session fillers that need the base join
// the registry.
void TApplicationVevezo::DemarrerSessionsEtBaseUtilisateurs(TypeDemarrageVevezo& ADemarrage) {
  const IPtr<IInformationApplication>& information = ADemarrage.Information;
  // The same accessor goes to the registry here and to the remote administration later, so they
  // agree on which session is current.
  ADemarrage.SessionCourante = CreerGestionSessionCourante();
  const auto notifieurChangement =
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>();
  // Given to both the registry and the extensions of the user base, which makes it the channel
  // between them for events that affect sessions.
  const auto notifieurEvenements =
      CreerReference<INotifieurEventImpactantSession, TNotifieurEventImpactantSession>();
  // The replica's secret comes from the main server, reached through the relay's link.
  const auto echangeurSecret =
      CreerReference<IGestionChiffrementAsymSecretChiffrementSymetrique,
                     TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(
          CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(
              TGestionBaseUtilisateurs::kRoleLienServeurPrincipal),
          TGestionBaseUtilisateurs::kRoleServeurPrincipal);
  const auto journalDeconnexions =
      CreerReference<IJournalGestionDeconnexions, TJournalGestionDeconnexions>(
          ADemarrage.DossierJournaux);
  FEnregistrements.Ajouter(IJournalGestionDeconnexions::IID, journalDeconnexions);
  // Works on the journal registered just above. The registry takes this object in its constructor,
  // so it can't be created later.
  const auto deconnexions =
      CreerReference<IGestionDeconnexions, TGestionDeconnexions>(journalDeconnexions);
  FEnregistrements.Ajouter(IGestionDeconnexions::IID, deconnexions);
  const auto sessions = CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
      information, ADemarrage.SessionCourante, notifieurChangement, notifieurEvenements, 0,
      deconnexions);
  // Kept for the later steps now, although the registration waits until the end of this step.
  ADemarrage.Sessions = sessions;
  // The replica of the main server's user base, empty until the first login loads it.
  const auto baseUtilisateurs = CreerReference<TGestionBaseUtilisateurs>(
      information,
      CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
          TInstanciateurBaseAvecSession::CreerExtensions(information, ADemarrage.DossierSpecial,
                                                         nullptr, sessions, notifieurEvenements,
                                                         echangeurSecret),
          information->GetProduit(), uint8_t{2}),
      ADemarrage.EvenementsGlobaux->GetGestionnaireInvocateurs());
  // Stored with its concrete type, because the subscription below and the login manager are handed
  // the class and not one of its interfaces.
  ADemarrage.BaseUtilisateurs = baseUtilisateurs;
  // Both identifiers lead to the same replica.
  const TGUID guidsBaseUtilisateurs[] = {IGestionBaseUtilisateurs::IID,
                                         IGestionNetBaseUtilisateurs::IID};
  FEnregistrements.Ajouter(guidsBaseUtilisateurs,
                           IPtr<IGestionNetBaseUtilisateurs>(baseUtilisateurs));
  // The reference points into the container of subscribers, so it is used only within the next
  // lines, before another element could be added.
  auto& abonneCaches = FAbonnesGestionCachesSessions.emplace_back(
      std::make_unique<TAbonneGestionCachesSessionsBaseUTI>(baseUtilisateurs));
  // The registry is set before the subscription is switched on; otherwise a notification could
  // arrive with no registry to act on.
  abonneCaches->SetGestionCachesSessionsUtilisateurs(sessions);
  abonneCaches->GererAbonnement(true);
  // Finds the data server's number through the user base, hence after it, and talks over the main
  // server's side of the link, not the clients' side.
  ADemarrage.Publication = CreerReference<IInfosPublicationEnCours, TInfosPublicationEnCoursClient>(
      RechercheNumeroServeurDonnees(baseUtilisateurs),
      IPtr<IInterlocuteur>(FInterlocuteurs.InterlocuteurServeur.get()), FAbonneurInterlocuteur);
  FEnregistrements.Ajouter(IInfosPublicationEnCours::IID, ADemarrage.Publication);
  // Drives the connector towards the main server. The state machine and the remote administration
  // share this one object.
  ADemarrage.ModuleClient = CreerReference<IGestionClient, TModuleClientVclComm>(
      IPtr<IConnecteurSockets>(FInterlocuteurs.ConnecteurServeur.get()), ADemarrage.Attente);
  FEnregistrements.Ajouter(IGestionClient::IID, ADemarrage.ModuleClient);
  // The console users of the replica, the relay's own client sessions and the anonymous
  // administrator; the registry is registered once it knows them.
  sessions->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(baseUtilisateurs));
  // Paired with the identity maker added just before: one makes the console user, the other fills
  // the session, and both read the replica.
  sessions->AjouterRemplisseur(
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdministratifBaseUTI>(
          baseUtilisateurs));
  // This identity maker has no filler of its own here, unlike the two administrative ones.
  sessions->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiBaseBrxVevezo>());
  sessions->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdminServeurAnonyme>());
  sessions->AjouterRemplisseur(
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdminServeurAnonyme>());
  // Released before the others at the stop step: the sessions end first.
  FEnregistrements.Ajouter(IGestionSessionsUtilisateurs::IID, sessions,
                           [sessions] { sessions->Vider(); });
}

// Builds the switch but makes no call that turns client communication on. It uses the sessions,
// the clients' interlocutor and the stored connection settings, so the three steps that make them
// must have run.
void TApplicationVevezo::DemarrerCoteClients(TypeDemarrageVevezo& ADemarrage) {
  // The switch of client communication, its stop conditions and its notices to the clients.
  const auto conditionsArret =
      CreerReference<IExtensionConditionArrets, TExtensionConditionArretsVevezo>(
          nullptr, ADemarrage.Sessions);
  // Collects what the switch needs, then is moved into it below; nothing may read it after that.
  TAdminActivationCommunication::TypeCreation creationActivation;
  creationActivation.Information = ADemarrage.Information;
  creationActivation.Clients =
      CreerReference<IClientsActivationCommunication, TClientsActivationCommunicationVevezo>(
          ADemarrage.InterlocuteurPublic, ADemarrage.Sessions);
  creationActivation.ConnecteurClients =
      IPtr<IConnecteurSockets>(FInterlocuteurs.ConnecteurClients.get());
  creationActivation.PortTCP = FConfig.PortTcpVevezo;
  creationActivation.PortUDP = FConfig.PortUdpVevezo;
  // Comes from the registry, not from ADemarrage: the settings step registered it without keeping
  // a pointer there.
  creationActivation.Stockage = ServiceEnregistre<IStockageParametresConnexionServeur>();
  creationActivation.Journal = ADemarrage.Journal;
  creationActivation.ConditionsArret = conditionsArret;
  // The order counts: start, failed start, stop, failed stop. Swapping two entries would journal
  // the wrong text without an error. The first has a place for a number, the port, and the two
  // failures one for a text.
  creationActivation.Textes = {ChargerChaine(ApplicationVevezo_RS_MiseEnService),
                               ChargerChaine(ApplicationVevezo_RS_EchecMiseEnService),
                               ChargerChaine(ApplicationVevezo_RS_ArretMiseEnService),
                               ChargerChaine(ApplicationVevezo_RS_EchecArretMiseEnService)};
  ADemarrage.Activation =
      CreerReference<TAdminActivationCommunication>(std::move(creationActivation));
  // The UDP responder's admission by the presence limits (security step) lives until client
  // communication is gone, so that no answer reads a freed limit.
  FEnregistrements.AjouterAnnulation([this] {
    // Both fields are filled by the security step; if that step never ran, this only clears empty
    // pointers. The admission goes first because it was made from the black list's own admission.
    FAdmissionPresence = nullptr;
    FBlackListage = nullptr;
  });
  // Registered by its interface, while ADemarrage keeps the concrete class, on which the security
  // step calls DefinirAdmission.
  FEnregistrements.Ajouter(IAdminActivationCommunication::IID,
                           IPtr<IAdminActivationCommunication>(ADemarrage.Activation.get()));
  // Links the disconnection notice to the clients' side: it uses the invoker manager of the public
  // interlocutor and the notification invoker, both made by the interlocutors step.
  TDeclProxyNotification::Declarer<TImplNotifSystemeDeconnexion>(
      FInterlocuteurs.InterlocuteurPublic->GetGestionnaireInvocateursMultiples(),
      FInterlocuteurs.InvocateurNotification);
}

// Prepares what the link needs, not the link itself: the state machine is created in
// DemarrerAdministrationEtMachine, from the FInformationsMachine and the login manager made here.
void TApplicationVevezo::DemarrerLienServeurPrincipal(TypeDemarrageVevezo& ADemarrage) {
  // What the link's state machine and login managers share.
  FInformationsMachine =
      CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
  // Recorded right after the object is made, so that a failure further down this step still clears
  // the field.
  FEnregistrements.AjouterAnnulation([this] { FInformationsMachine = nullptr; });
  ADemarrage.ManagerLogin =
      CreerReference<IManagerGestionnairesLoginClient, TManagerGestionnairesLoginClient>(
          MemoriserInfosLoginServiceServeurPrincipal);
  // Filed under the identifier of the login information it handles. It needs the sessions, the
  // publication information and the user base, which fixes the place of this step after the one
  // that makes them.
  ADemarrage.ManagerLogin->AjouterGestionnaire(
      IInfosLoginVesk::IID,
      CreerReference<IGestionnaireLoginClient, TGestionnaireLoginClientVesk>(
          ADemarrage.Information, ADemarrage.Sessions, ADemarrage.Publication,
          ADemarrage.BaseUtilisateurs,
          CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(
              TManagerGestionnairesLoginClient::kRoleRepli)));
  // The undo empties the manager of its login handlers. The lambda holds its own pointer, so the
  // manager still exists when the action runs, whatever happened to ADemarrage.
  FEnregistrements.Ajouter(IManagerGestionnairesLoginClient::IID, ADemarrage.ManagerLogin,
                           [manager = ADemarrage.ManagerLogin] { manager->Vider(); });
  // Uses the application's own settings file, with the server port of the configuration and an
  // identity drawn from the execution context.
  FEnregistrements.Ajouter(
      IParametresConnexionServiceNTClient::IID,
      CreerReference<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
          ADemarrage.FichierApplication, FConfig.PortTcpServeur,
          CreerReference<IFournisseurIdentService, TFournisseurIdentServiceBrx>(
              ADemarrage.Contexte)));
}

// Follows the clients step, whose switch receives the admission at the end, and the link step,
// whose login manager supplies the events subscribed to here.
void TApplicationVevezo::DemarrerSecurite(TypeDemarrageVevezo& ADemarrage) {
  // Connection security on the clients' side, and its presence limits on discovery.
  const TypeGenreApplicationVesk serveursControles[] = {TypeGenreApplicationVesk::GAI_ServeurHttp};
  const TypeGenreApplicationVesk clientsControles[] = {TypeGenreApplicationVesk::GAI_Client};
  // Takes the address filter of FInterlocuteurs, so what it decides acts on the clients'
  // connections. Its settings are in the application's file.
  FBlackListage = CreerReference<TBlackListageServeurTCP>(
      ADemarrage.Information, ADemarrage.FichierApplication,
      IPtr<IFiltreSocketsParAdresseIp>(FInterlocuteurs.Filtre.get()), serveursControles,
      clientsControles, ADemarrage.Journal, ADemarrage.DossierJournaux, u"connexions_vevezo");
  // Withdrawn before the objects it holds on the login events go (the TCP traces join later).
  FAbonnementsLogin = std::make_unique<TAbonnementsEvenementsLogin>(
      ADemarrage.ManagerLogin->GetGestionEvenementsLogin()->GetInvocateurs());
  // The subscription object holds the black list on the login events, which is why it must be
  // withdrawn before FBlackListage is released.
  FAbonnementsLogin->Abonner(*FBlackListage);
  // Captures nothing and works only on its arguments, so the callback doesn't depend on the
  // lifetime of this object.
  FBlackListage->SetNotificationBlacklistage(
      [](const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AImage, int64_t ADelaiMs) {
        NotifierBlacklistage(*AInterlocuteur, AImage, ADelaiMs);
      });
  // FEnregistrements shares the object with FBlackListage. The field is cleared by the undo action
  // of the clients step, not by one recorded here.
  FEnregistrements.Ajouter(IBlackListageServeurTCP::IID,
                           IPtr<IBlackListageServeurTCP>(FBlackListage.get()));
  // Two sources feed the black list: the events of the clients' connector, then those of the
  // public interlocutor.
  FBlackListage->AbonnerCommunication(FInterlocuteurs.ConnecteurClients->GetAbonnes());
  FBlackListage->AbonnerInterlocuteur(ADemarrage.InterlocuteurPublic);
  // Wraps the black list's admission for presence signals in the form that the UDP responder
  // takes.
  FAdmissionPresence = std::make_unique<TAdmissionPresenceSignalementUdp>(
      FBlackListage->AdmissionSignalerPresence());
  // Only a raw pointer is given and FAdmissionPresence stays the owner. This is why the undo
  // action that clears the field is recorded ahead of the switch's registration, in the clients
  // step.
  ADemarrage.Activation->DefinirAdmission(FAdmissionPresence.get());
}

// Gathers the results of the earlier steps, from ADemarrage, from the fields and from the
// registry, so it can't be moved ahead of them. The administration comes before the state machine,
// which it reaches only by a later lookup.
void TApplicationVevezo::DemarrerAdministrationEtMachine(TypeDemarrageVevezo& ADemarrage) {
  // The remote-administration endpoint.
  TypeCreationAdministrationADistance administration;
  administration.Information = ADemarrage.Information;
  administration.Attente = ADemarrage.Attente;
  administration.Journal = ADemarrage.Journal;
  administration.Contexte = ADemarrage.Contexte;
  administration.DossierSpecial = ADemarrage.DossierSpecial;
  // The application's file is passed on its own as well as within the full list given on the next
  // line.
  administration.Fichier = ADemarrage.FichierApplication;
  administration.ListeFichiers = ADemarrage.Fichiers;
  administration.ParametresServices = ADemarrage.ParametresServices;
  administration.DossierJournaux = ADemarrage.DossierJournaux;
  // ServiceEnregistre is used for objects that the earlier steps registered without leaving a
  // pointer in ADemarrage.
  administration.ClientSvcMaj = ServiceEnregistre<IClientSvcMaj>();
  administration.Activation = IPtr<IAdminActivationCommunication>(ADemarrage.Activation.get());
  administration.NotifieurMessages = ADemarrage.NotifieurMessages;
  administration.TraitementDiffere = ServiceEnregistre<IGestionTraitementDiffere>();
  administration.Sessions = ADemarrage.Sessions;
  administration.AccesseurSession = ADemarrage.SessionCourante;
  administration.InfoProtection = FInterlocuteurs.InfoProtection;
  administration.BaseUtilisateurs = ADemarrage.BaseUtilisateurs;
  // Available only once the security step has filled FBlackListage.
  administration.BlackListage = IPtr<IBlackListageServeurTCP>(FBlackListage.get());
  administration.Politique = ADemarrage.Politique;
  administration.RapportErreur = ServiceEnregistre<IGestionRapportErreur>();
  administration.Boucle = GetBouclePrincipale();
  // What the administration needs to show and change the link to the main server.
  // FInformationsMachine is the object that the state machine also gets, so both see the same
  // state.
  administration.ConnexionServeur = {
      .AccesseurSession = ADemarrage.SessionCourante,
      .ModuleClient = ADemarrage.ModuleClient,
      .Publication = ADemarrage.Publication,
      .Parametres = ServiceEnregistre<IParametresConnexionServiceNTClient>(),
      .Informations = FInformationsMachine,
      // Made below; past ActiverVevezo its service login is stored.
      .LienEtabli = [] {
        // Looked up at each call because the machine is registered only further down. A missing
        // machine is accepted and counts as no link.
        const IPtr<IMachineAEtatsVevezo> machine = ServiceEnregistre<IMachineAEtatsVevezo>(true);
        // Compares by position in the enumeration: ActiverVevezo and the states after it give
        // true, those before it false. A new state must be inserted with this order in mind.
        return machine && machine->GetEtat() >= ActiverVevezo;
      }};
  // Gives the service an update as the reason for its stop, so that it can be told from another
  // kind of stop.
  administration.SignalerArretPourMaj = [] {
    TSingletonServiceNTVesk::SignalerRaisonArret(TypeRaisonArretServiceNT::RA_MiseAJour);
  };
  administration.TerminaisonEnCours = [boucle = GetBouclePrincipale()] {
    return boucle->GetTerminaisonEnCours();
  };
  // administration is moved into the object and must not be read after this. The concrete class is
  // kept because the default port is set through it.
  const auto gestionAdministration =
      CreerReference<TGestionAdministrationADistanceVevezo>(std::move(administration));
  // Set before the registration, so that whoever finds the object in the registry already sees the
  // default port.
  gestionAdministration->SetPortTCPParDefaut(GetPortAdministrationParDefaut());
  FEnregistrements.Ajouter(IGestionAdministrationADistance::IID,
                           IPtr<IGestionAdministrationADistance>(gestionAdministration.get()));
  // The journal of the client connections, on or off as its stored switch says.
  const auto traceur = CreerReference<TTraceurEvenementsTcp>(
      FInterlocuteurs.ConnecteurClients->GetAbonnes(),
      IPtr<IInterlocuteur>(FInterlocuteurs.InterlocuteurServeur.get()), ADemarrage.Sessions,
      ADemarrage.Information, ADemarrage.DossierJournaux + u"EvenementsTCP",
      ADemarrage.FichierApplication, 1);
  // Uses the subscription object made by the security step; without that step the pointer would be
  // null.
  FAbonnementsLogin->Abonner(*traceur);
  FEnregistrements.Ajouter(ITraceurEvenementsTcp::IID, IPtr<ITraceurEvenementsTcp>(traceur.get()));
  // The state machine runs from the main loop once the run step activates it.
  TypeCollaborateursMachineVevezo machine;
  // Filled field by field and then passed by copy to the machine, so a change to this structure
  // after the creation has no effect.
  machine.InformationApplication = ADemarrage.Information;
  machine.ModuleClient = ADemarrage.ModuleClient;
  machine.Informations = FInformationsMachine;
  machine.VersionComplete = true;
  machine.NotifieurMessages = ADemarrage.NotifieurMessages;
  machine.Manager = ADemarrage.ManagerLogin;
  // Joined without a separator, so the journal folder must end with one: "/logs/" gives
  // "/logs/Etats.traces", while "/logs" would give "/logsEtats.traces".
  machine.FichierTrace = ADemarrage.DossierJournaux + u"Etats.traces";
  // Assigned before the callback factory below, which copies this field when its lambda is made.
  machine.InterlocuteurServeur = IPtr<IInterlocuteur>(FInterlocuteurs.InterlocuteurServeur.get());
  machine.InterlocuteurClients = ADemarrage.InterlocuteurPublic;
  machine.Sessions = ADemarrage.Sessions;
  // Registered by the settings step on the same notifier as the one set in NotifieurMessages.
  machine.MessagesReseau = ServiceEnregistre<IGestionMessagesEvenementsReseau>();
  machine.CreerCallbackPasserelle =
      [evenements = ADemarrage.ManagerLogin->GetGestionEvenementsLogin(),
       serveur = machine.InterlocuteurServeur, sessions = ADemarrage.Sessions] {
        // Each call makes a new callback from the shared login events, server interlocutor and
        // sessions, so no callback is reused between calls.
        return CreerReference<ICallbackPasserelleLogin, TCallbackPasserelleLogin>(
            evenements->GetInvocateurs(), serveur, sessions);
      };
  const auto machineVevezo = CreerReference<IMachineAEtatsVevezo, TMachineAEtatsVevezo>(machine);
  // From here on the LienEtabli test given to the administration finds the machine and reads its
  // real state.
  FEnregistrements.Ajouter(IMachineAEtatsVevezo::IID, machineVevezo);
  // Hands the same machine to the application services through its IServiceVesk interface, with
  // the main loop as the place where it runs.
  TServicesApplication::Ajouter(Supports<IServiceVesk>(machineVevezo), dsiBouclePrincApp,
                                psiIndifferent, false);
  // Joins the update client to the clients' side, so it needs both the settings step and the
  // interlocutors step. The application object owns it through this field.
  FDiffuseurMajProgrammee = std::make_unique<TDiffuseurMajProgrammee>(
      ServiceEnregistre<IClientSvcMaj>(), ADemarrage.InterlocuteurPublic);
}
