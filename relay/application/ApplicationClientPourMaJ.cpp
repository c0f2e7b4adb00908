/*
 * Assembles and runs the update mode on top of the base application's life cycle. Initialiser
 * builds the collaborators and registers the shared ones as extensions; Demarrer fetches them back
 * by interface and chooses between contacting a stored main server and updating directly. Arreter
 * and Finaliser then stop and release them, in that order. The update client and the connection
 * store share one versioned settings file, and the state machine receives both along with the
 * network objects. The run ends when the main loop is terminated, by Demarrer itself or by the
 * closures given to the client and the machine.
 */
#include "relay/application/ApplicationClientPourMaJ.h"

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "relay/application/ClientSvcMajPourMaj.h"
#include "relay/application/MachineAEtatsClientPourMaj.h"
#include "relay/connexions/InterlocuteursVevezo.h"
#include "relay/lien/ClientBasNiveauSvcMajNonGraphiqueAvecBase.h"
#include "relay/service/StockageConnexionServeurPourMaj.h"

// The two %s take the application's name and its folder, in that order; a translated text has to
// keep it.
KZ_CHAINE_RESSOURCE(ApplicationClientPourMaJ, Lancement,
                    u"Lancement de la mise à jour de %s dans le contexte \"%s\"");
KZ_CHAINE_RESSOURCE(ApplicationClientPourMaJ, ServiceInjoignable,
                    u"Connexion impossible au service de mise à jour");

// The two compatibility lists are only stored here; Initialiser copies them into the state
// machine's collaborators.
TApplicationClientPourMaJ::TApplicationClientPourMaJ(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IContexteExecution>& AContexteExecution,
    const TypeProduitsMorvane& AProduitsCompatibles,
    const TypeGenresApplicationVesk& AApplicationsCompatibles)
    : TApplicationVeskVcl(AInformationApplication, AContexteExecution, false),
      FProduitsCompatibles(AProduitsCompatibles),
      FApplicationsCompatibles(AApplicationsCompatibles) {}

void TApplicationClientPourMaJ::Initialiser() {
  // The base comes first, as the services fetched just below have to be registered by then.
  TApplicationVeskVcl::Initialiser();
  const IPtr<IAttente> attente = ServiceEnregistre<IAttente>();
  const IPtr<IDossierSpecial> dossierSpecial = ServiceEnregistre<IDossierSpecial>();
  const IPtr<IInformationApplication> information = ServiceEnregistre<IInformationApplication>();
  const IPtr<IListePersistanceParametresApplicatif> fichiers =
      ServiceEnregistre<IListePersistanceParametresApplicatif>();

  const auto sessionsHttp = CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
      *information, *dossierSpecial, false);
  AjouterExtension(ISessionsClientsHttp::IID, sessionsHttp);
  const IPtr<IPersistanceParametresApplicatif> fichierVersionne =
      TPersistanceParametresApplicatif::Create(*information, *dossierSpecial,
                                               TypeNiveauDossierSpecial::NDS_AppliVersionnee, u"",
                                               nullptr);
  // Adds the file to the application's common list; the same object also goes to the update client
  // and to the connection store, so they work on one set of values.
  fichiers->AjouterPersistance(fichierVersionne);

  // The update client, with the update mode's own defaults.
  TypeCreationClientSvcMaj creation;
  creation.InformationApplication = information;
  creation.Attente = attente;
  creation.Persistance = Supports<IPersistanceParametresApplicatifPartages>(fichierVersionne);
  creation.ConfigClientsHttp = sessionsHttp;
  creation.Parametres = TypeParamClientSvcMaj{{osmMajAutomatique}, 0, true};
  // The closure captures the loop and not this object, so it does not depend on the application
  // object's members when it is called.
  creation.TerminerApplication = [boucle = GetBouclePrincipale()] { boucle->Terminer(); };
  // Two layers: the low-level client takes over the creation parameters, and TClientSvcMajPourMaj
  // wraps it. creation has been moved from after this and must not be used again.
  const auto client = CreerReference<IClientSvcMajSecondaire, TClientSvcMajPourMaj>(
      CreerReference<IClientBasNiveauSvcMaj, TClientBasNiveauSvcMajNonGraphiqueAvecBase>(
          std::move(creation)));
  // One object answers under both identifiers, so Demarrer can look it up as IClientSvcMaj and
  // reach the same client.
  const TGUID guidsClientSvcMaj[] = {IClientSvcMaj::IID, IClientSvcMajSecondaire::IID};
  AjouterExtensions(guidsClientSvcMaj, client);

  // The path is a plain concatenation, so the folder has to end with a separator: "/opt/app/"
  // gives "/opt/app/Journaux/TracesMaj/MisesAJour.traces".
  FTrace = TTraceSimple::Creer(
      kTraceMaj, dossierSpecial->GetDossierApplication() + u"Journaux/TracesMaj/MisesAJour.traces",
      true, 1, true);
  // The switch is read before the first trace, so that the launch line just below, also at level
  // 1, can be recorded.
  if (TLigneDeCommande::ParametrePresent(u"traces")) FTrace->Activer(1);
  FTrace->Tracer(
      Format(ChargerChaine(ApplicationClientPourMaJ_RS_Lancement),
             {information->GetNomApplication(), dossierSpecial->GetDossierApplication()}),
      1);

  const auto stockage =
      CreerReference<IStockageConnexionServeurPourMaj, TStockageConnexionServeurPourMaj>(
          fichierVersionne, CheminExecutable());
  AjouterExtension(IStockageConnexionServeurPourMaj::IID, stockage);

  // The main server's side alone: nothing listens here.
  const auto connecteur = CreerReference<TConnecteurClientSocket>(attente, TAdresseSocket{},
                                                                  nullptr, kVersionProtocoleVevezo);
  // The raw pointer serves to convert to the interface type. The new IPtr takes its own reference
  // before the temporary from CreerReference releases its one at the end of the statement, so the
  // object survives.
  FInterlocuteurApp = IPtr<IInterlocuteur>(
      CreerReference<TInterlocuteurServiceCommunication>(
          0, connecteur, TUtilitaireInfoProtection::ConstruireInfoStd(*information), false, nullptr,
          nullptr)
          .get());
  // Built on the same connector as FInterlocuteurApp: both work over the one connection to the
  // main server.
  FModuleClientDonnees = CreerReference<IGestionClient, TModuleClientVclComm>(
      IPtr<IConnecteurSockets>(connecteur.get()), attente);

  TypeCollaborateursMachineClientPourMaj machine;
  machine.Machine.InformationApplication = information;
  machine.Machine.ModuleClient = FModuleClientDonnees;
  machine.Machine.Informations =
      CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false);
  machine.Machine.Attente = attente;
  machine.Machine.InterlocuteurApp = FInterlocuteurApp;
  machine.ProduitsAutorises = FProduitsCompatibles;
  machine.GenresAutorises = FApplicationsCompatibles;
  // The same store that Demarrer reads the server address from.
  machine.Stockage = stockage;
  machine.ClientMaj = client;
  machine.TerminerApplication = [boucle = GetBouclePrincipale()] { boucle->Terminer(); };
  // Created last, because the machine is handed collaborators that must all exist by now.
  AjouterExtension(IMachineAEtatsClientVesk::IID,
                   CreerReference<IMachineAEtatsClientVesk, TMachineAEtatsClientPourMaj>(machine));
}

void TApplicationClientPourMaJ::Demarrer() {
  TApplicationVeskVcl::Demarrer();
  const IPtr<IClientSvcMaj> client = ServiceEnregistre<IClientSvcMaj>();
  const IPtr<IMachineAEtatsClientVesk> machine = ServiceEnregistre<IMachineAEtatsClientVesk>();
  const IPtr<IStockageConnexionServeurPourMaj> stockage =
      ServiceEnregistre<IStockageConnexionServeurPourMaj>();
  // Demarrer returns no result that is tested, so the connection is checked separately. Without
  // the update service neither path below could do anything, hence the exception.
  client->Demarrer();
  if (!client->EstConnecte())
    throw Exception(ChargerChaine(ApplicationClientPourMaJ_RS_ServiceInjoignable));
  // An empty address means that no main server was stored. Otherwise address and port must be set
  // before the machine starts, since it takes them from its informations. The early return leaves
  // the loop running until a closure ends it.
  if (!stockage->GetAdresseServeur().empty()) {
    const IPtr<IInformationsMachineAEtats> informations = machine->GetInformations();
    informations->SetAdresseServeur(stockage->GetAdresseServeur());
    informations->SetPortServeur(stockage->GetPortTCPServeur());
    machine->Demarrer();
    return;
  }
  // No server to compare with: the service is asked directly for the version it offers, and as no
  // machine was started to end the loop later, it is ended here.
  Supports<IClientSvcMajPourMaj>(client)->MettreAJourVersionProposee(false);
  GetBouclePrincipale()->Terminer();
}

// Needs the extensions and FModuleClientDonnees, so it has to run before Finaliser. The client and
// the machine are stopped before the connection is cut, so the machine is no longer running when
// the link goes down.
void TApplicationClientPourMaJ::Arreter() {
  ServiceEnregistre<IClientSvcMaj>()->Arreter();
  ServiceEnregistre<IMachineAEtatsClientVesk>()->Arreter();
  FModuleClientDonnees->Deconnecter();
  TApplicationVeskVcl::Arreter();
}

void TApplicationClientPourMaJ::Finaliser() {
  // The lookup may give null here, as the test below shows. This reference lasts until the method
  // returns, so the machine is still there for LibererEtats and outlives the removal of its
  // extension.
  const IPtr<IMachineAEtatsClientVesk> machine = ServiceEnregistre<IMachineAEtatsClientVesk>(true);
  // Closed before the reference is dropped, because the machine holds one too and dropping this
  // one alone would not end the exchange.
  if (FInterlocuteurApp) FInterlocuteurApp->Fermer();
  FInterlocuteurApp = nullptr;
  if (machine) machine->LibererEtats();
  SupprimerExtension(IMachineAEtatsClientVesk::IID);
  FModuleClientDonnees = nullptr;
  SupprimerExtension(IStockageConnexionServeurPourMaj::IID);
  SupprimerExtension(IClientSvcMaj::IID);  // under both of its GUIDs
  SupprimerExtension(ISessionsClientsHttp::IID);
  // The trace goes after the extensions, and the pointer is cleared at once so that it does not
  // dangle.
  TTraceSimple::Detruire(FTrace);
  FTrace = nullptr;
  // The base goes last, mirroring Initialiser, as the extension calls above still rely on it.
  TApplicationVeskVcl::Finaliser();
}
