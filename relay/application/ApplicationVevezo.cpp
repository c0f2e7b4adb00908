#include "relay/application/ApplicationVevezo.h"

#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Volumes.h"
#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "relay/administration/GestionAdministrationADistance.h"
#include "relay/administration/GestionMessageJournalAdmin.h"
#include "relay/application/GestionArret.h"
#include "relay/application/GestionRapportErreurService.h"
#include "relay/application/ModesVevezo.h"
#include "relay/application/PolitiqueRapportErreur.h"
#include "relay/application/ServiceNTVesk.h"
#include "relay/connexions/FournisseurInterlocuteurPublic.h"
#include "relay/connexions/GestionDeconnexions.h"
#include "relay/connexions/InstanciateurQuiBaseBrxVevezo.h"
#include "relay/connexions/ModuleClientVclComm.h"
#include "relay/connexions/NotifieursMessagesServeur.h"
#include "relay/journaux/JournalException.h"
#include "relay/journaux/JournalGestionDeconnexions.h"
#include "relay/lien/ClientBasNiveauSvcMajNonGraphiqueAvecBase.h"
#include "relay/lien/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"
#include "relay/lien/GestionReponseLogin.h"
#include "relay/lien/GestionnaireLoginClientVesk.h"
#include "relay/lien/InfosPublicationEnCours.h"
#include "relay/lien/MachineAEtatsVevezo.h"
#include "relay/lien/ManagerGestionnairesLoginClient.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"
#include "relay/lien/RecuperateurConfiguration.h"
#include "relay/service/CallbackPasserelleLogin.h"
#include "relay/service/ClientsActivationCommunicationVevezo.h"
#include "relay/service/NotifSystemeDeconnexion.h"
#include "relay/service/StockageConnexionServeurPourMaj.h"
#include "relay/service/StockageParametresConnexionServeur.h"
#include "relay/utilisateurs/DroitsAdministratifsUTI.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "relay/utilisateurs/QuiUTI.h"

KZ_CHAINE_RESSOURCE(ApplicationVevezo, ExecutionADistance, u"Exécution à distance interdite!");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, Lancement, u"Lancement du relais");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, Arret, u"Arrêt du relais");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, MiseEnService, u"Mise en service du Vevezo sur le port %d");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, EchecMiseEnService,
                    u"Échec de la mise en service du Vevezo (%s)");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, ArretMiseEnService,
                    u"Arrêt de la mise en service du Vevezo");
KZ_CHAINE_RESSOURCE(ApplicationVevezo, EchecArretMiseEnService,
                    u"Échec de l'arrêt de la mise en service du Vevezo (%s)");

namespace {

constexpr StringView kCategorieApplication = u"APPLICATION";

IPtr<IPersistanceParametresApplicatif> AjouterFichierParametres(
    IListePersistanceParametresApplicatif& AListe,
    const IPtr<IPersistanceParametresApplicatif>& AFichier) {
  AListe.AjouterPersistance(AFichier);
  return AFichier;
}

// The update-service client of the relay, with the relay's default update parameters.
IPtr<IClientSvcMaj> CreerClientSvcMaj(const IPtr<IInformationApplication>& AInformation,
                                      const IPtr<IAttente>& AAttente,
                                      const IPtr<IPersistanceParametresApplicatif>& AFichier,
                                      const IPtr<ISessionsClientsHttp>& ASessionsHttp,
                                      const IPtr<IParametresServicesNT>& AParametresServices,
                                      IBouclePrincipale& ABoucle) {
  TypeCreationClientSvcMaj creation;
  creation.InformationApplication = AInformation;
  creation.Attente = AAttente;
  creation.Persistance = Supports<IPersistanceParametresApplicatifPartages>(AFichier);
  creation.ConfigClientsHttp = ASessionsHttp;
  creation.Parametres = TypeParamClientSvcMaj{{osmMajAutomatique, osmMajHeureFixe}, 60, true};
  creation.TerminerApplication = [&ABoucle] { ABoucle.Terminer(); };
  creation.SourceNomServiceNT = [AParametresServices] {
    return AParametresServices->GetIdentifiant();
  };
  return CreerReference<IClientSvcMaj, TClientSvcMajNonGraphiqueSecondaire>(
      CreerReference<IClientBasNiveauSvcMaj, TClientBasNiveauSvcMajNonGraphiqueAvecBase>(
          std::move(creation)));
}

}  // namespace

String DossierJournauxVevezo(IDossierSpecial& ADossierSpecial) {
  String dossier = ADossierSpecial.GetDossierApplication();  // ends with "/"
  const String donnees = DossierDonneesMachine();
  if (dossier.starts_with(donnees + u"/"))
    dossier.replace(0, donnees.size(), DossierJournauxMachine());
  return dossier + u"Journaux/";
}

TApplicationVevezo::TApplicationVevezo(const IPtr<IInformationApplication>& AInformationApplication,
                                       const IPtr<IContexteExecution>& AContexteExecution,
                                       const TypeConfigVevezo& AConfig)
    : TApplicationCommuneVesk(AInformationApplication, AContexteExecution, false),
      FConfig(AConfig),
      FSondeSystemeFichiersDistant(EstSystemeFichiersDistant) {}

void TApplicationVevezo::Initialiser() {
  TApplicationCommuneVesk::Initialiser();

  // What the common start-up registered, every one of them required.
  const IPtr<IAdminJournalEvenement> journal = ServiceEnregistre<IAdminJournalEvenement>();
  const IPtr<IAttente> attente = ServiceEnregistre<IAttente>();
  const IPtr<IContexteExecution> contexte = ServiceEnregistre<IContexteExecution>();
  const IPtr<IDossierSpecial> dossierSpecial = ServiceEnregistre<IDossierSpecial>();
  const IPtr<IGestionGlobaleEvenements> evenementsGlobaux =
      ServiceEnregistre<IGestionGlobaleEvenements>();
  const IPtr<IGestionnaireInterlocuteurs> interlocuteurs =
      ServiceEnregistre<IGestionnaireInterlocuteurs>();
  const IPtr<IInformationApplication> information = ServiceEnregistre<IInformationApplication>();
  const IPtr<IListePersistanceParametresApplicatif> fichiers =
      ServiceEnregistre<IListePersistanceParametresApplicatif>();

  // One relay per context and version on the machine.
  FGestionInstancesApplication =
      CreerReference<IGestionInstancesApplication, TGestionInstancesApplication>(
          *information, *contexte, true, 1, u"");
  if (!FGestionInstancesApplication->AcquerirInstance(1)) {
    TSingletonServiceNTVesk::SignalerRaisonArret(
        TypeRaisonArretServiceNT::RA_ServeurMemeContexteExecution);
    throw Exception(u"");
  }

  const String dossierJournaux = DossierJournauxVevezo(*dossierSpecial);
  CreerDossiersPartages(dossierJournaux);

  // The services, in the order of the start-up table.
  AjouterExtension(IJournalException::IID,
                   CreerReference<IJournalException, TJournalException>(dossierJournaux));
  // No screen: the simple messages go to the operations journal.
  AjouterExtension(
      IPileGestionMessageSimple::IID,
      CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
          CreerReference<IGestionMessageSimple, TGestionMessageJournalAdmin>(journal, 1)));
  const auto gestionArret =
      CreerReference<IGestionArretApp, TGestionArretAppGraphique>(*GetBouclePrincipale());
  const IPtr<IParametresServicesNT> parametresServices =
      CreerParametresServicesNT(*information, gestionArret, *contexte);
  AjouterExtension(IParametresServicesNT::IID, parametresServices);
  TSingletonServiceNTVesk::Demarrer(parametresServices, 0);
  InstallerReactionSignaux(gestionArret);
  // The application's settings file, 0600: it holds the service login's fingerprint; the nodes it
  // lacks come from the model of the nearest earlier version.
  const IPtr<IPersistanceParametresApplicatif> fichierApplication = AjouterFichierParametres(
      *fichiers, TPersistanceParametresApplicatif::CreateDansDossierApplication(
                     *information, *dossierSpecial,
                     TRecuperateurConfiguration::Creer(*dossierSpecial, *information), 0600));
  const IPtr<IPersistanceParametresApplicatif> fichierVersionne = AjouterFichierParametres(
      *fichiers, TPersistanceParametresApplicatif::Create(
                     *information, *dossierSpecial, TypeNiveauDossierSpecial::NDS_AppliVersionnee,
                     u"", nullptr));
  AjouterExtension(
      IStockageParametresConnexionServeur::IID,
      CreerReference<IStockageParametresConnexionServeur, TStockageParametresConnexionServeur>(
          fichierApplication));
  AjouterExtension(
      IStockageConnexionServeurPourMaj::IID,
      CreerReference<IStockageConnexionServeurPourMaj, TStockageConnexionServeurPourMaj>(
          fichierVersionne, CheminExecutable()));
  AjouterFichierParametres(*fichiers, TPersistanceParametresApplicatif::Create(
                                          *information, *dossierSpecial,
                                          TypeNiveauDossierSpecial::NDS_Societe, u"", nullptr));
  const auto sessionsHttp = CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
      *information, *dossierSpecial, false);
  AjouterExtension(ISessionsClientsHttp::IID, sessionsHttp);
  const TGUID guidsClientSvcMaj[] = {IClientSvcMaj::IID, IClientSvcMajSecondaire::IID};
  AjouterExtensions(guidsClientSvcMaj,
                    CreerClientSvcMaj(information, attente, fichierVersionne, sessionsHttp,
                                      parametresServices, *GetBouclePrincipale()));
  const auto notifieurMessages =
      CreerReference<INotifieurMessagesServeur, TNotifieurMessagesServeur>();
  AjouterExtension(INotifieurMessagesServeur::IID, notifieurMessages);
  AjouterExtension(
      IGestionMessagesEvenementsReseau::IID,
      CreerReference<IGestionMessagesEvenementsReseau, TNotifieurMessagesEvenementsReseau>(
          notifieurMessages));
  // The clients' side and the main server's side, linked; nothing listens nor connects yet.
  FInterlocuteurs = CreerInterlocuteursVevezo(attente, *information,
                                              FConfig.TypeClientServiceInvocable, *interlocuteurs);
  FAbonneurInterlocuteur = FInterlocuteurs.AbonneurInterlocuteur;
  // The product's settings file, for the error-report policy.
  const IPtr<IPersistanceParametresApplicatif> fichierProduit = AjouterFichierParametres(
      *fichiers,
      TPersistanceParametresApplicatif::Create(
          *information, *dossierSpecial, TypeNiveauDossierSpecial::NDS_Produit, u"", nullptr));
  const auto politique =
      CreerReference<IStockagePolitiqueRapportErreur, TStockagePolitiqueRapportErreur>(
          fichierProduit);
  AjouterExtension(IStockagePolitiqueRapportErreur::IID, politique);
  AjouterExtension(IGestionRapportErreur::IID,
                   CreerReference<IGestionRapportErreur, TGestionRapportErreurService>(
                       *GetBouclePrincipale(), information, sessionsHttp,
                       TypeTabClassesExceptions{}, TypeTabClassesExceptions{}, journal, politique));
  AjouterExtension(
      IGestionTraitementDiffere::IID,
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>(
          [boucle = GetBouclePrincipale()] { return boucle->GetTerminaisonEnCours(); }));
  const IPtr<IAccesseurLectureEcritureSessionCourante> sessionCourante =
      CreerGestionSessionCourante();
  const auto notifieurChangement =
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>();
  const auto notifieurEvenements =
      CreerReference<INotifieurEventImpactantSession, TNotifieurEventImpactantSession>();
  // The replica's secret comes from the main server, reached through the relay's link.
  EnregistrerInterfacesServeurPrincipal();
  EnregistrerServiceChiffrementAsymServeurPrincipal();
  const auto echangeurSecret =
      CreerReference<IGestionChiffrementAsymSecretChiffrementSymetrique,
                     TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(
          CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(
              TGestionBaseUtilisateurs::kRoleLienServeurPrincipal),
          TGestionBaseUtilisateurs::kRoleServeurPrincipal);
  const auto journalDeconnexions =
      CreerReference<IJournalGestionDeconnexions, TJournalGestionDeconnexions>(dossierJournaux);
  AjouterExtension(IJournalGestionDeconnexions::IID, journalDeconnexions);
  const auto deconnexions =
      CreerReference<IGestionDeconnexions, TGestionDeconnexions>(journalDeconnexions);
  AjouterExtension(IGestionDeconnexions::IID, deconnexions);
  const auto sessions = CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
      information, sessionCourante, notifieurChangement, notifieurEvenements, 0, deconnexions);
  // The replica of the main server's user base, empty until the first login loads it.
  const auto baseUtilisateurs = CreerReference<TGestionBaseUtilisateurs>(
      information,
      CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
          TInstanciateurBaseAvecSession::CreerExtensions(
              information, dossierSpecial, nullptr, sessions, notifieurEvenements, echangeurSecret),
          information->GetProduit(), uint8_t{2}),
      evenementsGlobaux->GetGestionnaireInvocateurs());
  const TGUID guidsBaseUtilisateurs[] = {IGestionBaseUtilisateurs::IID,
                                         IGestionNetBaseUtilisateurs::IID};
  AjouterExtensions(guidsBaseUtilisateurs, IPtr<IGestionNetBaseUtilisateurs>(baseUtilisateurs));
  auto& abonneCaches = FAbonnesGestionCachesSessions.emplace_back(
      std::make_unique<TAbonneGestionCachesSessionsBaseUTI>(baseUtilisateurs));
  abonneCaches->SetGestionCachesSessionsUtilisateurs(sessions);
  abonneCaches->GererAbonnement(true);
  const auto publication = CreerReference<IInfosPublicationEnCours, TInfosPublicationEnCoursClient>(
      RechercheNumeroServeurDonnees(baseUtilisateurs),
      IPtr<IInterlocuteur>(FInterlocuteurs.InterlocuteurServeur.get()), FAbonneurInterlocuteur);
  AjouterExtension(IInfosPublicationEnCours::IID, publication);
  const auto moduleClient = CreerReference<IGestionClient, TModuleClientVclComm>(
      IPtr<IConnecteurSockets>(FInterlocuteurs.ConnecteurServeur.get()), attente);
  AjouterExtension(IGestionClient::IID, moduleClient);
  // The console users of the replica, the relay's own client sessions and the anonymous
  // administrator; the registry is registered once it knows them.
  sessions->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdministratif>(baseUtilisateurs));
  sessions->AjouterRemplisseur(
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdministratifBaseUTI>(
          baseUtilisateurs));
  sessions->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiBaseBrxVevezo>());
  sessions->AjouterInstanciateurQui(
      CreerReference<IInstanciateurQui, TInstanciateurQuiAdminServeurAnonyme>());
  sessions->AjouterRemplisseur(
      CreerReference<IRemplisseurSessionUtilisateur, TRemplisseurSessionAdminServeurAnonyme>());
  AjouterExtension(IGestionSessionsUtilisateurs::IID, sessions);
  // The main server's interfaces, whose notices the relay also sends its clients.
  EnregistrerInterfacesServeurPrincipal();
  // The switch of client communication, its stop conditions and its notices to the clients.
  const IPtr<IInterlocuteur> interlocuteurPublic(FInterlocuteurs.InterlocuteurPublic.get());
  const auto conditionsArret =
      CreerReference<IExtensionConditionArrets, TExtensionConditionArretsVevezo>(nullptr, sessions);
  TAdminActivationCommunication::TypeCreation creationActivation;
  creationActivation.Information = information;
  creationActivation.Clients =
      CreerReference<IClientsActivationCommunication, TClientsActivationCommunicationVevezo>(
          interlocuteurPublic, sessions);
  creationActivation.ConnecteurClients =
      IPtr<IConnecteurSockets>(FInterlocuteurs.ConnecteurClients.get());
  creationActivation.PortTCP = FConfig.PortTcpVevezo;
  creationActivation.PortUDP = FConfig.PortUdpVevezo;
  creationActivation.Stockage = ServiceEnregistre<IStockageParametresConnexionServeur>();
  creationActivation.Journal = journal;
  creationActivation.ConditionsArret = conditionsArret;
  creationActivation.Textes = {ChargerChaine(ApplicationVevezo_RS_MiseEnService),
                               ChargerChaine(ApplicationVevezo_RS_EchecMiseEnService),
                               ChargerChaine(ApplicationVevezo_RS_ArretMiseEnService),
                               ChargerChaine(ApplicationVevezo_RS_EchecArretMiseEnService)};
  const auto activation =
      CreerReference<TAdminActivationCommunication>(std::move(creationActivation));
  AjouterExtension(IAdminActivationCommunication::IID,
                   IPtr<IAdminActivationCommunication>(activation.get()));
  TDeclProxyNotification::Declarer<TImplNotifSystemeDeconnexion>(
      FInterlocuteurs.InterlocuteurPublic->GetGestionnaireInvocateursMultiples(),
      FInterlocuteurs.InvocateurNotification);
  // The link to the main server: its login managers and its stored parameters.
  FInformationsMachine =
      CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
  const auto managerLogin =
      CreerReference<IManagerGestionnairesLoginClient, TManagerGestionnairesLoginClient>(
          MemoriserInfosLoginServiceServeurPrincipal);
  managerLogin->AjouterGestionnaire(
      IInfosLoginVesk::IID,
      CreerReference<IGestionnaireLoginClient, TGestionnaireLoginClientVesk>(
          information, sessions, publication, baseUtilisateurs,
          CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(
              TManagerGestionnairesLoginClient::kRoleRepli)));
  AjouterExtension(IManagerGestionnairesLoginClient::IID, managerLogin);
  AjouterExtension(
      IParametresConnexionServiceNTClient::IID,
      CreerReference<IParametresConnexionServiceNTClient, TParametresConnexionServiceNTClient>(
          fichierApplication, FConfig.PortTcpServeur,
          CreerReference<IFournisseurIdentService, TFournisseurIdentServiceBrx>(contexte)));
  // Connection security on the clients' side, and its presence limits on discovery.
  const TypeGenreApplicationVesk serveursControles[] = {TypeGenreApplicationVesk::GAI_ServeurHttp};
  const TypeGenreApplicationVesk clientsControles[] = {TypeGenreApplicationVesk::GAI_Client};
  FBlackListage = CreerReference<TBlackListageServeurTCP>(
      information, fichierApplication,
      IPtr<IFiltreSocketsParAdresseIp>(FInterlocuteurs.Filtre.get()), serveursControles,
      clientsControles, journal, dossierJournaux, u"connexions_vevezo");
  FAbonnementsLogin = std::make_unique<TAbonnementsEvenementsLogin>(
      managerLogin->GetGestionEvenementsLogin()->GetInvocateurs());
  FAbonnementsLogin->Abonner(*FBlackListage);
  FBlackListage->SetNotificationBlacklistage(
      [](const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AImage, int64_t ADelaiMs) {
        NotifierBlacklistage(*AInterlocuteur, AImage, ADelaiMs);
      });
  AjouterExtension(IBlackListageServeurTCP::IID,
                   IPtr<IBlackListageServeurTCP>(FBlackListage.get()));
  FBlackListage->AbonnerCommunication(FInterlocuteurs.ConnecteurClients->GetAbonnes());
  FBlackListage->AbonnerInterlocuteur(interlocuteurPublic);
  FAdmissionPresence = std::make_unique<TAdmissionPresenceSignalementUdp>(
      FBlackListage->AdmissionSignalerPresence());
  activation->DefinirAdmission(FAdmissionPresence.get());
  // The remote-administration endpoint.
  TypeCreationAdministrationADistance administration;
  administration.Information = information;
  administration.Attente = attente;
  administration.Journal = journal;
  administration.Contexte = contexte;
  administration.DossierSpecial = dossierSpecial;
  administration.Fichier = fichierApplication;
  administration.ListeFichiers = fichiers;
  administration.ParametresServices = parametresServices;
  administration.DossierJournaux = dossierJournaux;
  administration.ClientSvcMaj = ServiceEnregistre<IClientSvcMaj>();
  administration.Activation = IPtr<IAdminActivationCommunication>(activation.get());
  administration.NotifieurMessages = notifieurMessages;
  administration.TraitementDiffere = ServiceEnregistre<IGestionTraitementDiffere>();
  administration.Sessions = sessions;
  administration.AccesseurSession = sessionCourante;
  administration.InfoProtection = FInterlocuteurs.InfoProtection;
  administration.BaseUtilisateurs = baseUtilisateurs;
  administration.BlackListage = IPtr<IBlackListageServeurTCP>(FBlackListage.get());
  administration.Politique = politique;
  administration.RapportErreur = ServiceEnregistre<IGestionRapportErreur>();
  administration.Boucle = GetBouclePrincipale();
  administration.ConnexionServeur = {
      .AccesseurSession = sessionCourante,
      .ModuleClient = moduleClient,
      .Publication = publication,
      .Parametres = ServiceEnregistre<IParametresConnexionServiceNTClient>(),
      .Informations = FInformationsMachine};
  administration.SignalerArretPourMaj = [] {
    TSingletonServiceNTVesk::SignalerRaisonArret(TypeRaisonArretServiceNT::RA_MiseAJour);
  };
  administration.TerminaisonEnCours = [boucle = GetBouclePrincipale()] {
    return boucle->GetTerminaisonEnCours();
  };
  const auto gestionAdministration =
      CreerReference<TGestionAdministrationADistanceVevezo>(std::move(administration));
  gestionAdministration->SetPortTCPParDefaut(GetPortAdministrationParDefaut());
  AjouterExtension(IGestionAdministrationADistance::IID,
                   IPtr<IGestionAdministrationADistance>(gestionAdministration.get()));
  // The journal of the client connections, on or off as its stored switch says.
  const auto traceur = CreerReference<TTraceurEvenementsTcp>(
      FInterlocuteurs.ConnecteurClients->GetAbonnes(),
      IPtr<IInterlocuteur>(FInterlocuteurs.InterlocuteurServeur.get()), sessions, information,
      dossierJournaux + u"EvenementsTCP", fichierApplication, 1);
  FAbonnementsLogin->Abonner(*traceur);
  AjouterExtension(ITraceurEvenementsTcp::IID, IPtr<ITraceurEvenementsTcp>(traceur.get()));
  // The state machine runs from the main loop once the run step activates it.
  TypeCollaborateursMachineVevezo machine;
  machine.InformationApplication = information;
  machine.ModuleClient = moduleClient;
  machine.Informations = FInformationsMachine;
  machine.VersionComplete = true;
  machine.NotifieurMessages = notifieurMessages;
  machine.Manager = ServiceEnregistre<IManagerGestionnairesLoginClient>();
  machine.FichierTrace = dossierJournaux + u"Etats.traces";
  machine.InterlocuteurServeur = IPtr<IInterlocuteur>(FInterlocuteurs.InterlocuteurServeur.get());
  machine.InterlocuteurClients = IPtr<IInterlocuteur>(FInterlocuteurs.InterlocuteurPublic.get());
  machine.Sessions = sessions;
  machine.MessagesReseau = ServiceEnregistre<IGestionMessagesEvenementsReseau>();
  machine.CreerCallbackPasserelle = [evenements = managerLogin->GetGestionEvenementsLogin(),
                                     serveur = machine.InterlocuteurServeur, sessions] {
    return CreerReference<ICallbackPasserelleLogin, TCallbackPasserelleLogin>(
        evenements->GetInvocateurs(), serveur, sessions);
  };
  const auto machineVevezo = CreerReference<IMachineAEtatsVevezo, TMachineAEtatsVevezo>(machine);
  AjouterExtension(IMachineAEtatsVevezo::IID, machineVevezo);
  TServicesApplication::Ajouter(Supports<IServiceVesk>(machineVevezo), dsiBouclePrincApp,
                                psiIndifferent, false);
  FDiffuseurMajProgrammee = std::make_unique<TDiffuseurMajProgrammee>(
      ServiceEnregistre<IClientSvcMaj>(), interlocuteurPublic);

  TSingletonServiceNTVesk::SetStatutDemarre();
}

void TApplicationVevezo::Demarrer() {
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
    if (!GetBouclePrincipale()->GetTerminaisonEnCours()) throw;
  }
  ServiceEnregistre<IGestionNetBaseUtilisateurs>()->CreerBase();
  journal->AjouterEvenement({String(kCategorieApplication)}, 0,
                            ChargerChaine(ApplicationVevezo_RS_Lancement));
  FInformationsMachine->SetAdresseServeur(parametresServeur->GetAdresseIPServeur());
  FInformationsMachine->SetPortServeur(parametresServeur->GetPortTCPServeur());
  const IPtr<IGestionAdministrationADistance> administration =
      ServiceEnregistre<IGestionAdministrationADistance>();
  administration->Demarrer(kDemarrerDeclarer);
  if (FSondeSystemeFichiersDistant(GetDossierBin(true)))
    throw Exception(ChargerChaine(ApplicationVevezo_RS_ExecutionADistance));
  InitialiserRegistre(information->GetNomApplication(), information->GetVersionApplication());
  // The relay's own login on the main server; reconnection once the parameters are complete.
  FInformationsMachine->SetInfosLogin(TInfosLoginVesk::CreerAvecEmpreinte(
      parametresServeur->GetIdentService(), GBD_BasePubliee, u"", parametresServeur->GetLogin(),
      parametresServeur->GetEmpreinteNumerique(), ML_ModeAdministratif,
      static_cast<TypeMethodeDeLogin>(parametresServeur->GetMethodeLogin()),
      TypeStatutConnexion::DemandeInvite, DJ_Non));
  FInformationsMachine->SetReconnexionAutomatique(parametresServeur->ParametresComplets());
  const IPtr<IMachineAEtatsVevezo> machine = ServiceEnregistre<IMachineAEtatsVevezo>();
  AjouterExtension(IGestionReponseLogin::IID,
                   CreerReference<IGestionReponseLogin, TGestionReponseLoginVevezo>(
                       ServiceEnregistre<IManagerGestionnairesLoginClient>(), FInformationsMachine,
                       ServiceEnregistre<IGestionMessagesEvenementsReseau>(), machine));
  administration->Demarrer(kDemarrerActiver | kDemarrerSignaler);
  Supports<IServiceVesk>(machine)->SetActif(true);
  // Peers may send these.
  EnregistrerExceptionDeconnexionClient();
  EnregistrerMetaInfoChiffreurAESSerialisable();
  // In service. A failure is journalled and kept as the last TCP error; a console may ask again.
  try {
    ServiceEnregistre<IAdminActivationCommunication>()->Activer(false);
  } catch (const std::exception&) {
  }
}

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
  if (activation->EstActif())
    activation->Desactiver(
        TypeContexteDepublication::Create(MDA_ArretFonctionServeur, false, false));
  ServiceEnregistre<IGestionAdministrationADistance>()->Finaliser();
  ServiceEnregistre<IClientSvcMaj>()->Arreter();
  const IPtr<IServiceVesk> machine =
      Supports<IServiceVesk>(ServiceEnregistre<IMachineAEtatsVevezo>());
  machine->SetActif(false);
  TServicesApplication::Enlever(machine.get());
  SupprimerExtension(IGestionReponseLogin::IID);
  FInformationsMachine->SetInfosLogin(nullptr);
  deconnexions->Finaliser();
  TSingletonServiceNTVesk::SetStatutArretEnCours(0);
  FAbonneurInterlocuteur->Detacher();
  FAbonneurInterlocuteur = nullptr;
  interlocuteurs->Vider();
  ServiceEnregistre<IGestionNetBaseUtilisateurs>()->LibererBase();
  sessions->Arreter();
  // The single-instance guard is given back.
  FGestionInstancesApplication = nullptr;
  journal->AjouterEvenement({String(kCategorieApplication)}, 0,
                            ChargerChaine(ApplicationVevezo_RS_Arret));
  traitementDiffere->Arreter();
  TApplicationCommuneVesk::Arreter();
}

void TApplicationVevezo::Finaliser() {
  IPtr<IGestionSessionsUtilisateurs> sessions =
      TSingletonDictionnaireExtensions::Get<IGestionSessionsUtilisateurs>(true);
  for (const auto& abonne : FAbonnesGestionCachesSessions) abonne->GererAbonnement(false);
  FAbonnesGestionCachesSessions.clear();
  FDiffuseurMajProgrammee = nullptr;
  FAbonnementsLogin = nullptr;
  if (sessions) {
    sessions->Vider();
    sessions = nullptr;
  }
  SupprimerExtension(IGestionSessionsUtilisateurs::IID);
  SupprimerExtension(IMachineAEtatsVevezo::IID);
  SupprimerExtension(ITraceurEvenementsTcp::IID);
  SupprimerExtension(IGestionAdministrationADistance::IID);
  SupprimerExtension(IBlackListageServeurTCP::IID);
  SupprimerExtension(IParametresConnexionServiceNTClient::IID);
  if (const auto manager =
          TSingletonDictionnaireExtensions::Get<IManagerGestionnairesLoginClient>(true))
    manager->Vider();
  SupprimerExtension(IManagerGestionnairesLoginClient::IID);
  SupprimerExtension(IAdminActivationCommunication::IID);
  FAdmissionPresence = nullptr;
  FBlackListage = nullptr;
  SupprimerExtension(IInfosPublicationEnCours::IID);
  FInformationsMachine = nullptr;
  SupprimerExtension(IGestionBaseUtilisateurs::IID);  // under both of its GUIDs
  SupprimerExtension(IGestionDeconnexions::IID);
  SupprimerExtension(IJournalGestionDeconnexions::IID);
  TSingletonServiceNTVesk::ResetParametresServiceNT();
  SupprimerExtension(IGestionRapportErreur::IID);
  SupprimerExtension(IGestionTraitementDiffere::IID);
  SupprimerExtension(IStockagePolitiqueRapportErreur::IID);
  SupprimerExtension(IGestionClient::IID);
  SupprimerExtension(IGestionMessagesEvenementsReseau::IID);
  SupprimerExtension(INotifieurMessagesServeur::IID);
  SupprimerExtension(IClientSvcMaj::IID);  // under both of its GUIDs
  SupprimerExtension(ISessionsClientsHttp::IID);
  SupprimerExtension(IJournalException::IID);
  SupprimerExtension(IPileGestionMessageSimple::IID);
  SupprimerExtension(IStockageConnexionServeurPourMaj::IID);
  SupprimerExtension(IStockageParametresConnexionServeur::IID);
  SupprimerExtension(IParametresServicesNT::IID);
  if (!TSingletonServiceNTVesk::EstLance()) InstallerReactionSignaux(nullptr);
  // A stop asked since the loop ended must not reach it once it is gone.
  AbandonnerAppelsThreadPrincipal();
  SupprimerExtension(IContexteExecution::IID);
  // After a failed start step Arreter has not run: the subscription goes here, and the
  // interlocutors with the manager that closes them.
  if (FAbonneurInterlocuteur) FAbonneurInterlocuteur->Detacher();
  FAbonneurInterlocuteur = nullptr;
  FInterlocuteurs = {};
  TApplicationCommuneVesk::Finaliser();
}

void TApplicationVevezo::InstallerReactionSignaux(const IPtr<IGestionArretApp>& AGestionArret) {
  auto* boucle = dynamic_cast<TBouclePrincipaleSources*>(GetBouclePrincipale());
  if (!boucle) return;
  if (AGestionArret && TSingletonServiceNTVesk::EstLance())
    boucle->SetSurSignal([](int ASignal) {
      TSingletonServiceNTVesk::TraiterControle(ControleServiceDepuisSignal(ASignal));
    });
  else
    InstallerGestionSignauxArret(*boucle, AGestionArret);
}

TApplicationVevezoQov::TApplicationVevezoQov(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IContexteExecution>& AContexteExecution)
    : TApplicationVevezo(AInformationApplication, AContexteExecution,
                         {.PortTcpServeur = 49500,
                          .PortUdpVevezo = 55300,
                          .PortTcpVevezo = 49600,
                          .ProduitsCompatibles = {},
                          .TypeClientServiceInvocable = 2}) {}

IPtr<IParametresServicesNT> TApplicationVevezoQov::CreerParametresServicesNT(
    IInformationApplication& AInformation, const IPtr<IGestionArretApp>& AGestionArret,
    IContexteExecution& AContexte) {
  return ParametresServiceVevezo(AInformation.GetVersionApplication(), AGestionArret,
                                 AContexte.GetNom(), CheminExecutable(), {}, {});
}
