/*
 * Drives the relay's connection to its main server through the states held in FEtat. Two sources
 * move it: ExecuterEtape, which makes one step per call, and the events of the server-facing
 * interlocutor, which FAbonne forwards to SurConnexion, SurDeconnexion and SurErreur. A connection
 * goes through the compatibility check, the loading of the proxies, the login and TraiterLogue
 * before it settles in EnEdition; its loss sends the machine back to DeconnecteDuServeur. Whether
 * it then tries again depends on the reconnection setting in FInformations, which the refusal and
 * disconnection-reason routines change. Several calls may run events while they wait, so a state
 * is set before such a call or tested again after it.
 */
#include "relay/lien/MachineAEtatsVevezo.h"

#include <csignal>
#include <cstdlib>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Internet/DonneesDemandeAssistance.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "relay/connexions/InformationsConnexion.h"
#include "relay/lien/CompteServiceRelais.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"

KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, PassageEtat, u"Passage de l'état %s à %s");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, PortAdministration,
                    u"Connexion impossible sur le port d'administration à distance.");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, VerifierParametres,
                    u"Veuillez vérifier vos paramètres de connexion.");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, ConnexionImpossibleA,
                    u"Vous ne pouvez pas vous connecter à %s");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, TelechargerVersion, u"Télécharger la version compatible");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, VersionsIncompatibles, u"Versions incompatibles");
// The arguments are numbered because the address comes first in the tag but second in the call:
// argument 0 is the visible text, argument 1 the target.
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, Lien, u"<a href=\"%1:s\">%0:s</a>");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, InterrompueParAdministrateur,
                    u"Votre connexion a été interrompue par l'administrateur système");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, InterrompueAvantRemiseEnService,
                    u"Votre connexion a été interrompue par l'administrateur système avant remise "
                    u"en service.");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, AdresseInterdite,
                    u"Vous n'êtes pas autorisé à lancer %s %s depuis cette machine.");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, Blacklistee,
                    u"Vous avez dépassé le nombre de mauvaises identifications autorisées.\r\n"
                    u"Votre accès à la base est momentanément suspendu.\r\nVeuillez patienter "
                    u"avant de vous reconnecter.");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, AccesSuspendu, u"Accès à la base suspendu !");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, ConnexionImpossible, u"Connexion impossible");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, ConnexionInterrompue, u"Connexion interrompue");
KZ_CHAINE_RESSOURCE(MachineAEtatsVevezo, LoginServiceRefuse,
                    u"Login de service du relais refusé %d fois par le serveur principal (%s) : "
                    u"le relais reste connecté avec le compte donné, sans le mémoriser");

namespace {

// The timer's routine is empty, so no step is made from it; the steps come through Executer.
constexpr int64_t kPeriodeTimerMs = 1000;
// Highest product value that EvaluerCompatibiliteServeur adds to its set of accepted products.
constexpr uint8_t kProduitMaxAutorise = 23;

// The crash tests' seam: with KZ_ESSAI_ARRET_LOGIN_SERVICE set, the relay kills itself once the
// main server has its service login and before the login is stored.
void ArretEssaiAvantEnregistrementLogin() {
  // The variable is read at the first call and the answer kept for the life of the process, so
  // setting it later has no effect.
  static const bool arret = std::getenv("KZ_ESSAI_ARRET_LOGIN_SERVICE") != nullptr;
  // SIGKILL cannot be caught and runs no destructor, so nothing can store the login on the way
  // out.
  if (arret) raise(SIGKILL);
}

}  // namespace

TMachineAEtatsVevezo::TMachineAEtatsVevezo(const TypeCollaborateursMachineVevezo& ACollaborateurs)
    : TMachineAEtatsBase(ACollaborateurs.InformationApplication, ACollaborateurs.Informations,
                         ACollaborateurs.MessagesReseau),
      FModuleClient(ACollaborateurs.ModuleClient),
      FVersionComplete(ACollaborateurs.VersionComplete),
      FNotifieurMessages(ACollaborateurs.NotifieurMessages),
      FManager(ACollaborateurs.Manager),
      FInterlocuteurServeur(ACollaborateurs.InterlocuteurServeur),
      FInterlocuteurClients(ACollaborateurs.InterlocuteurClients),
      FSessions(ACollaborateurs.Sessions),
      FCreerCallbackPasserelle(ACollaborateurs.CreerCallbackPasserelle),
      FChargementProxies(nullptr, nullptr),
      FTimer([] {}),
      FTrace(TTraceSimple::Creer(u"Etats", ACollaborateurs.FichierTrace, true, 1, true)),
      FAbonne(CreerReference<TAbonneInterlocuteurServeur>(
          *this,
          TAbonneInterlocuteurServeur::TypeRoutines{
              .Connexion =
                  [](TMachineAEtatsVevezo& AMachine, const IPtr<IInterlocuteur>& AInterlocuteur) {
                    AMachine.SurConnexion(AInterlocuteur);
                  },
              .Deconnexion =
                  [](TMachineAEtatsVevezo& AMachine, const IPtr<IInterlocuteur>& AInterlocuteur) {
                    AMachine.SurDeconnexion(AInterlocuteur);
                  },
              .Erreur = [](TMachineAEtatsVevezo& AMachine, const IPtr<IInterlocuteur>&,
                           const String& AMessage,
                           TypeGenresErreurInterlocuteur) { AMachine.SurErreur(AMessage); },
              .DesactivationConnecteur =
                  [](TMachineAEtatsVevezo& AMachine) {
                    AMachine.ChangerEtat(DeconnecteDuServeur);
                  }})) {
  // The user base's loader, then the relay's, both mandatory.
  FChargementProxies.AjouterProxiesBaseUti(FSessions);
  FChargementProxies.AjouterProxiesVevezo(true);
  FTimer.SetIntervalle(kPeriodeTimerMs);
  // The interlocutor may be null, and then no event reaches the machine. The destructor withdraws
  // the subscriber through the same cast to IAbonneInterlocuteur; keep the two alike, so that the
  // list is given the same interface both times.
  if (FInterlocuteurServeur)
    FInterlocuteurServeur->GetAbonnes()->Ajouter(
        IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(FAbonne.get())));
  // Brings the server's disconnection reasons to SurRaisonDeconnexion. The object is only created
  // here: SurConnexion attaches it to each main-server interlocutor and SurDeconnexion takes it
  // off again.
  FNotifDeconnexion = CreerGestionDeconnexionApplicatif(
      FModuleClient,
      [this](TypeModeDeconnexionApplicatif AMode, int64_t ADelai, StringView ATexte1,
             StringView ATexte2) { SurRaisonDeconnexion(AMode, ADelai, ATexte1, ATexte2); },
      FGestionDeconnexion);
}

TMachineAEtatsVevezo::~TMachineAEtatsVevezo() {
  // The subscriber is reference-counted and may outlive the machine, so it is cut off before
  // anything else is torn down.
  FAbonne->Oublier();
  if (FInterlocuteurServeur)
    FInterlocuteurServeur->GetAbonnes()->Retirer(
        IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(FAbonne.get())));
  FTimer.SetActif(false);
  // FTrace is a raw pointer owned by the machine. It goes last because ChangerEtat still writes to
  // it.
  TTraceSimple::Detruire(FTrace);
}

// Accepts any transition, without checking that it makes sense from the current state; the callers
// keep the order. It has no other effect than the trace and the assignment: the work of the new
// state is done by a later step.
void TMachineAEtatsVevezo::ChangerEtat(TypeEtatMachineVevezo AEtat) {
  // Traced before the assignment, while FEtat still holds the state being left.
  if (FTrace && FTrace->Niveau() >= 1)
    FTrace->Tracer(Format(ChargerChaine(MachineAEtatsVevezo_RS_PassageEtat),
                          {IdentifiantValeur(FEtat), IdentifiantValeur(AEtat)}),
                   1);
  FEtat = AEtat;
}

void TMachineAEtatsVevezo::SetActif(bool AActif) {
  FActif = AActif;
  FTimer.SetActif(AActif);
}

// Lets one caller in at a time: the first finds 0, sets 1 and gets true; a nested one finds 1 and
// gets false with the count untouched. SortirNonReentrant must therefore follow only a true
// result. After a false one it would bring the count to 0 while the first caller is still inside.
bool TMachineAEtatsVevezo::EntrerNonReentrant() {
  if (FReentrees != 0) return false;
  ++FReentrees;
  return true;
}

// Makes at most one transition's worth of work, chosen by FEtat. An exception from the login or
// from TraiterLogue leaves this method, while those of the server check and of the proxy loading
// end in a cut connection.
bool TMachineAEtatsVevezo::ExecuterEtape() {
  const IPtr<IParametresConnexionServiceNTClient> parametres =
      ServiceEnregistre<IParametresConnexionServiceNTClient>();
  ServiceEnregistre<IManagerGestionnairesLoginClient>();
  switch (FEtat) {
    case DeconnecteDuServeur:
      if (!FInformations->ReconnexionActive()) return true;
      // Read on every pass: a changed address is used from the next connection.
      FInformations->SetAdresseServeur(parametres->GetAdresseIPServeur());
      FInformations->SetPortServeur(parametres->GetPortTCPServeur());
      ChangerEtat(ServeurSelectionne);
      return false;
    case ServeurSelectionne:
      // Reconnection may have been switched off since the previous step, or while the interval
      // between attempts was running. Going back one state also makes the address be read again
      // before the next attempt.
      if (!FInformations->ReconnexionActive()) {
        ChangerEtat(DeconnecteDuServeur);
        return false;
      }
      // When it is too early for an attempt the state stays ServeurSelectionne, and the next run
      // asks again.
      TenterConnexion();
      return true;
    case InterlocuteurPret:
      try {
        TraiterInterlocuteurPret();
      } catch (const std::exception&) {
        // A check that throws counts as a failed connection. The state is not touched here: the
        // end of the connection, reported to SurDeconnexion, moves it.
        CouperConnexion();
      }
      return true;
    case ConnexionPrete:
      // Set before the loading, so that a step run while it waits falls into the default case
      // instead of starting a second loading.
      ChangerEtat(EnCoursDeSaisieDuLogin);
      try {
        FChargementProxies.ChargerProxiesBasesEx();
      } catch (const Exception&) {
        // Without its proxies the relay cannot log in: the connection is dropped, and its end
        // brings the next attempt.
        CouperConnexion();
        return false;
      }
      ChangerEtat(LoginSaisi);
      return false;
    case LoginSaisi:
      // Set before the call so as not to overwrite a state that the login itself may bring. The
      // result is not used here: the move to Logue has to come through ChangerEtat.
      ChangerEtat(EnCoursDeLogin);
      FManager->SeLoguer(FInformations->GetInfosLogin());
      return false;
    case Logue:
      TraiterLogue();
      return false;
    case ActiverVevezo:
      ChangerEtat(EnEdition);
      return false;
    // The waiting states, such as EnCoursDeConnexion, ConnecteAuServeur, EnCoursDeLogin and
    // EnEdition: no step leaves them, only an event or an outside call to ChangerEtat.
    default:
      return true;
  }
}

// Starts a connection if the last attempt is old enough. The interval is in minutes: 0.25 is 15
// seconds, so a call 10 seconds after an attempt returns with nothing changed.
void TMachineAEtatsVevezo::TenterConnexion() {
  if (!FInformations->PeutTenterConnexion(kIntervalleTentativesMinutes, 0, false)) return;
  // The state and the attempt are recorded before Connecter, which may report its result during
  // the call: a state set afterwards would hide that result, and a failed attempt would not count
  // towards the interval.
  ChangerEtat(EnCoursDeConnexion);
  FInformations->NoterTentativeConnexion();
  FModuleClient->Connecter(FInformations->GetAdresseServeur(),
                           static_cast<uint16_t>(FInformations->GetPortServeur()));
}

// Decides whether the connected server may be used. The checks go from the cheapest to the most
// informed: the server is present, it was not reached through the administration port, it
// describes its application, and its version suits. Each failure cuts the connection; only the
// last line lets the machine go on to load proxies and log in.
void TMachineAEtatsVevezo::TraiterInterlocuteurPret() {
  const IPtr<IInterlocuteur> serveur =
      ChercherInterlocuteurParRole(FInterlocuteurServeur, kRoleServeurPrincipal);
  if (!serveur) {
    CouperConnexion();
    return;
  }
  const TGUID id = serveur->GetIdentifiant();
  // The whole route is examined, not just the server's own roles, since the administration role
  // belongs to the way the connection was made.
  if (ItineraireContientRole(FInterlocuteurServeur->GetItineraire(id), kRoleAdministrationTcp)) {
    SignalerEvenement(ChargerChaine(MachineAEtatsVevezo_RS_PortAdministration), u"", false);
    RefuserServeur();
    return;
  }
  uint8_t options = 0;
  const IPtr<IInformationApplication> application =
      LireInfoAppInterlocuteur(FInterlocuteurServeur, id, options);
  if (!application) {
    RefuserServeur();
    return;
  }
  uint8_t detail = 0;
  const uint8_t resultat = EvaluerCompatibiliteServeur(*application, detail);
  // An update is tried even when the versions are compatible, as with result 1; if it returns
  // false the relay goes on to the test below and connects. Result 6 is left out because the
  // applications themselves differ, which another version of the relay would not cure.
  if (resultat != 6 && VerifierMajVersServeur(application->GetVersionApplication(), resultat)) {
    RefuserServeur();
    return;
  }
  if (!ApplicationsCompatibles(resultat)) {
    SignalerIncompatibilite(*application, detail);
    RefuserServeur();
    return;
  }
  ChangerEtat(ConnexionPrete);
}

// Once a connection: the refused server is not checked again, nor its refusal sent again, by the
// steps that run before the end of its connection comes.
void TMachineAEtatsVevezo::RefuserServeur() {
  // The calls made during the check may have let a disconnection through. The machine is then
  // already in DeconnecteDuServeur, and moving it to ConnecteAuServeur would leave it waiting for
  // an end that has already come.
  if (FEtat == InterlocuteurPret) ChangerEtat(ConnecteAuServeur);
  CouperConnexion();
}

// Compares the server's description with what the relay accepts: a data server, of the neutral
// product or of the relay's own. The result tells whether and how they differ, and ADetail gives
// the cause that SignalerIncompatibilite turns into a message. With FVersionComplete three version
// numbers are compared, so 4.2.1 and 4.2.3 differ; without it only two are, and they agree.
uint8_t TMachineAEtatsVevezo::EvaluerCompatibiliteServeur(IInformationApplication& AServeur,
                                                          uint8_t& ADetail) {
  TypeProduitsMorvane produits{TypeProduitMorvane{}};
  const TypeProduitMorvane propre = FInformationApplication->GetProduit();
  // A product above the limit is not added, and only the default-valued product put in above is
  // then accepted.
  if (static_cast<uint8_t>(propre) <= kProduitMaxAutorise) produits.Inclure(propre);
  ADetail = 0;
  return static_cast<uint8_t>(EvaluerCompatibiliteApplications(
      AServeur.GetVersionApplication(), AServeur.GetPaysDistribution(), AServeur.GetProduit(),
      AServeur.GetGenreApplication(), FVersionComplete ? 3 : 2, 0, 0, produits,
      TypeGenresApplicationVesk{TypeGenreApplicationVesk::GAI_ServeurDonnees}, ADetail));
}

// Asks the update client to bring the relay to the server's version. False means that no update
// was started, because one is already being checked, the client is not connected or it declined;
// the caller then judges the server on compatibility alone.
bool TMachineAEtatsVevezo::VerifierMajVersServeur(const TypeVersion& AVersion, uint8_t AResultat) {
  if (FVerificationMajEnCours) return false;
  const IPtr<IClientSvcMajSecondaire> client = ServiceEnregistre<IClientSvcMajSecondaire>();
  if (!client->EstConnecte()) return false;
  FVerificationMajEnCours = true;
  // Clears the flag on every way out, an exception included. Otherwise one failed update would
  // make all later calls return false at once.
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FVerificationMajEnCours};
  return client->MettreAJourVersVersion(AVersion, ApplicationsCompatibles(AResultat), true);
}

// Tells the user why the server was refused and settles whether to try again. It runs before the
// connection is cut, so the reconnection setting is already in place when the machine comes back
// to DeconnecteDuServeur.
void TMachineAEtatsVevezo::SignalerIncompatibilite(IInformationApplication& AServeur,
                                                   uint8_t ADetail) {
  const String texteServeur = AServeur.NomEtVersion(4, 0);
  const String textePropre = FInformationApplication->NomEtVersionDe(
      FInformationApplication->GetVersionApplication(), 4, 2);
  String message;
  String titre;
  bool html = false;
  switch (ADetail) {
    // Another product or another kind of application: the stored address leads to the wrong
    // server, and trying again would give the same answer until the settings change.
    case 1:
    case 2:
      FInformations->SetReconnexionAutomatique(false);
      message = ChargerChaine(MachineAEtatsVevezo_RS_VerifierParametres);
      titre = Format(ChargerChaine(MachineAEtatsVevezo_RS_ConnexionImpossibleA), {texteServeur});
      break;
    // Same application for another country: the message sets the two names, versions and country
    // codes on two lines to be compared.
    case 3:
      FInformations->SetReconnexionAutomatique(false);
      message = textePropre + u" - " +
                CodePaysDistribution(FInformationApplication->GetPaysDistribution()) + u"\r\n" +
                texteServeur + u" - " + CodePaysDistribution(AServeur.GetPaysDistribution());
      titre = ChargerChaine(MachineAEtatsVevezo_RS_TelechargerVersion);
      break;
    // For example, a relay in 7.1 facing a server in 7.3 goes on trying, while one facing 8.0
    // stops.
    case 4: {
      // While the first numbers agree the relay keeps trying: the server may be updated.
      if (FInformationApplication->GetVersionApplication().VersionMajeure() !=
          AServeur.GetVersionApplication().VersionMajeure())
        FInformations->SetReconnexionAutomatique(false);
      // Describes the relay's own application, platform and country but with the server's version,
      // so that the link leads to the relay that would suit this server.
      TInformationApplicationCommuneVesk version(
          FInformationApplication->GetProduit(), FInformationApplication->GetGenreApplication(),
          AServeur.GetVersionApplication(), FInformationApplication->GetPlateforme(),
          FInformationApplication->GetPaysDistribution());
      const String lien = LienTelechargementMiseAJour(version, u"ClientVersionIncompatible");
      // The only message in HTML, hence the line-break tags and the html flag below; the others
      // are plain text.
      message = textePropre + u"<br />" + texteServeur + u"<br />" +
                Format(ChargerChaine(MachineAEtatsVevezo_RS_Lien),
                       {ChargerChaine(MachineAEtatsVevezo_RS_TelechargerVersion), lien});
      titre = ChargerChaine(MachineAEtatsVevezo_RS_VersionsIncompatibles);
      html = true;
      break;
    }
    // No known cause to explain: the attempts stop and no message is sent.
    default:
      FInformations->SetReconnexionAutomatique(false);
      return;
  }
  // The notifier is optional. Without it the message is lost, but the reconnection setting chosen
  // above still holds.
  if (FNotifieurMessages)
    FNotifieurMessages->GetInvocateur()
        ->GetInvocateurDe<INotificationMessagesServeur>()
        ->SurAjoutMessage(message, titre, html);
}

// Finishes a login: callbacks handed over, service login created if needed, then the final state.
// The state stays Logue until the end, so when something here throws, the next step runs the whole
// method again and hands the callbacks over once more.
void TMachineAEtatsVevezo::TraiterLogue() {
  const IPtr<IInterlocuteur> serveur =
      ChercherInterlocuteurParRole(FInterlocuteurServeur, kRoleServicesServeur);
  if (!serveur) throw CreerExceptionInterlocuteurNonTrouve();
  // Before the calls below, whose waits may run the server's disconnection reason: that reason
  // must not be overwritten once they return.
  FInformations->SetReconnexionAutomatique(true);
  // The service is optional on the server's side: without it no callback is handed over and the
  // login goes on.
  if (const auto signalement =
          serveur->GetListeProxies().TryGetService<IServiceSignalementCallbackRaisonDeconnexion>())
    signalement->FournirCallback(
        CreerReference<ICallbackRaisonDeconnexion, TCallbackRaisonDeconnexion>(
            ReferenceVers<IMachineAEtatsBase>(static_cast<IMachineAEtatsVevezo*>(this))));
  // The gateway of the clients' logins; a main server that offers no signalling service gets
  // none.
  if (FCreerCallbackPasserelle)
    if (const auto passerelle =
            serveur->GetListeProxies().TryGetService<IServiceSignalementCallbackPasserelle>())
      passerelle->SignalerNouvellePasserelleLogin(FInterlocuteurClients->GetIdentifiant(),
                                                  FCreerCallbackPasserelle());
  const IPtr<IParametresConnexionServiceNTClient> parametres =
      ServiceEnregistre<IParametresConnexionServiceNTClient>();
  // True for a relay that has no login yet or still uses the standard method. Once
  // RemettreLoginService has stored its login the method is ML_ServiceAuto, which keeps later
  // logins from creating another.
  if (parametres->GetLogin().ValeurOffusquee.empty() ||
      parametres->GetMethodeLogin() == ML_Standard) {
    RemettreLoginService(*parametres);
  }
  // The calls above wait for the server's answers: a connection lost meanwhile has already sent
  // the machine back to DeconnecteDuServeur, where it stays for the next attempt.
  if (FEtat != Logue) return;
  // A false setting skips ActiverVevezo for one login only: it is set back to true at once, so the
  // next login goes through activation.
  if (FInformations->GetActiverApresLogin()) {
    ChangerEtat(ActiverVevezo);
  } else {
    ChangerEtat(EnEdition);
    FInformations->SetActiverApresLogin(true);
  }
}

// On a normal return the login was either accepted and stored, or refused for the last time and
// dropped; TraiterLogue goes on in both cases. Each try generates a new login.
void TMachineAEtatsVevezo::RemettreLoginService(IParametresConnexionServiceNTClient& AParametres) {
  // The main server learns the login before it is stored: a relay stopped in between, or whose
  // call failed, still holds its old login, which the main server knows.
  const TypeLoginService service = GenererLoginService();
  // With kEssaisLoginService at 3, the first and second refusals (1 < 3, 2 < 3) are thrown again
  // and the next step retries; the third is not, and the relay keeps its account. When the state
  // is no longer Logue the count is not even incremented, because the failure is put down to the
  // lost connection.
  try {
    FManager->MemoriserInfosLoginService(AParametres.GetIdentService(), service.Login,
                                         service.EmpreinteNumerique);
  } catch (const Exception& e) {
    // A connection lost meanwhile gives the next connection its own attempts.
    if (FEtat != Logue || ++FRefusLoginService < kEssaisLoginService) throw;
    if (FTrace)
      FTrace->Tracer(Format(ChargerChaine(MachineAEtatsVevezo_RS_LoginServiceRefuse),
                            {kEssaisLoginService, e.Message()}),
                     0);
    // The count is left at its limit, so another login over the same connection would give up at
    // its first refusal. SurConnexion sets it back to 0.
    return;
  }
  FRefusLoginService = 0;
  ArretEssaiAvantEnregistrementLogin();
  // Stores the login together with its method, which is what stops TraiterLogue from asking for a
  // new one next time.
  AParametres.SetLoginService(service.Login, service.EmpreinteNumerique, ML_ServiceAuto);
}

// Builds a network event from texts already loaded. The address and port are those of the client
// module, and are left at their defaults when AAvecServeur is false.
void TMachineAEtatsVevezo::SignalerEvenement(StringView AMessage, StringView ATitre,
                                             bool AAvecServeur) {
  TypeInfosMessageReseau infos;
  if (AAvecServeur) {
    infos.AdresseIpServeur = FModuleClient->GetAdresseServeur();
    infos.PortTCPServeur = FModuleClient->GetPortServeur();
  }
  infos.StrMessage = AMessage;
  infos.StrTitre = ATitre;
  SignalerEvenementReseau(infos);
}

// Reports why the server ends the connection and adjusts reconnection; the state itself changes
// only when the disconnection arrives. An administrator's disconnection turns reconnection off and
// one before a restart turns it on. The other reasons leave the setting alone, so the usual
// attempts go on. The delay and the two texts are not used.
void TMachineAEtatsVevezo::SurRaisonDeconnexion(TypeModeDeconnexionApplicatif AMode, int64_t,
                                                StringView, StringView) {
  switch (AMode) {
    case MDA_DeconnexionParAdministrateur:
      SignalerEvenement(ChargerChaine(MachineAEtatsVevezo_RS_InterrompueParAdministrateur), u"",
                        true);
      FInformations->SetReconnexionAutomatique(false);
      break;
    // Same text as for an administrator's disconnection, but the relay keeps trying, since the
    // server may come back.
    case MDA_ArretFonctionServeur:
      SignalerEvenement(ChargerChaine(MachineAEtatsVevezo_RS_InterrompueParAdministrateur), u"",
                        true);
      break;
    case MDA_AdresseIpInterditeACeTypeDeClient:
      SignalerEvenement(Format(ChargerChaine(MachineAEtatsVevezo_RS_AdresseInterdite),
                               {String(u"Vevezo"), FInformationApplication->GetLibelleProduit()}),
                        u"", true);
      break;
    case MDA_AdresseIpBlacklistee:
      SignalerEvenement(ChargerChaine(MachineAEtatsVevezo_RS_Blacklistee),
                        ChargerChaine(MachineAEtatsVevezo_RS_AccesSuspendu), true);
      break;
    case MDA_DeconnexionParAdministrateurAvantRedemarrage:
      // The relay has no publication-data service: the report and the reconnection only.
      SignalerEvenement(ChargerChaine(MachineAEtatsVevezo_RS_InterrompueAvantRemiseEnService), u"",
                        true);
      FInformations->SetReconnexionAutomatique(true);
      break;
    default:
      break;
  }
}

// Roles are bits: a server with roles 10 (2 + 8) passes this test, one with 8 alone is ignored.
// Only the state is moved here; the checks, which may wait, are left to the next step.
void TMachineAEtatsVevezo::SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (!AInterlocuteur || (AInterlocuteur->GetRoles() & kRoleServeurPrincipal) == 0) return;
  AInterlocuteur->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotifCSDeconnexion>()
      ->Ajouter(IPtr<IInterface>(FNotifDeconnexion.get()));
  // Each connection has its own three tries for the service login.
  FRefusLoginService = 0;
  ChangerEtat(InterlocuteurPret);
}

// Must apply the same role test as SurConnexion, so that the notification is taken off exactly the
// interlocutors it was put on.
void TMachineAEtatsVevezo::SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (!AInterlocuteur || (AInterlocuteur->GetRoles() & kRoleServeurPrincipal) == 0) return;
  AInterlocuteur->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotifCSDeconnexion>()
      ->Retirer(IPtr<IInterface>(FNotifDeconnexion.get()));
  // The sessions are optional. The application session is opened again before the state allows a
  // new attempt.
  if (FSessions) FSessions->OuvrirSessionApplicative();
  ChangerEtat(DeconnecteDuServeur);
}

// Reports a network error without changing the state, which follows the disconnection or
// deactivation event.
void TMachineAEtatsVevezo::SurErreur(const String& AMessage) {
  // Relies on the order of the state values: those that precede an established connection must
  // stay below ConnecteAuServeur. The test also picks the title, impossible or interrupted.
  const bool avantConnexion = FEtat < ConnecteAuServeur;
  // A failed attempt is kept quiet while others will follow; otherwise an unreachable server could
  // bring a report at every attempt.
  if (avantConnexion && FInformations->ReconnexionActive()) return;
  TypeInfosMessageReseau infos;
  // The address the relay was aiming at, from its own information, since the connection may never
  // have been made.
  infos.AdresseIpServeur = FInformations->GetAdresseServeur();
  infos.PortTCPServeur = static_cast<uint16_t>(FInformations->GetPortServeur());
  infos.StrMessage = AMessage;
  infos.StrTitre = ChargerChaine(avantConnexion ? MachineAEtatsVevezo_RS_ConnexionImpossible
                                                : MachineAEtatsVevezo_RS_ConnexionInterrompue);
  SignalerEvenementReseau(infos);
}
