/*
 * Opens one link per administered server, gathers one version report from each link that starts,
 * and asks the update client to install the highest one if it beats the running version. A
 * connection object turns a peer announcement, a link error or a 30-second silence into a report,
 * which it queues instead of handling on the spot. The queued step then runs on the main loop,
 * destroys the connection and updates the best version. The shared state is the list of pending
 * connections: when it becomes empty, the decision is taken. Initialiser has to register the
 * services before Demarrer looks them up, and Finaliser clears the connections before removing
 * those services.
 */
#include "console/application/ApplicationAdminServeurPourMaJ.h"

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "console/application/FabriqueConnecteursServicesCommunication.h"
#include "console/application/GestionServeurAdministreSignale.h"

KZ_CHAINE_RESSOURCE(ApplicationAdminServeurPourMaJ, Lancement,
                    u"Lancement de la mise à jour de %s dans le contexte \"%s\"");
KZ_CHAINE_RESSOURCE(ApplicationAdminServeurPourMaJ, DemarrageConnexion,
                    u"Demarrage connexion sur %s (port %s)");
KZ_CHAINE_RESSOURCE(ApplicationAdminServeurPourMaJ, LancementMaj, u"Lancement de la mise à jour.");
KZ_CHAINE_RESSOURCE(ApplicationAdminServeurPourMaJ, ReceptionVersion, u"Réception version %s");
KZ_CHAINE_RESSOURCE(ApplicationAdminServeurPourMaJ, MeilleureVersion, u"Meilleure version %s");
KZ_CHAINE_RESSOURCE(ApplicationAdminServeurPourMaJ, Exception, u"Exception %s");

namespace {

constexpr char16_t kTraceMisesAJourConsole[] = u"TracesMaJ";
// The invokers' client kind and their longest wait on these links.
constexpr uint32_t kTypeClientConsoleMaj = 128;
constexpr int32_t kAttenteMaxConnexionMaj = 5000;
constexpr int32_t kTypeSocketFlux = 1;  // SOCK_STREAM
constexpr int32_t kProtocoleTcp = 6;

// Hands one report to the application on its main loop.
class TTraitementDiffereSignalementVersion final : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereSignalementVersion, TTraitementDiffere)
  TTraitementDiffereSignalementVersion(TApplicationAdminServeurPourMaJ& AApplication,
                                       const TypeVersion& AVersion,
                                       IPtr<IClientSvcMajSecondaire> AClientSvcMajSecondaire,
                                       TGestionConnexionServeurAdministre& AConnexion)
      : FApplication(AApplication),
        FVersion(AVersion),
        FClientSvcMajSecondaire(std::move(AClientSvcMajSecondaire)),
        FConnexion(AConnexion) {}

  // This call destroys the object behind FConnexion, because the application erases the connection
  // from its list. Nothing placed after it may use that reference.
  void Executer() override {
    FApplication.TraiterSignalementVersion(FConnexion, FVersion, FClientSvcMajSecondaire);
  }

 private:
  TApplicationAdminServeurPourMaJ& FApplication;
  // Held by value: SignalerVersion is often given a temporary empty version, which is gone by the
  // time the queue runs this step.
  const TypeVersion FVersion;
  const IPtr<IClientSvcMajSecondaire> FClientSvcMajSecondaire;
  // A plain reference, not ownership. It is valid as long as the connection stays in the
  // application's list, which is why the report must be handled before the connection is erased.
  TGestionConnexionServeurAdministre& FConnexion;
};

}  // namespace

// Turns the interlocutor's "connected" and "error" events into the connection's report.
class TGestionConnexionServeurAdministre::TAbonneInterlocuteurClient final
    : public TAbonneInterlocuteurMuet {
 public:
  KZ_CLASSE(TAbonneInterlocuteurClient, TAbonneInterlocuteurMuet)
  explicit TAbonneInterlocuteurClient(TGestionConnexionServeurAdministre& AConnexion)
      : FConnexion(AConnexion) {}

  // A peer without the relay administration role is ignored here and sends no report of its own.
  // Its connection stays pending until an error or the report delay produces an empty version.
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    if ((AInterlocuteur->GetRoles() & kRoleAdministrationDistanceRelais) == 0) return;
    uint8_t options = 0;
    FConnexion.NotifierConnexion(
        *TUtilitaireInfoProtection::LireInfoApp(AInterlocuteur->GetInfoProtection(), options));
  }
  // The text and the kind of the error are not used: whatever the failure, the server counts as
  // having answered with an empty version.
  void SurErreur(const IPtr<IInterlocuteur>&, const String&,
                 TypeGenresErreurInterlocuteur) override {
    FConnexion.NotifierErreur();
  }

 private:
  TGestionConnexionServeurAdministre& FConnexion;
};

// Only stores its collaborators and prepares the comparison identity; no network work happens
// before Demarrer. The delay timer already has its callback but stays unarmed until the link has
// been started.
TGestionConnexionServeurAdministre::TGestionConnexionServeurAdministre(
    const TypeServeurAdministreADistance& AServeurAdministreADistance,
    TypeGenreApplicationVesk AGenreServeurCompatible,
    TApplicationAdminServeurPourMaJ& AApplicationAdminServeurPourMaJ,
    IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
    IPtr<IInformationApplication> AInformationApplication, IPtr<IAttente> AAttente,
    IPtr<IRefJsonObject> AInfoProtection, IPtr<IClientSvcMajSecondaire> AClientSvcMajSecondaire)
    : FServeurAdministreADistance(AServeurAdministreADistance),
      FApplicationAdminServeurPourMaJ(AApplicationAdminServeurPourMaJ),
      FGestionTraitementDiffere(std::move(AGestionTraitementDiffere)),
      FInformationApplication(std::move(AInformationApplication)),
      FAttente(std::move(AAttente)),
      FInfoProtection(std::move(AInfoProtection)),
      FClientSvcMajSecondaire(std::move(AClientSvcMajSecondaire)),
      FDelaiSignalement([this] { SignalerVersion({}); }) {
  IInformationApplication& information = *FInformationApplication;
  // The identity a peer is compared with: the console's own name, product, version, platform and
  // country, but with the kind of the expected server in place of the console's kind.
  FInfoAppServeurCompatible = CreerReference<IInformationApplication, TInformationApplication>(
      information.GetNomApplication(), information.GetProduit(), AGenreServeurCompatible,
      information.GetVersionApplication(), information.GetPlateforme(),
      information.GetPaysDistribution(), uint8_t{0});
}

// Erasing a connection from the application's list is therefore enough to close its link.
TGestionConnexionServeurAdministre::~TGestionConnexionServeurAdministre() { Deconnecter(); }

// Builds the link from the bottom up: address, wait limit, invoker factory, connector, then
// interlocutor. On false the caller discards the object, so a server that could not be started is
// not waited for.
bool TGestionConnexionServeurAdministre::Demarrer() {
  try {
    // The port is passed as text because the resolver takes a service string. Among the results
    // the first IPv4 address is used.
    const TAdresseSocket adresse = PremiereAdresseIPv4(ResoudreNom(
        FServeurAdministreADistance.AdresseServeur,
        DepuisUtf8(std::to_string(FServeurAdministreADistance.PortServeur)), 0, 0, kTypeSocketFlux,
        kProtocoleTcp));
    const auto attenteMax =
        CreerReference<IGestionAttenteMaxInterlocuteur, TTimeoutInterlocuteur>(
            kAttenteMaxConnexionMaj);
    const auto fabrique =
        CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
            kTypeClientConsoleMaj, FAttente, attenteMax);
    FConnecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
        FAttente, adresse, fabrique, kOptionsConnecteurClient);
    FInterlocuteurLocal = CreerReference<IInterlocuteur, TInterlocuteurServiceCommunication>(
        kRoleConsoleAdministration, FConnecteur, FInfoProtection, false, nullptr, nullptr);
    FAbonneInterlocuteur = CreerReference<IAbonneInterlocuteur, TAbonneInterlocuteurClient>(*this);
    // Subscribing comes before activation and before the connector starts. In the other order an
    // early connection or error event could be missed, and the server would only be settled by the
    // delay.
    FInterlocuteurLocal->GetAbonnes()->Ajouter(FAbonneInterlocuteur);
    FInterlocuteurLocal->SetActif(true);
    FConnecteur->Demarrer();
  } catch (const std::exception&) {
    return false;
  }
  // Armed only once every step has succeeded. From here a silent server still yields a report
  // after 30000 ms, so the list of pending connections can empty.
  FDelaiSignalement.SetIntervalle(kDelaiSignalementVersionMs);
  FDelaiSignalement.SetActif(true);
  return true;
}

// An incompatible peer still has to report, otherwise its connection would hold up the decision.
// With a console at 4.1.2, a relay at 4.1.5 reports 4.1.5, while one at 4.2.0 reports an empty
// version.
void TGestionConnexionServeurAdministre::NotifierConnexion(IInformationApplication& AInformationPair) {
  SignalerVersion(EstMemeApplication(AInformationPair, *FInfoAppServeurCompatible, 2)
                      ? AInformationPair.GetVersionApplication()
                      : TypeVersion{});
}

void TGestionConnexionServeurAdministre::NotifierErreur() { SignalerVersion({}); }

// Connection, error and delay all end here, and the first one wins. FSignale is set before
// anything else so that one server cannot be counted twice.
void TGestionConnexionServeurAdministre::SignalerVersion(const TypeVersion& AVersion) {
  if (FSignale) return;
  FSignale = true;
  FDelaiSignalement.SetActif(false);
  // Queued rather than called directly, because handling the report deletes this object, and this
  // method may be running inside its own timer or subscriber callback.
  FGestionTraitementDiffere->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereSignalementVersion>(
          FApplicationAdminServeurPourMaJ, AVersion, FClientSvcMajSecondaire, *this),
      true);
  // The subscriber holds a reference to this object, so it is detached as soon as its work is
  // done. FAbonneInterlocuteur keeps it alive, since this may be running from one of its own
  // methods.
  if (FInterlocuteurLocal && FAbonneInterlocuteur)
    FInterlocuteurLocal->GetAbonnes()->Retirer(FAbonneInterlocuteur);
}

// Does nothing when no interlocutor exists, and clears the pointer at the end so that a second
// call is harmless. The order is fixed: subscriber off, connector stopped, interlocutor closed and
// released, connector detached.
void TGestionConnexionServeurAdministre::Deconnecter() {
  if (!FInterlocuteurLocal) return;
  // Without this, stopping the link could send an error event to a connection that is being
  // destroyed. After a report the subscriber has already been removed once by SignalerVersion.
  if (FAbonneInterlocuteur) FInterlocuteurLocal->GetAbonnes()->Retirer(FAbonneInterlocuteur);
  // The socket goes with its connector: a server that never answered keeps it open otherwise,
  // and the program's end would wait for it.
  try {
    FInterlocuteurLocal->ActiverConnecteur(false);
  } catch (const std::exception&) {
    // A link that cannot stop cleanly is closed all the same.
  }
  FInterlocuteurLocal->Fermer();
  FInterlocuteurLocal = nullptr;
  FConnecteur->Detacher();
}

// The console's own version is copied at construction and serves later as the threshold a reported
// version must exceed.
TApplicationAdminServeurPourMaJ::TApplicationAdminServeurPourMaJ(
    const IPtr<IInformationApplication>& AInformationApplication,
    TypeGenreApplicationVesk AApplicationCompatible)
    : TApplicationVeskVcl(AInformationApplication, nullptr, false),
      FApplicationCompatible(AApplicationCompatible),
      FVersionActuelle(AInformationApplication->GetVersionApplication()) {}

// The connections refer back to this object, so they go first, while its other members still
// exist. After a normal Finaliser the list is already empty.
TApplicationAdminServeurPourMaJ::~TApplicationAdminServeurPourMaJ() {
  FListeConnexionServeurAdministre.clear();
}

// A derived class may supply another client, but the object must also implement
// IClientSvcMajSecondaire, because Initialiser registers it under both interfaces.
IPtr<IClientSvcMaj> TApplicationAdminServeurPourMaJ::CreerClientSvcMaj(
    TypeCreationClientSvcMaj ACreation) {
  return CreerReference<IClientSvcMaj, TClientSvcMajNonGraphiqueSecondaire>(
      CreerReference<IClientBasNiveauSvcMaj, TClientBasNiveauSvcMajNonGraphique>(
          std::move(ACreation)));
}

// The base runs first, then the common services are looked up, and what Demarrer needs is
// registered: HTTP sessions, update client, deferred queue and server list.
void TApplicationAdminServeurPourMaJ::Initialiser() {
  TApplicationVeskVcl::Initialiser();
  const IPtr<IAttente> attente = ServiceEnregistre<IAttente>();
  const IPtr<IDossierSpecial> dossierSpecial = ServiceEnregistre<IDossierSpecial>();
  const IPtr<IInformationApplication> information = ServiceEnregistre<IInformationApplication>();
  const IPtr<IListePersistanceParametresApplicatif> fichiers =
      ServiceEnregistre<IListePersistanceParametresApplicatif>();

  const IPtr<IPersistanceParametresApplicatif> fichierVersionne(
      TPersistanceParametresApplicatif::Create(*information, *dossierSpecial,
                                               TypeNiveauDossierSpecial::NDS_AppliVersionnee, u"",
                                               nullptr));
  fichiers->AjouterPersistance(fichierVersionne);
  const IPtr<IPersistanceParametresApplicatif> fichierApplication(
      TPersistanceParametresApplicatif::CreateDansDossierApplication(*information, *dossierSpecial,
                                                                     nullptr));
  fichiers->AjouterPersistance(fichierApplication);

  FTrace = TTraceSimple::Creer(
      kTraceMisesAJourConsole,
      dossierSpecial->GetDossierApplication() + u"Journaux/TracesMaj/MisesAJour.traces", true, 1,
      true);
  // The trace object exists in every run, but it is activated here only when the command line
  // carries the "traces" parameter.
  if (TLigneDeCommande::ParametrePresent(u"traces")) FTrace->Activer(1);
  Tracer(Format(ChargerChaine(ApplicationAdminServeurPourMaJ_RS_Lancement),
                {information->NomEtVersion(4, 0), dossierSpecial->GetDossierApplication()}));

  const auto sessionsHttp = CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
      *information, *dossierSpecial, false);
  AjouterExtension(ISessionsClientsHttp::IID, sessionsHttp);

  TypeCreationClientSvcMaj creation;
  creation.InformationApplication = information;
  creation.Attente = attente;
  creation.Persistance = Supports<IPersistanceParametresApplicatifPartages>(fichierVersionne);
  creation.ConfigClientsHttp = sessionsHttp;
  creation.Parametres = TypeParamClientSvcMaj{{osmMajAutomatique}, 0, true};
  // Lets the update client end the main loop when it needs the program to stop. The lambda
  // captures this object, so the client must not call it after the application is gone.
  creation.TerminerApplication = [this] { TerminerBoucle(); };
  // One object under two keys: Demarrer fetches it as IClientSvcMaj to start it, then as
  // IClientSvcMajSecondaire to hand it to the connections.
  const TGUID guidsClientSvcMaj[] = {IClientSvcMaj::IID, IClientSvcMajSecondaire::IID};
  AjouterExtensions(guidsClientSvcMaj, CreerClientSvcMaj(std::move(creation)));

  const auto traitementDiffere =
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>(
          [this] { return GetBouclePrincipale()->GetTerminaisonEnCours(); });
  AjouterExtension(IGestionTraitementDiffere::IID, traitementDiffere);
  AjouterExtension(IListeServeursAdministresADistance::IID,
                   CreerReference<IListeServeursAdministresADistance,
                                  TListeServeursAdministresADistance>(
                       fichierApplication, nullptr, std::vector<uint16_t>{}));
}

// The update client is started before any link, since the last report will call it. The
// identification document is built once and shared by all the connections.
void TApplicationAdminServeurPourMaJ::Demarrer() {
  TApplicationVeskVcl::Demarrer();
  ServiceEnregistre<IClientSvcMaj>()->Demarrer();
  const IPtr<IInformationApplication> information = ServiceEnregistre<IInformationApplication>();
  const IPtr<IRefJsonObject> infoProtection =
      TUtilitaireInfoProtection::ConstruireInfoStd(*information);
  const IPtr<IClientSvcMajSecondaire> client = ServiceEnregistre<IClientSvcMajSecondaire>();
  const IPtr<IGestionTraitementDiffere> traitementDiffere =
      ServiceEnregistre<IGestionTraitementDiffere>();
  const IPtr<IAttente> attente = ServiceEnregistre<IAttente>();
  // Reports are queued for the main loop, not handled during this loop. If they were, a fast first
  // server could empty the list and trigger the decision before the second one had been added.
  for (const TypeServeurAdministreADistance& serveur :
       ServiceEnregistre<IListeServeursAdministresADistance>()->GetServeurs()) {
    Tracer(Format(ChargerChaine(ApplicationAdminServeurPourMaJ_RS_DemarrageConnexion),
                  {serveur.AdresseServeur, DepuisUtf8(std::to_string(serveur.PortServeur))}));
    Tracer(ChargerChaine(ApplicationAdminServeurPourMaJ_RS_LancementMaj));
    auto connexion = std::make_unique<TGestionConnexionServeurAdministre>(
        serveur, FApplicationCompatible, *this, traitementDiffere, information, attente,
        infoProtection, client);
    // A connection that fails to start is destroyed at the end of the iteration. With three
    // servers of which one cannot be resolved, the list holds two and the second report decides.
    if (connexion->Demarrer()) FListeConnexionServeurAdministre.push_back(std::move(connexion));
  }
  // With an empty server list, or when no link could be started, no report will ever come to end
  // the mode, so it ends here.
  if (FListeConnexionServeurAdministre.empty()) TerminerBoucle();
}

void TApplicationAdminServeurPourMaJ::TraiterSignalementVersion(
    TGestionConnexionServeurAdministre& AConnexion, const TypeVersion& AVersion,
    const IPtr<IClientSvcMajSecondaire>& AClientSvcMajSecondaire) {
  Tracer(Format(ChargerChaine(ApplicationAdminServeurPourMaJ_RS_ReceptionVersion),
                {AVersion.EnChaine(u".")}));
  // Destroys the connection and closes its link, so AConnexion must not be used below. AVersion
  // and the client remain valid because they belong to the queued step, not to the connection.
  std::erase_if(FListeConnexionServeurAdministre,
                [&AConnexion](const auto& AEntree) { return AEntree.get() == &AConnexion; });
  // A preliminary server version only for a console that runs one itself.
  if (FMeilleureVersion < AVersion &&
      (FVersionActuelle.EstVersionPreliminaire() || !AVersion.EstVersionPreliminaire()))
    FMeilleureVersion = AVersion;
  // Earlier reports only update the best version. Take a console at 4.1.2 and reports 4.1.5,
  // empty, 4.1.3: the best becomes 4.1.5 and stays there, and after the third report 4.1.5 is
  // compared with 4.1.2 and requested.
  if (!FListeConnexionServeurAdministre.empty()) return;
  if (!(FMeilleureVersion > FVersionActuelle)) {
    TerminerBoucle();
    return;
  }
  Tracer(Format(ChargerChaine(ApplicationAdminServeurPourMaJ_RS_MeilleureVersion),
                {FMeilleureVersion.EnChaine(u".")}));
  // When the request is accepted the loop is left running, and the TerminerApplication callback
  // set in Initialiser ends it later. A refusal or an exception leaves nobody to do that, so both
  // end it here.
  try {
    // True: the update service will ask the program to stop for the installation.
    if (!AClientSvcMajSecondaire->MettreAJourVersVersion(FMeilleureVersion, true, true))
      TerminerBoucle();
  } catch (const std::exception& e) {
    // The loop is ended before the trace is written, so a failure while formatting the message
    // cannot leave the program running.
    TerminerBoucle();
    Tracer(Format(ChargerChaine(ApplicationAdminServeurPourMaJ_RS_Exception),
                  {MessageException(e)}));
  }
}

void TApplicationAdminServeurPourMaJ::Arreter() {
  ServiceEnregistre<IClientSvcMaj>()->Arreter();
  ServiceEnregistre<IGestionTraitementDiffere>()->Arreter();
  TApplicationVeskVcl::Arreter();
}

// The connections hold pointers to the update client and the queue, so they are released before
// those services are unregistered.
void TApplicationAdminServeurPourMaJ::Finaliser() {
  FListeConnexionServeurAdministre.clear();
  SupprimerExtension(IClientSvcMaj::IID);  // under both of its GUIDs
  SupprimerExtension(ISessionsClientsHttp::IID);
  SupprimerExtension(IListeServeursAdministresADistance::IID);
  SupprimerExtension(IGestionTraitementDiffere::IID);
  TTraceSimple::Detruire(FTrace);
  // Tracer tests this pointer, so a call made after this point writes nothing instead of using a
  // destroyed trace.
  FTrace = nullptr;
  TApplicationVeskVcl::Finaliser();
}

void TApplicationAdminServeurPourMaJ::Tracer(StringView ATexte) {
  if (FTrace) FTrace->Tracer(ATexte, 1);
}

// The loop may be absent, in which case there is nothing to end.
void TApplicationAdminServeurPourMaJ::TerminerBoucle() {
  if (IBouclePrincipale* boucle = GetBouclePrincipale()) boucle->Terminer();
}
