/*
 * Holds the endpoints through which administration consoles reach the relay: a pipe endpoint that
 * lasts as long as the manager, and a TCP endpoint built and torn down as the settings ask. The
 * constructor subscribes to the other components, builds the pipe endpoint, loads the stored
 * settings and declares the services, but opens no listener; Demarrer does that, and a main-loop
 * service then keeps the pipe armed. Services are declared on the pipe endpoint alone, and the TCP
 * endpoint is connected to it. FInfos is the shared copy of the settings, written back to the file
 * by the methods that change it. Finaliser undoes everything, and nothing may be started or
 * suspended after it.
 */
#include "relay/administration/GestionAdministrationADistance.h"

#include <limits>

#include "CommunProduits/Application/PersistanceInfosServeursAdministres.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurSockets.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurNotificationInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Transports/AssocAdresseIpTickcount.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "relay/administration/InterfacesAdministration.h"
#include "relay/administration/JournalCommunicationAdmin.h"
#include "relay/administration/NotifieursConsoles.h"
#include "relay/administration/ServiceASAdministrationDistance.h"
#include "relay/administration/ServicesAdministration.h"
#include "relay/administration/SignalementConsole.h"
#include "relay/administration/SystemeFichiersService.h"
#include "relay/authentification/AppelantAdministration.h"
#include "relay/authentification/ServiceASAuthentification.h"
#include "relay/connexions/InterlocuteurPublicVevezo.h"
#include "relay/securite/ServiceSecuriteServeurTCP.h"
#include "relay/service/DiffuseurMajProgrammee.h"
#include "relay/utilisateurs/DonneesAnnexesNetBase.h"
#include "relay/utilisateurs/ServiceASGestionUtilisateurs.h"

KZ_CHAINE_RESSOURCE(GestionAdministrationADistance, EchecLancement,
                    u"Echec lancement administration à distance");
// The %s receives the text kept in FDerniereErreurTcp.
KZ_CHAINE_RESSOURCE(GestionAdministrationADistance, ErreurActivationTcp,
                    u"Erreur lors de l'activation de l'administration à distance : %s");

namespace {

constexpr uint32_t kTypeClient = 2048;
// Given to the pipe connector and the TCP connector alike, so a change applies to both ways in.
constexpr int32_t kVersionProtocole = 17;
// Duplex, first instance, overlapped: a name another listener holds is refused.
constexpr uint32_t kModeOuvertureTube = 0x40080003;
// Used twice, and the two must agree: to find the interlocutor the pipe endpoint is connected to,
// and to build the provider given to the authentication service.
constexpr int32_t kRoleRelais = 4;
// The largest tick count, paired with each refused address block so that the refusal has no
// reachable end.
constexpr int64_t kRefuseToujours = std::numeric_limits<int64_t>::max();

}  // namespace

// Relays the update client's notices to the consoles.
class TGestionAdministrationADistanceVevezo::TAbonneClientSvcMaj final
    : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
 public:
  // The subscriber keeps a plain reference to the manager, which is why Finaliser has to
  // unsubscribe it before the manager goes.
  explicit TAbonneClientSvcMaj(TGestionAdministrationADistanceVevezo& AGestion)
      : TImplemente(true), FGestion(AGestion) {}

  // Tells the consoles of the pipe endpoint first, then calls the creator's callback if one was
  // given. Unlike the two notices below, it does not go through Consoles().
  void SurArretPourMaj() override {
    if (const auto tube =
            FGestion.Multidiffusion<IAbonneClientSvcMaj>(FGestion.FInterlocuteurTube.get()))
      tube->SurArretPourMaj();
    if (FGestion.FCreation.SignalerArretPourMaj) FGestion.FCreation.SignalerArretPourMaj();
  }
  void SurMajProgrammee(TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenreApp,
                        const TypeVersion& AVersion, int32_t ANbSecondesAvantMaj,
                        TypeNatureDelaiAvantMaj ANatureDelai) override {
    for (const auto& consoles : Consoles())
      consoles->SurMajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
  }
  void SurMajAnnulee() override {
    for (const auto& consoles : Consoles()) consoles->SurMajAnnulee();
  }

 private:
  // The consoles of the socket, and of TCP while it is on.
  std::vector<IPtr<IAbonneClientSvcMaj>> Consoles() {
    // Built afresh for each notice, because ActiverTCP and ArreterTCP replace or remove the TCP
    // endpoint. A null endpoint, or one without an invoker for this interface, is skipped, so the
    // result holds zero to two entries.
    std::vector<IPtr<IAbonneClientSvcMaj>> consoles;
    for (IInterlocuteur* interlocuteur :
         {static_cast<IInterlocuteur*>(FGestion.FInterlocuteurTube.get()),
          static_cast<IInterlocuteur*>(FGestion.FInterlocuteurTcp.get())})
      if (auto multidiffusion = FGestion.Multidiffusion<IAbonneClientSvcMaj>(interlocuteur))
        consoles.push_back(std::move(multidiffusion));
    return consoles;
  }

  TGestionAdministrationADistanceVevezo& FGestion;
};

// A new client listening address moves the TCP listener to it.
class TGestionAdministrationADistanceVevezo::TAbonneActivation final
    : public TImplemente<TObjetInterfacable, IAbonneGestionActivationCommunication> {
 public:
  explicit TAbonneActivation(TGestionAdministrationADistanceVevezo& AGestion)
      : TImplemente(true), FGestion(AGestion) {}

  void SurChangementActivation(bool) override {}
  // The address received is not used: RedemarrerTCP leads to ActiverTCP, which reads the current
  // one from Activation.
  void SurChangementAdresseEcoute(const TBytes&) override { FGestion.RedemarrerTCP(); }

 private:
  TGestionAdministrationADistanceVevezo& FGestion;
};

// Passes the server's messages on to the consoles of the pipe endpoint; a message is dropped when
// that endpoint has no invoker for them.
class TGestionAdministrationADistanceVevezo::TAbonneMessagesServeur final
    : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
 public:
  explicit TAbonneMessagesServeur(TGestionAdministrationADistanceVevezo& AGestion)
      : TImplemente(true), FGestion(AGestion) {}

  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override {
    if (const auto consoles = FGestion.GetNotifieurMessagesServeur())
      consoles->SurAjoutMessage(AMessage, ATitre, AFormatHTML);
  }

 private:
  TGestionAdministrationADistanceVevezo& FGestion;
};

// Re-arms the administration socket every 4000 ms from the main loop.
class TGestionAdministrationADistanceVevezo::TServiceSurveillance final
    : public TServiceVeskNonReentrant {
 public:
  // The first pass falls due one full interval after construction: built at tick 10000, it waits
  // for 14000.
  explicit TServiceSurveillance(TGestionAdministrationADistanceVevezo& AGestion)
      : TServiceVeskNonReentrant(true),
        FGestion(AGestion),
        FProchain(MaintenantTick() + kIntervalleSurveillanceMs) {}

  // The main loop may call this far more often than the interval; calls before FProchain return at
  // once. Both paths return true.
  bool Executer() override {
    const int64_t maintenant = MaintenantTick();
    if (maintenant < FProchain) return true;
    // Counted from the present tick, not from the missed one, so a late loop does not cause a
    // burst: due at 14000 but run at 21000, the next pass is at 25000. It is set before
    // Surveiller, so an exception there does not bring an immediate retry.
    FProchain = maintenant + kIntervalleSurveillanceMs;
    FGestion.Surveiller();
    return true;
  }

 private:
  TGestionAdministrationADistanceVevezo& FGestion;
  int64_t FProchain;
};

// The order matters: the factory and the identifier come before the endpoints that take them, the
// settings before the TCP endpoint that reads its port from them, and the blacklist before the
// services that receive it.
TGestionAdministrationADistanceVevezo::TGestionAdministrationADistanceVevezo(
    TypeCreationAdministrationADistance ACreation)
    : TImplemente(true),
      FCreation(std::move(ACreation)),
      FFiltre(CreerReference<TFiltreSocketsParAdresseIp>()) {
  EnregistrerInterfacesAdministration();
  IInformationApplication& information = *FCreation.Information;
  // The update client, the activation manager and the message notifier are optional. Each
  // subscriber is kept in a member because Finaliser needs the same object to unsubscribe it.
  if (FCreation.ClientSvcMaj) {
    FAbonneClientSvcMaj = CreerReference<IAbonneClientSvcMaj, TAbonneClientSvcMaj>(*this);
    FCreation.ClientSvcMaj->AjouterAbonne(FAbonneClientSvcMaj);
  }
  if (FCreation.Activation) {
    FAbonneActivation =
        CreerReference<IAbonneGestionActivationCommunication, TAbonneActivation>(*this);
    FCreation.Activation->GetAbonnes()->Ajouter(IPtr<IInterface>(FAbonneActivation.get()));
  }
  if (FCreation.NotifieurMessages) {
    FAbonneMessages = CreerReference<INotificationMessagesServeur, TAbonneMessagesServeur>(*this);
    FCreation.NotifieurMessages->GetInvocateur()->Ajouter(IPtr<IInterface>(FAbonneMessages.get()));
  }
  // The name joins the application name, its kind code, the country code and the service
  // identifier, so services with different identifiers listen under different names.
  // ParametresServices must therefore be set. DeclarerServeurAdministrable publishes the same
  // name.
  FNomTube = Format(u"\\\\.\\pipe\\Morvane\\%s\\%s\\%s\\%s",
                    {information.GetNomApplication(), information.GetCodeGenreApplication(),
                     CodePaysDistribution(information.GetPaysDistribution()),
                     FCreation.ParametresServices->GetIdentifiant()});
  // Shared by the pipe connector and every TCP connector that ActiverTCP builds later.
  FFabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClient, FCreation.Attente,
          CreerReference<IGestionAttenteMaxInterlocuteur, TTimeoutInterlocuteur>());
  const auto connecteur =
      CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
          FCreation.Attente, FNomTube, FFabrique, kVersionProtocole, kModeOuvertureTube, 0);
  // One identifier, drawn anew for each manager and given to both endpoints; a rebuilt TCP
  // endpoint keeps it.
  FIdentifiant = NouveauGuid();
  FInterlocuteurTube = CreerReference<TInterlocuteurPublicVevezo>(
      kRolesTube, connecteur, FCreation.InfoProtection, true, &FIdentifiant, nullptr);
  // Done after construction because the annex data handlers need the endpoint itself.
  FInterlocuteurTube->SetGestionDonneesAnnexes(
      CreerGestionsDonneesAnnexesAdministration(FCreation.Sessions, FInterlocuteurTube.get()));
  if (!FCreation.SansJournalCommunication) {
    FAbonneJournal = CreerReference<IAbonneInterlocuteur, TAbonneInterlocuteurTNServeur>(
        FCreation.DossierJournaux);
    FInterlocuteurTube->GetAbonnes()->Ajouter(IPtr<IInterface>(FAbonneJournal.get()));
  }
  FSurveillance = CreerReference<IServiceVesk, TServiceSurveillance>(*this);
  // Registered now but of use only after Demarrer, which sets it active once the pipe connector
  // has been activated.
  TServicesApplication::Ajouter(FSurveillance, dsiBouclePrincApp, psiIndifferent, false);
  // Set before LireParametres, which fills the same FInfos from the file.
  FInfos.Nom = information.GetLibelleApplication();
  LireParametres();
  MettreAJourDescriptionService();
  // Builds the TCP endpoint without opening it; Demarrer opens it with kDemarrerActiver. It needs
  // the pipe endpoint, to which it is connected.
  if (FInfos.TcpActif) ActiverTCP(true, false);
  // Must come before DeclarerServices, which copies the pointer into the authentication
  // parameters. Without a journal it stays null.
  if (FCreation.Journal)
    FBlacklistage = CreerReference<IBlacklistageAdminServeur, TBlacklistageAdminServeur>(
        FCreation.Journal, FCreation.DossierJournaux);

  // The relay's own interlocutor: consoles reach the relay's routes through it.
  ConnecterInterlocuteurs(IPtr<IInterlocuteur>(FInterlocuteurTube.get()),
                          GetInterlocuteurParRoleOuErreur(kRoleRelais, kRoleRelais));

  // Last, once everything the services and notifications refer to has been created.
  DeclarerServices(FInterlocuteurTube->GetListeProxies());
  DeclarerNotifications(CreerReference<IInvocateurService, TInvocateurNotificationInterlocuteur>(
      IPtr<IInterlocuteur>(FInterlocuteurTube.get()), kRolesTube));
}

// Harmless after an explicit Finaliser, which returns at once when the pipe endpoint is already
// gone.
TGestionAdministrationADistanceVevezo::~TGestionAdministrationADistanceVevezo() { Finaliser(); }

// Fills the pipe endpoint's list with the services consoles may call. Those that depend on an
// optional collaborator are declared only when it is present, so a console may find fewer services
// depending on how the relay was created.
void TGestionAdministrationADistanceVevezo::DeclarerServices(
    TListeProxiesServicesInvocables& AListe) {
  const TypeCreationAdministrationADistance& c = FCreation;
  TypeDependancesServicesAdministration dependances;
  dependances.AccesseurSession = c.AccesseurSession;
  dependances.ClientSvcMaj = c.ClientSvcMaj;
  dependances.Activation = c.Activation;
  dependances.Journal = c.Journal;
  dependances.Parametres = c.ListeFichiers;
  CreerServiceInvocable<TServiceAdministrationApplicatifServeurAS>(
      AListe, c.AccesseurSession, *c.Boucle,
      IPtr<ILibellesServeurAdministrable>(static_cast<ILibellesServeurAdministrable*>(this)),
      c.Politique, c.TraitementDiffere, c.RapportErreur);
  if (c.BaseUtilisateurs)
    CreerServiceInvocable<TServiceASGestionUtilisateurs>(AListe, c.AccesseurSession,
                                                         c.BaseUtilisateurs, c.Journal);
  DeclarerServiceSystemeFichiers(AListe, dependances);
  CreerServiceInvocable<TServiceASAdministrationDistance>(
      AListe, c.AccesseurSession, static_cast<IGestionAdministrationADistance&>(*this));
  // Consoles log in against the user base, so without one neither authentication service is
  // declared.
  if (c.BaseUtilisateurs) {
    const IPtr<IAppelantAdministration> appelant =
        CreerAppelantAdministration(IPtr<IInterlocuteur>(FInterlocuteurTube.get()));
    // The relay is not hosted: no hosting information, no hosting unlock.
    TypeParametresServiceASAuthentification parametres;
    parametres.Appelant = appelant;
    parametres.Blacklistage = FBlacklistage;
    parametres.Sessions = c.Sessions;
    parametres.BaseUtilisateurs = c.BaseUtilisateurs;
    // Looks up the relay's own interlocutor by role, the same one the constructor connects to the
    // pipe endpoint.
    parametres.Fournisseur =
        CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(kRoleRelais);
    parametres.ModeDroits = mdaSuperAdministrateur;
    // The lambda holds its own handle on the parameters and tests them at each call, so a login
    // recorded after start-up is seen without declaring the service again. Without these
    // parameters the function is left empty.
    if (const IPtr<IParametresConnexionServiceNTClient> serveur = c.ConnexionServeur.Parametres)
      parametres.CompteServeurPrincipal = [serveur] { return !serveur->LoginAbsent(); };
    // The parameters are moved away here; the next service uses the separate appelant handle,
    // which remains valid.
    CreerServiceInvocable<TServiceASAuthentification>(AListe, std::move(parametres));
    CreerServiceInvocable<TServiceASAuthentificationAsync>(AListe, appelant, c.Sessions);
  }
  if (c.BlackListage)
    CreerServiceInvocable<TServiceSecuriteServeurTCP>(AListe, c.AccesseurSession, c.BlackListage,
                                                      c.Journal);
  // The configuration services need both collaborators; one alone is not enough.
  if (c.ClientSvcMaj && c.Activation) DeclarerServicesConfiguration(AListe, dependances);
  if (c.ConnexionServeur.ModuleClient) {
    // A copy, so that filling in the session accessor leaves FCreation untouched.
    TypeCollaborateursConnexionServeurSecondaire connexion = c.ConnexionServeur;
    connexion.AccesseurSession = c.AccesseurSession;
    CreerServiceInvocable<TServiceASConnexionServeurSecondaire>(AListe, connexion);
    CreerServiceInvocable<TServiceASConnexionServeurSecondaireAsync>(
        AListe, c.AccesseurSession, connexion.ModuleClient, connexion.Informations);
  }
  DeclarerServicesJournauxEtOptions(AListe, dependances);
}

// Registers the console notifiers in the pipe endpoint's multicast manager, the one Multidiffusion
// searches when a notice has to go out.
void TGestionAdministrationADistanceVevezo::DeclarerNotifications(
    const IPtr<IInvocateurService>& AInvocateur) {
  TGestionnaireInvocateursMultiplesCS& gestionnaire =
      FInterlocuteurTube->GetGestionnaireInvocateursMultiples();
  DeclarerNotificationsMiseAJour(gestionnaire, AInvocateur);
  DeclarerNotifieursConsoles(gestionnaire, AInvocateur, true);
}

// Returns the object whose calls go to the consoles of one endpoint. It is null for a null
// endpoint or when no invoker is registered for I, so callers must test it before calling.
template <class I>
IPtr<I> TGestionAdministrationADistanceVevezo::Multidiffusion(IInterlocuteur* AInterlocuteur) {
  if (!AInterlocuteur) return nullptr;
  const auto invocateur = AInterlocuteur->GetGestionnaireInvocateursMultiples().GetInvocateur<I>();
  return invocateur ? invocateur->template GetInvocateurDe<I>() : nullptr;
}

IPtr<IFabriqueProgressionAsync> TGestionAdministrationADistanceVevezo::GetNotifieurProgression() {
  return Multidiffusion<IFabriqueProgressionAsync>(FInterlocuteurTube.get());
}

IPtr<INotificationMessagesServeur>
TGestionAdministrationADistanceVevezo::GetNotifieurMessagesServeur() {
  return Multidiffusion<INotificationMessagesServeur>(FInterlocuteurTube.get());
}

IPtr<IInterlocuteur> TGestionAdministrationADistanceVevezo::GetInterlocuteur() {
  return IPtr<IInterlocuteur>(FInterlocuteurTube.get());
}

// Null while TCP is off. ActiverTCP replaces the endpoint, so a caller should ask again rather
// than keep the result.
IPtr<IInterlocuteur> TGestionAdministrationADistanceVevezo::GetInterlocuteurTcp() const {
  return IPtr<IInterlocuteur>(FInterlocuteurTcp.get());
}

// AOptions combines flags handled in a fixed order: open the listeners, record the server in the
// list, signal it to the consoles. Declaring passes FVersionPrecedente to the stored list before
// the signalling step reads it, so those two must not be swapped.
void TGestionAdministrationADistanceVevezo::Demarrer(uint32_t AOptions) {
  try {
    if (AOptions & kDemarrerActiver) {
      FInterlocuteurTube->ActiverConnecteur(true);
      if (FInterlocuteurTcp) {
        // DemarrerTCP rethrows its failure. Caught here, it does not reach the outer handler,
        // which would skip the surveillance, the declaration and the signalling.
        try {
          DemarrerTCP();
        } catch (const std::exception&) {
          // Kept as the last TCP error and journalled; the socket serves on.
        }
      }
      FSurveillance->SetActif(true);
    }
    if (AOptions & kDemarrerDeclarer) DeclarerServeurAdministrable();
    if (AOptions & kDemarrerSignaler) {
      IInformationApplication& information = *FCreation.Information;
      const String pays = CodePaysDistribution(information.GetPaysDistribution());
      std::vector<TypeVersion> versions;
      // One signal per version, the earlier one first: with 3.1 before and 3.2 now, two signals
      // are raised; with no earlier version, just one.
      if (!FVersionPrecedente.Numeros.empty()) versions.push_back(FVersionPrecedente);
      versions.push_back(information.GetVersionApplication());
      // The handles are kept because Finaliser must detach and close each signal.
      for (const TypeVersion& version : versions)
        FSignalements.push_back(SignalerConsole(
            NomTubeDeclarationConsole(information.GetNomApplication(),
                                      FCreation.IdentifiantComposant, pays, version),
            FCreation.Attente, FCreation.InfoProtection, FCreation.TraitementDiffere));
    }
  } catch (const std::exception& e) {
    // A failed start is journalled and not passed to the caller. Steps already done stay in place,
    // so the pipe may be serving although the declaration failed.
    FCreation.Journal->AjouterEvenement(
        {u"APPLICATION"}, 2,
        ChargerChaine(GestionAdministrationADistance_RS_EchecLancement) + u" : " +
            MessageException(e));
  }
}

void TGestionAdministrationADistanceVevezo::Suspendre() {
  // The surveillance goes first: left active, its next pass would activate the pipe connector
  // again.
  FSurveillance->SetActif(false);
  FInterlocuteurTube->SetActif(false);
}

// Activates the pipe connector again, whether or not it is already active. It does nothing once
// Finaliser has run.
void TGestionAdministrationADistanceVevezo::Surveiller() {
  if (!FInterlocuteurTube) return;
  // Without this test the listener could be reopened while the relay is shutting down. The
  // callback is optional; when it is absent, the pass goes on.
  if (FCreation.TerminaisonEnCours && FCreation.TerminaisonEnCours()) return;
  FInterlocuteurTube->ActiverConnecteur(true);
}

// Writes the pipe name, the labels, the version and the executable path into the list of
// administrable servers. The result says whether AjouterInfosServeur reported a change; the
// installed version is updated in either case.
bool TGestionAdministrationADistanceVevezo::DeclarerServeurAdministrable() {
  IInformationApplication& information = *FCreation.Information;
  TPersistanceInfosServeursAdministres liste(FCreation.Information, *FCreation.DossierSpecial,
                                             FCreation.IdentifiantComposant);
  TypeInfosServeurAdministre infos;
  infos.NomTubeNomme = FNomTube;
  infos.Nom = FInfos.Nom;
  infos.Descriptif = FInfos.Description;
  infos.IdentifiantServiceWindows = FCreation.ParametresServices->GetIdentifiant();
  infos.CheminCompletExe = CheminExecutable();
  infos.Version = information.GetVersionApplication();
  infos.Plateforme = information.GetPlateforme();
  infos.PaysDistribution = information.GetPaysDistribution();
  // The context name is the GUID; without a context the field keeps its default.
  if (FCreation.Contexte) infos.GUID = FCreation.Contexte->GetNom();
  const bool modifie = liste.AjouterInfosServeur(infos, FVersionPrecedente);
  liste.MettreAJourVersionInstallation(infos.CheminCompletExe, infos.Version);
  return modifie;
}

// Refreshes the version recorded for this executable without rewriting the server's entry, so it
// does not touch the labels.
void TGestionAdministrationADistanceVevezo::MettreAJourVersionInstallation() {
  TPersistanceInfosServeursAdministres(FCreation.Information, *FCreation.DossierSpecial,
                                       FCreation.IdentifiantComposant)
      .MettreAJourVersionInstallation(CheminExecutable(),
                                      FCreation.Information->GetVersionApplication());
}

// Saves the choice before applying it. If the listener cannot open, the exception reaches the
// caller but the new settings remain in the file and the reason in FDerniereErreurTcp.
void TGestionAdministrationADistanceVevezo::SetParametresAdministration(bool AActiver,
                                                                        uint16_t APort) {
  FInfos.TcpActif = AActiver;
  FInfos.PortTcp = APort;
  EcrireParametres();
  ActiverTCP(AActiver, true);
}

// No restart is needed: the TCP connector was given this same filter object, whose contents are
// replaced.
void TGestionAdministrationADistanceVevezo::AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocs) {
  FInfos.BlocsIpAutorisees = ABlocs;
  AppliquerFiltreAdresses();
  EcrireParametres();
}

void TGestionAdministrationADistanceVevezo::GetParametresAdministration(
    TypeParametresAdministrationDistance& AParametres, TypeBlocsIp& ABlocs, String& AMessage) {
  AParametres = {FInfos.TcpActif, FInfos.PortTcp};
  ABlocs = FInfos.BlocsIpAutorisees;
  // Empty after a successful start or after TCP has been stopped.
  AMessage = FDerniereErreurTcp;
}

// Resets the TCP switch and port only; the labels and allowed blocks stay. It changes the stored
// settings and does not stop a listener that is already open.
void TGestionAdministrationADistanceVevezo::InitialiserParametres() {
  FInfos.TcpActif = false;
  FInfos.PortTcp = FPortTcpParDefaut;
  EcrireParametres();
}

void TGestionAdministrationADistanceVevezo::SetPortTCPParDefaut(uint16_t APort) {
  FPortTcpParDefaut = APort;
  // Port 0 stands for no choice yet. With 0 stored, a default of 8443 is adopted and saved; with
  // 9000 stored, only the default used by InitialiserParametres changes.
  if (FInfos.PortTcp != 0) return;
  FInfos.PortTcp = APort;
  EcrireParametres();
}

// Stores the labels, then carries them everywhere they appear: the service description, the list
// of administrable servers, and the consoles now on the pipe endpoint.
void TGestionAdministrationADistanceVevezo::AffecterLibelles(StringView ANom,
                                                             StringView ADescriptif) {
  FInfos.Nom = String(ANom);
  FInfos.Description = String(ADescriptif);
  EcrireParametres();
  MettreAJourDescriptionService();
  DeclarerServeurAdministrable();
  if (const auto consoles =
          Multidiffusion<INotifieurCSAdministrationApplicatifServeur>(FInterlocuteurTube.get()))
    consoles->SurChangementsLibelles(FInfos.Nom, FInfos.Description);
}

void TGestionAdministrationADistanceVevezo::LireParametres() {
  TStockageInfosAdministrationADistance::Lire(*FCreation.Fichier, FInfos);
  // The filter is derived from FInfos, so it has to be rebuilt after each read; otherwise a TCP
  // listener would start with the previous blocks.
  AppliquerFiltreAdresses();
}

void TGestionAdministrationADistanceVevezo::EcrireParametres() {
  // Two steps: the settings go into the file object, then that object is asked to write itself.
  // Changes to FInfos made without this method are lost at the next start.
  TStockageInfosAdministrationADistance::Ecrire(*FCreation.Fichier, FInfos);
  FCreation.Fichier->EcrireFichier();
}

void TGestionAdministrationADistanceVevezo::AppliquerFiltreAdresses() {
  // The filter holds what it refuses: everything outside the allowed blocks, for ever.
  FFiltre->SetAssoc(TypeAssocAdresseIpTickcount::CreerAssocSimple(
      ComplementBlocsIp(FInfos.BlocsIpAutorisees), kRefuseToujours));
}

void TGestionAdministrationADistanceVevezo::MettreAJourDescriptionService() {
  IParametresServicesNT* parametres = FCreation.ParametresServices.get();
  // Nothing to describe when the relay runs without service parameters or its service is not
  // installed, for instance in the foreground.
  if (!parametres || !TServiceControlManager::ServiceNTEstInstalle(parametres->GetIdentifiant()))
    return;
  const StringView nom = Rogner(FInfos.Nom);
  const StringView description = Rogner(FInfos.Description);
  // The separator appears only between two non-blank labels: "Nord" and "Salle 2" give " (Nord -
  // Salle 2)", "Nord" alone gives " (Nord)", and two blank labels leave the plain description.
  String suffixe(nom);
  if (!nom.empty() && !description.empty()) suffixe += u" - ";
  suffixe += description;
  if (!suffixe.empty()) suffixe = u" (" + suffixe + u")";
  // A unit the relay's user cannot rewrite answers false; the labels still reach the consoles.
  TServiceControlManager::ChangerDescriptionServiceNT(parametres->GetIdentifiant(),
                                                      parametres->GetDescription() + suffixe);
}

void TGestionAdministrationADistanceVevezo::RedemarrerTCP() {
  if (!FInfos.TcpActif) return;
  // Stopped explicitly, because ActiverTCP(true) returns before its own stop when the address has
  // an unusable length; the listener on the old address is closed in that case too.
  ActiverTCP(false, false);
  ActiverTCP(true, true);
}

// Replaces the TCP endpoint, or removes it when AActif is false. With ADemarrer false the new
// endpoint is built but stays closed until DemarrerTCP.
void TGestionAdministrationADistanceVevezo::ActiverTCP(bool AActif, bool ADemarrer) {
  if (!AActif) {
    ArreterTCP();
    return;
  }
  TAdresseSocket adresse;
  const TBytes ecoute =
      FCreation.Activation ? FCreation.Activation->GetAdresseEcoute() : TBytes(4, 0);
  // The length chooses the family: 4 bytes for IPv4, 16 for IPv6. With another length the method
  // returns and leaves any existing endpoint as it was.
  if (ecoute.size() == 4) {
    adresse.Famille = kFamilleIPv4;
    std::copy(ecoute.begin(), ecoute.end(), adresse.OctetsIPv4());
  } else if (ecoute.size() == 16) {
    adresse.Famille = kFamilleIPv6;
    std::copy(ecoute.begin(), ecoute.end(), adresse.OctetsIPv6());
  } else {
    return;
  }
  adresse.DefinirPort(FInfos.PortTcp);
  const auto connecteur =
      CreerReference<IConnecteurServiceCommunication, TConnecteurServeurSockets>(
          FCreation.Attente, IPtr<IFiltreSockets>(FFiltre.get()), adresse, FFabrique,
          kVersionProtocole);
  // The old endpoint must be closed before the new one opens, since both may use the same address
  // and port.
  ArreterTCP();
  FInterlocuteurTcp = CreerReference<TInterlocuteurPublicVevezo>(
      kRolesTcp, connecteur, FCreation.InfoProtection, true, &FIdentifiant, nullptr);
  // The services were declared on the pipe endpoint; this link is how a TCP console reaches them.
  ConnecterInterlocuteurs(IPtr<IInterlocuteur>(FInterlocuteurTcp.get()),
                          IPtr<IInterlocuteur>(FInterlocuteurTube.get()));
  if (ADemarrer) DemarrerTCP();
}

// Requires an endpoint built by ActiverTCP. The error text is cleared only after the connector has
// opened.
void TGestionAdministrationADistanceVevezo::DemarrerTCP() {
  try {
    FInterlocuteurTcp->ActiverConnecteur(true);
    FDerniereErreurTcp.clear();
  } catch (const std::exception& e) {
    FDerniereErreurTcp = MessageException(e);
    FCreation.Journal->AjouterEvenement(
        {u"HIST"}, 2,
        Format(ChargerChaine(GestionAdministrationADistance_RS_ErreurActivationTcp),
               {FDerniereErreurTcp}));
    // The caller decides what a failure means: Demarrer carries on without TCP, while
    // SetParametresAdministration lets it through.
    throw;
  }
}

void TGestionAdministrationADistanceVevezo::ArreterTCP() {
  if (!FInterlocuteurTcp) return;
  // The member is emptied first, so that notices sent during the teardown no longer pick this
  // endpoint; the local handle keeps it alive until the end of the method.
  const IPtr<TInterlocuteurServiceCommunication> tcp = std::move(FInterlocuteurTcp);
  // Unlinked from the pipe endpoint while both still exist, then deactivated and closed.
  DeconnecterInterlocuteurs(IPtr<IInterlocuteur>(tcp.get()),
                            IPtr<IInterlocuteur>(FInterlocuteurTube.get()));
  tcp->SetActif(false);
  tcp->Fermer();
  FDerniereErreurTcp.clear();
}

void TGestionAdministrationADistanceVevezo::Finaliser() {
  // The pipe endpoint marks whether the manager is live, which lets an explicit call be followed
  // by the destructor's. Demarrer and Suspendre use it without a test, so they must not be called
  // after this.
  if (!FInterlocuteurTube) return;
  FFabrique = nullptr;
  // The subscribers hold a plain reference to the manager, so they are withdrawn before the
  // endpoints they notify are taken down.
  if (FAbonneMessages && FCreation.NotifieurMessages)
    FCreation.NotifieurMessages->GetInvocateur()->Retirer(IPtr<IInterface>(FAbonneMessages.get()));
  FAbonneMessages = nullptr;
  // Taken off the main loop first, so that no later pass can activate the pipe connector again
  // during the teardown.
  TServicesApplication::Enlever(FSurveillance.get());
  FSurveillance = nullptr;
  if (FAbonneJournal)
    FInterlocuteurTube->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonneJournal.get()));
  FAbonneJournal = nullptr;
  if (FAbonneActivation)
    FCreation.Activation->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonneActivation.get()));
  FAbonneActivation = nullptr;
  if (FAbonneClientSvcMaj) FCreation.ClientSvcMaj->EnleverAbonne(FAbonneClientSvcMaj);
  FAbonneClientSvcMaj = nullptr;
  FCreation.ClientSvcMaj = nullptr;
  FBlacklistage = nullptr;
  // Must precede the move of the pipe endpoint below, because ArreterTCP disconnects the TCP
  // endpoint from it.
  ArreterTCP();
  for (const auto& signalement : FSignalements) {
    signalement->Detacher();
    signalement->Fermer();
  }
  FSignalements.clear();
  // Emptying the member makes the getters, Surveiller and a second Finaliser see a manager already
  // closed, while the local handle keeps the endpoint usable for the last steps.
  const IPtr<TInterlocuteurServiceCommunication> tube = std::move(FInterlocuteurTube);
  tube->SetActif(false);
  tube->Fermer();
  // The services hold the endpoint: they go with the list.
  tube->GetListeProxies().Vider();
}
