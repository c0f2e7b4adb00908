/*
 * Drives a client's connection to its server as a queue of state objects, advanced one step at a
 * time from the main loop. Network events and outside requests don't change the current state
 * themselves: they queue a target through Affecter, and PasserEtatSuivant later enters it, unless
 * the machine is stopped, locked or held by a blocking wait. Once the server's interlocutor has
 * arrived, TraiterInterlocuteurPret decides whether the connection goes on or is dropped. The
 * queue and the current state are plain pointers into the registered states, so states must be
 * registered before Demarrer and outlive both.
 */
#include "relay/lien/MachineAEtatsClientVesk.h"

#include <cassert>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "relay/connexions/InformationsConnexion.h"
#include "relay/lien/GestionDeconnexionApplicatif.h"

KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, DejaEnMarche, u"Machine à états déjà en marche !!");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, NonDemarree, u"Machine à états non démarrée !!");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, Arretee, u"Arrêtée");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, Verrouillee, u"Verrouillée");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, Demarree, u"Démarrée");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, PortAdministration,
                    u"Connexion impossible sur le port d'administration à distance.");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, InterrompueParAdministrateur,
                    u"Votre connexion a été interrompue par l'administrateur système");
// The %s takes the application's label in SurRaisonDeconnexion, so a changed text must keep
// exactly one.
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, AdresseInterdite,
                    u"Vous n'êtes pas autorisé à lancer %s depuis cette machine.");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, Blacklistee,
                    u"Vous avez dépassé le nombre de mauvaises identifications autorisées. Votre "
                    u"accès à la base est momentanément suspendu.\r\nVeuillez patienter avant de "
                    u"vous reconnecter.");
// Serves as the title of the Blacklistee message; the other disconnection reasons are reported
// with an empty title.
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, AccesSuspendu, u"Accès à la base suspendu !");
KZ_CHAINE_RESSOURCE(MachineAEtatsClientVesk, InterrompueAvantRemiseEnService,
                    u"Votre connexion a été interrompue par l'administrateur système avant remise "
                    u"en service.");

// The machine's step in the main loop; whatever a step raises ends it as "nothing to do".
class TMachineAEtatsClientVesk::TServiceIdleClient final : public TServiceVeskNonReentrant {
 public:
  explicit TServiceIdleClient(TMachineAEtatsClientVesk* AMachine)
      : TServiceVeskNonReentrant(true), Machine(AMachine) {}

  bool Executer() override {
    // A step called after the machine is gone counts as idle, so the loop doesn't wait on it.
    if (!Machine) return true;
    try {
      return Machine->ExecuterEtape();
    } catch (...) {
      return true;
    }
  }

  TMachineAEtatsClientVesk* Machine;  // cleared by the machine's destructor
};

TMachineAEtatsClientVesk::TMachineAEtatsClientVesk(
    const TypeCollaborateursMachineClient& ACollaborateurs)
    : TMachineAEtatsBase(ACollaborateurs.InformationApplication, ACollaborateurs.Informations,
                         ACollaborateurs.Notifieur),
      FModuleClient(ACollaborateurs.ModuleClient),
      FAttente(ACollaborateurs.Attente),
      FInterlocuteurApp(ACollaborateurs.InterlocuteurApp),
      FAbonne(CreerReference<TDelegueAbonneInterlocuteur>(
          *this,
          TDelegueAbonneInterlocuteur::TypeRoutines{
              .Connexion =
                  [](TMachineAEtatsClientVesk& AMachine,
                     const IPtr<IInterlocuteur>& AInterlocuteur) {
                    AMachine.SurConnexionInterlocuteur(AInterlocuteur);
                  },
              .Deconnexion =
                  [](TMachineAEtatsClientVesk& AMachine,
                     const IPtr<IInterlocuteur>& AInterlocuteur) {
                    AMachine.SurDeconnexionInterlocuteur(AInterlocuteur);
                  },
              .Erreur =
                  [](TMachineAEtatsClientVesk& AMachine, const IPtr<IInterlocuteur>& AInterlocuteur,
                     const String& AMessage, TypeGenresErreurInterlocuteur AGenres) {
                    AMachine.SurErreurInterlocuteur(AInterlocuteur, AMessage, AGenres);
                  },
              .ActivationConnecteur =
                  [](TMachineAEtatsClientVesk& AMachine) { AMachine.SurActivationConnecteur(); },
              .DesactivationConnecteur =
                  [](TMachineAEtatsClientVesk& AMachine) {
                    AMachine.SurDesactivationConnecteur();
                  }})),
      FService(CreerReference<TServiceIdleClient>(this)) {
  // Done in the body, once the members exist: an event arriving from here on can already queue a
  // state.
  if (FInterlocuteurApp)
    FInterlocuteurApp->GetAbonnes()->Ajouter(
        IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(FAbonne.get())));
  // One call supplies both directions: the returned receiver, subscribed to the server's notices
  // in SurConnexionInterlocuteur, and, through the last argument, the handler behind the base's
  // DeconnecterApplicatif.
  FNotifDeconnexion = CreerGestionDeconnexionApplicatif(
      FModuleClient,
      [this](TypeModeDeconnexionApplicatif AMode, int64_t ADelai, StringView ATexte1,
             StringView ATexte2) { SurRaisonDeconnexion(AMode, ADelai, ATexte1, ATexte2); },
      FGestionDeconnexion);
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(FService.get()), dsiBouclePrincApp,
                                psiIndifferent, true);
}

TMachineAEtatsClientVesk::~TMachineAEtatsClientVesk() {
  // The delegate and the service are shared objects that may outlive the machine through other
  // references. Both lose their link to it before being unregistered, so a late event or step
  // can't reach a destroyed machine.
  FAbonne->Oublier();
  FService->Machine = nullptr;
  if (FInterlocuteurApp)
    FInterlocuteurApp->GetAbonnes()->Retirer(
        IPtr<IInterface>(static_cast<IAbonneInterlocuteur*>(FAbonne.get())));
  TServicesApplication::Enlever(FService.get());
}

void TMachineAEtatsClientVesk::LibererEtats() {
  // The queue and the current state point into FEtats, so they are emptied before the states are
  // destroyed.
  FFile.clear();
  FEtatCourant = nullptr;
  FEtats.clear();
}

void TMachineAEtatsClientVesk::Demarrer() {
  FMarqueConnexion = -1;
  if (FDemarree) throw Exception(ChargerChaine(MachineAEtatsClientVesk_RS_DejaEnMarche));
  // With no current state, the first transition has a null old state and no SurQuitte is called.
  FEtatCourant = nullptr;
  Aller<TEtatDeconnecte>();
  FDemarree = true;
  FVerrouillee = false;
  // Demarrer only queues the disconnected state; the first step enters it. Observers therefore
  // receive the head of the queue while EtatCourant() is still null.
  TEtatConnexionClient* initial = FFile.empty() ? nullptr : FFile.front();
  FEvenements.GetInvocateur<TEvenementDemarrage>()->GetInvocateur()(initial);
}

// The module is released even when the machine isn't started. The current state is left directly,
// with a null successor and without going through the queue, and stays recorded, so Description
// still names it after the stop.
void TMachineAEtatsClientVesk::Arreter() {
  FModuleClient = nullptr;
  if (!FDemarree) return;
  if (FEtatCourant) FEtatCourant->SurQuitte(nullptr);
  FDemarree = false;
  Signaler(TypeEvenementMachineClient::Arret);
}

void TMachineAEtatsClientVesk::Verrouiller() {
  if (!FDemarree) throw Exception(ChargerChaine(MachineAEtatsClientVesk_RS_NonDemarree));
  // Observers are told before the flag changes: during Suspension, Verrouillee() still answers
  // false, and during Reprise it still answers true. While locked, states can still be queued but
  // none is entered or given work.
  Signaler(TypeEvenementMachineClient::Suspension);
  FVerrouillee = true;
}

void TMachineAEtatsClientVesk::Deverrouiller() {
  if (!FDemarree) throw Exception(ChargerChaine(MachineAEtatsClientVesk_RS_NonDemarree));
  Signaler(TypeEvenementMachineClient::Reprise);
  FVerrouillee = false;
}

// Stopped takes precedence over locked. Between Demarrer and the first step there is no current
// state, and the text is "Démarrée - " with nothing after the dash.
String TMachineAEtatsClientVesk::Description() {
  const String marche = ChargerChaine(!FDemarree     ? MachineAEtatsClientVesk_RS_Arretee
                                      : FVerrouillee ? MachineAEtatsClientVesk_RS_Verrouillee
                                                     : MachineAEtatsClientVesk_RS_Demarree);
  return marche + u" - " + (FEtatCourant ? FEtatCourant->ClassName() : String());
}

void TMachineAEtatsClientVesk::Affecter(const TClasse& AClasse) {
  TEtatConnexionClient* etat = nullptr;
  // The first match in registration order wins, so a derived state registered before its base is
  // also chosen when the base is asked for.
  for (const auto& candidat : FEtats)
    if (candidat->ClasseType().HeriteDe(AClasse)) {
      etat = candidat.get();
      break;
    }
  // The descendant registers every state it queues.
  assert(etat);
  // Only the tail is compared: with A, B queued, asking for B changes nothing, but asking for A
  // gives A, B, A. The current state has already left the queue, so it can be queued and entered
  // again.
  if (!etat || (!FFile.empty() && FFile.back() == etat)) return;
  // Such a state cancels the moves still pending: A, B becomes just the new state.
  if (etat->ReinitialiseFile()) FFile.clear();
  FFile.push_back(etat);
  FEvenements.GetInvocateur<TEvenementAffectationEtat>()->GetInvocateur()(etat, FFile);
}

// Without a wait object nothing holds the machine in its state.
bool TMachineAEtatsClientVesk::PeutQuitterEtat() {
  return !FAttente || !FAttente->GetAttenteEnCours();
}

bool TMachineAEtatsClientVesk::PasserEtatSuivant() {
  if (!FDemarree || FVerrouillee || FFile.empty() || !PeutQuitterEtat()) return false;
  TEtatConnexionClient* const nouveau = FFile.front();
  // The head is removed and made current before either handler runs. A handler that calls Aller
  // thus adds behind the remaining moves, and EtatCourant() already gives the new state during
  // SurQuitte.
  FFile.erase(FFile.begin());
  TEtatConnexionClient* const ancien = FEtatCourant;
  FEtatCourant = nouveau;
  if (ancien) {
    try {
      ancien->SurQuitte(nouveau);
    } catch (const std::exception& e) {
      // A failure while leaving goes to the old state's own handler and doesn't prevent the new
      // state from being entered.
      ancien->SurErreurQuitte(*this, e);
    }
  }
  if (nouveau) {
    try {
      nouveau->SurArrive(*this, ancien);
    } catch (const std::exception& e) {
      nouveau->SurErreurArrive(*this, e);
    }
  }
  FEvenements.GetInvocateur<TEvenementTransitionEtat>()->GetInvocateur()(ancien, nouveau);
  return true;
}

// A step does one thing: after a transition it returns false at once, and the new state gets its
// first TraiterEtat on the next step. When a blocking wait prevents the move, the current state is
// still given its work.
bool TMachineAEtatsClientVesk::ExecuterEtape() {
  if (!FDemarree || FVerrouillee) return true;
  if (PasserEtatSuivant()) return false;
  if (!FEtatCourant) return true;
  try {
    return FEtatCourant->TraiterEtat(*this);
  } catch (const std::exception& e) {
    FEtatCourant->SurErreurTraiterEtat(*this, e);
    // A failed step counts as idle, whatever the state's error handler did.
    return true;
  }
}

// The class is checked at run time before the cast. Null, for no state or a state outside this
// family, makes the three Demander methods do nothing.
TEtatConnexionClientVesk* TMachineAEtatsClientVesk::EtatVesk() const {
  return FEtatCourant && FEtatCourant->ClasseType().HeriteDe(TEtatConnexionClientVesk::Classe())
             ? static_cast<TEtatConnexionClientVesk*>(FEtatCourant)
             : nullptr;
}

void TMachineAEtatsClientVesk::DemanderFinDeconnexion() {
  if (TEtatConnexionClientVesk* etat = EtatVesk(); etat && etat->PermetFinDeconnexion())
    AllerDeconnecte();
}

// A request the current state refuses is dropped, not kept for a later state.
void TMachineAEtatsClientVesk::DemanderConnexion() {
  if (TEtatConnexionClientVesk* etat = EtatVesk(); etat && etat->PermetConnexion())
    ConnecterServeur();
}

void TMachineAEtatsClientVesk::DemanderDeconnexion() {
  if (TEtatConnexionClientVesk* etat = EtatVesk(); etat && etat->PermetDeconnexion())
    DeconnecterServeur();
}

void TMachineAEtatsClientVesk::AllerDeconnecte() { Aller<TEtatDeconnecte>(); }

void TMachineAEtatsClientVesk::ConnecterServeur() {
  // Queued before the connection is opened, so that states queued by events during Connecter come
  // after it.
  Aller<TEtatEnCoursDeConnexion>();
  FModuleClient->Connecter(FInformations->GetAdresseServeur(),
                           static_cast<uint16_t>(FInformations->GetPortServeur()));
  FMarqueConnexion = FInformations->GetMarqueConnexion();
}

void TMachineAEtatsClientVesk::DeconnecterServeur() {
  // An inactive module has no connection to close, so the state is queued here. Otherwise the move
  // comes from the events of the closing connection, in SurDesactivationConnecteur or
  // SurDeconnexionInterlocuteur.
  if (!FModuleClient->EstActif())
    Aller<TEtatEnCoursDeDeconnexion>();
  else
    FModuleClient->Deconnecter();
}

// Runs the checks in order and stops at the first failure, which closes the connection and returns
// false. SurServeurCompatible is reached only when they have passed.
bool TMachineAEtatsClientVesk::TraiterInterlocuteurPret() {
  // Looked up again because the server may have left between the queuing of the state and this
  // step.
  const IPtr<IInterlocuteur> serveur =
      ChercherInterlocuteurParRole(FInterlocuteurApp, kRoleServicesServeur);
  if (!serveur) {
    FModuleClient->Deconnecter();
    return false;
  }
  const TGUID id = serveur->GetIdentifiant();
  if (ItineraireContientRole(FInterlocuteurApp->GetItineraire(id), kRoleAdministrationTcp)) {
    // Reported without the server's address and port, unlike the disconnection reasons.
    SignalerEvenement(ChargerChaine(MachineAEtatsClientVesk_RS_PortAdministration), u"", false);
    FModuleClient->Deconnecter();
    return false;
  }
  uint8_t options = 0;
  const IPtr<IInformationApplication> application =
      LireInfoAppInterlocuteur(FInterlocuteurApp, id, options);
  if (!application) {
    // A server that does not say what it is cannot be checked.
    FModuleClient->Deconnecter();
    return false;
  }
  uint8_t detail = 0;
  const uint8_t resultat = EvaluerCompatibilite(*application, detail);
  // Result 6 skips the update; 0 to 5 are offered to LancerMaj first. An update under way ends the
  // connection even for a result ApplicationsCompatibles would accept, and no incompatibility is
  // then reported.
  if (resultat != 6 && LancerMaj(application->GetVersionApplication(), resultat)) {
    FModuleClient->Deconnecter();
    return false;
  }
  if (!ApplicationsCompatibles(resultat)) {
    SignalerIncompatibilite(*application, detail);
    FModuleClient->Deconnecter();
    return false;
  }
  SurServeurCompatible();
  return true;
}

void TMachineAEtatsClientVesk::SurConnexionInterlocuteur(
    const IPtr<IInterlocuteur>& AInterlocuteur) {
  // Roles are bits: 520 (512 + 8) passes, since 520 & 8 is 8, while 512 alone is ignored.
  if (!AInterlocuteur || (AInterlocuteur->GetRoles() & kRoleServicesServeur) == 0) return;
  AvantInterlocuteurPret();
  AInterlocuteur->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotifCSDeconnexion>()
      ->Ajouter(IPtr<IInterface>(FNotifDeconnexion.get()));
  Aller<TEtatInterlocuteurPret>();
}

void TMachineAEtatsClientVesk::SurDeconnexionInterlocuteur(
    const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (!AInterlocuteur) return;
  const int32_t roles = AInterlocuteur->GetRoles();
  // The service role is tested first: roles 0x1008 lead to TEtatEnCoursDeDeconnexion, 0x1000 alone
  // to TEtatADeconnecter, and neither bit to no move.
  if ((roles & kRoleServicesServeur) != 0) {
    // Removes the same receiver that SurConnexionInterlocuteur added, keeping the two calls
    // paired.
    AInterlocuteur->GetGestionnaireInvocateursMultiples()
        .GetInvocateur<INotifCSDeconnexion>()
        ->Retirer(IPtr<IInterface>(FNotifDeconnexion.get()));
    ApresDeconnexionInterlocuteur();
    Aller<TEtatEnCoursDeDeconnexion>();
  } else if ((roles & kRoleADeconnecter) != 0) {
    Aller<TEtatADeconnecter>();
  }
}

void TMachineAEtatsClientVesk::SurErreurInterlocuteur(const IPtr<IInterlocuteur>&, const String&,
                                                      TypeGenresErreurInterlocuteur AGenres) {
  // Other kinds of error cause no move here; even this one acts only if the current state permits
  // the end of the disconnection.
  if (AGenres.Contient(TypeGenreErreurInterlocuteur::gei_ReconnexionInutile))
    DemanderFinDeconnexion();
}

// May follow the server interlocutor's departure, which queues the same state; the second request
// has no effect while that state still ends the queue.
void TMachineAEtatsClientVesk::SurDesactivationConnecteur() { Aller<TEtatEnCoursDeDeconnexion>(); }

// Records why the server is ending the connection and tells the user; it neither disconnects nor
// queues a state. What differs by reason is automatic reconnection: switched off, switched on or
// left as it was.
void TMachineAEtatsClientVesk::SurRaisonDeconnexion(TypeModeDeconnexionApplicatif AMode,
                                                    int64_t ADelaiMs, StringView, StringView) {
  switch (AMode) {
    case MDA_DeconnexionParAdministrateur:
      SignalerEvenement(ChargerChaine(MachineAEtatsClientVesk_RS_InterrompueParAdministrateur),
                        u"");
      FInformations->SetReconnexionAutomatique(false);
      break;
    case MDA_ArretFonctionServeur:
      SignalerEvenement(ChargerChaine(MachineAEtatsClientVesk_RS_InterrompueParAdministrateur),
                        u"");
      break;
    case MDA_AdresseIpInterditeACeTypeDeClient:
      SignalerEvenement(Format(ChargerChaine(MachineAEtatsClientVesk_RS_AdresseInterdite),
                               {FInformationApplication->GetLibelleApplication()}),
                        u"");
      FInformations->SetReconnexionAutomatique(false);
      break;
    case MDA_AdresseIpBlacklistee:
      // The delay becomes a deadline on the local tick: received at 1,000,000 with a delay of
      // 30,000, the suspension ends at 1,030,000.
      FFinSuspension = MaintenantTick() + ADelaiMs;
      SignalerEvenement(ChargerChaine(MachineAEtatsClientVesk_RS_Blacklistee),
                        ChargerChaine(MachineAEtatsClientVesk_RS_AccesSuspendu));
      break;
    case MDA_DeconnexionParAdministrateurAvantRedemarrage:
      SignalerEvenement(ChargerChaine(MachineAEtatsClientVesk_RS_InterrompueAvantRemiseEnService),
                        u"");
      // Set to true even if an earlier reason had switched it off, as the server is due to return.
      FInformations->SetReconnexionAutomatique(true);
      break;
    default:
      break;
  }
}

void TMachineAEtatsClientVesk::SignalerEvenement(StringView AMessage, StringView ATitre,
                                                 bool AAvecServeur) {
  TypeInfosMessageReseau infos;
  // The module is null after Arreter; the message is then still sent, without address or port.
  if (AAvecServeur && FModuleClient) {
    infos.AdresseIpServeur = FModuleClient->GetAdresseServeur();
    infos.PortTCPServeur = FModuleClient->GetPortServeur();
  }
  infos.StrMessage = AMessage;
  infos.StrTitre = ATitre;
  SignalerEvenementReseau(infos);
}

void TMachineAEtatsClientVesk::Signaler(TypeEvenementMachineClient AEvenement) {
  FEvenements.GetInvocateur<TEvenementMachineClient>()->GetInvocateur()(AEvenement);
}
