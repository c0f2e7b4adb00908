/*
 * Lets the consoles of one machine learn that a relay has started, through two named pipes that
 * one of them owns. A receiver first tries to own both pipes; a refusal makes it a client of the
 * owner's diffusion pipe, and a lost or failed client link sends it back to trying ownership. A
 * relay's signal reaches the owner's declaration pipe, is deferred, reloads the local servers and
 * is then passed through the diffusion pipe to the clients, which reload theirs. Role changes run
 * as deferred treatments, outside the events that ask for them. Events and treatments reach the
 * receiver through a shared indirect reference that its destructor empties first.
 */
#include "console/application/GestionSignalementServeursAdministrables.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientTubeNomme.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurServeurTubesNommes.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "console/application/GestionServeursAdministres.h"

namespace {

// Given to the connectors of both roles, so the owner's pipes and the client's link change version
// together.
constexpr int32_t kVersionProtocoleSignalement = 17;
// Duplex, first instance, overlapped: a name another console holds is refused.
constexpr uint32_t kModeOuvertureProprietaire = 0x40080003;
constexpr uint32_t kAccesSignalement = 0xC0000000;
// The service flags of the console's signalling descriptions and of their one method.
constexpr int32_t kAutorisationsServiceSignalement = 128;
constexpr int32_t kAutorisationsMethodeSignalement = 256;

template <class I>
IPtr<IInfoServiceInvocable> DescriptionSignalement() {
  const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<I>::Declaration(), kAutorisationsServiceSignalement);
  info->ChercherMethode(u"SignalerDemarrageServeur")
      ->SetAutorisationsSpeciales(kAutorisationsMethodeSignalement);
  return info;
}

// The notice's proxy on the owner's diffusion interlocutor, for the clients (512).
class TImplNotifieurSignalementServeurAdministrable final : public TDeclProxyNotification {
 public:
  using TDeclProxyNotification::TDeclProxyNotification;

 protected:
  void DefinirProxies() override {
    // The client type here is the one OuvrirTubesProprietaire gives to the notification invoker
    // and DevenirClient gives to its connector's factory; the three have to stay the same for a
    // notice to find its clients.
    Declarer(TProxyGeneriqueServiceInvocable::CreerPour<INotifieurSignalementServeurAdministrable>(
        DescriptionSignalement<INotifieurSignalementServeurAdministrable>(),
        kTypeClientDiffusionSignalement, true));
  }
};

// Each call builds a new factory with its own timeout manager, so the owner's two pipes do not
// share one; only the wait object is common to them.
IPtr<IFabriqueInvocateursInterlocuteurs> FabriqueInvocateurs(uint32_t ATypeClient,
                                                             const IPtr<IAttente>& AAttente) {
  return CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
      ATypeClient, AAttente,
      CreerReference<IGestionAttenteMaxInterlocuteur, TTimeoutInterlocuteur>());
}

// Watches one owner's interlocutor: an error before any peer reached it is its listener refused.
class TAbonneInterlocuteurRoleProprietaire final : public TAbonneInterlocuteurMuet {
 public:
  KZ_CLASSE(TAbonneInterlocuteurRoleProprietaire, TAbonneInterlocuteurMuet)
  explicit TAbonneInterlocuteurRoleProprietaire(IPtr<TLienSignalement> ALien)
      : FLien(std::move(ALien)) {}

  void SurConnexion(const IPtr<IInterlocuteur>&) override { FPairVenu = true; }
  void SurErreur(const IPtr<IInterlocuteur>& AInterlocuteur, const String&,
                 TypeGenresErreurInterlocuteur) override {
    // Once a peer has connected, the listener evidently works, so a later error concerns a link
    // and must not cost the console its role. For example, a relay that connects and then breaks
    // off leaves the owner in place.
    if (FPairVenu) return;
    if (TGestionSignalementServeursAdministrables* recepteur = FLien->GetObjet())
      recepteur->EchecProprietaire(AInterlocuteur);
  }

 private:
  const IPtr<TLienSignalement> FLien;
  // Never goes back to false, so a subscriber serves a single interlocutor: each opening creates a
  // new one for each pipe.
  bool FPairVenu = false;
};

// The owner's notices, on a client, passed to the receiver while it lives.
class TRelaisNotifieurSignalement final
    : public TImplemente<TObjetInterfacable, INotifieurSignalementServeurAdministrable> {
 public:
  KZ_CLASSE(TRelaisNotifieurSignalement, TObjetInterfacable)
  explicit TRelaisNotifieurSignalement(IPtr<TLienSignalement> ALien)
      : TImplemente(true), FLien(std::move(ALien)) {}

  void SignalerDemarrageServeur() override {
    // The reload runs directly inside the notice here, whereas the owner's service defers it.
    if (TGestionSignalementServeursAdministrables* recepteur = FLien->GetObjet())
      recepteur->SignalerDemarrageServeur();
  }

 private:
  const IPtr<TLienSignalement> FLien;
};

void LibererInterlocuteur(IPtr<IInterlocuteur>& AInterlocuteur) {
  // The reference is moved out of the caller's field before the link is stopped, so code called
  // back during the stop does not meet a half-closed link there. The local reference keeps the
  // object alive until Fermer has returned.
  const IPtr<IInterlocuteur> interlocuteur = std::move(AInterlocuteur);
  if (!interlocuteur) return;
  try {
    interlocuteur->ActiverConnecteur(false);
  } catch (const std::exception&) {
    // A link that cannot stop cleanly is closed all the same.
  }
  interlocuteur->Fermer();
}

}  // namespace

// Opens no pipe itself: it derives the two names and queues a first attempt at the owner role. A
// name X gives X\Declaration for the relays' signals and X\Diffusion for the notices to the other
// consoles.
TGestionSignalementServeursAdministrables::TGestionSignalementServeursAdministrables(
    TGestionServeursAdministres* AGestionServeurs,
    IPtr<IGestionTraitementDiffere> ATraitementDiffere, StringView ANomTube,
    IPtr<IAttente> AAttente, IPtr<IRefJsonObject> AInfoProtection)
    : TImplemente(true),
      FGestionServeurs(AGestionServeurs),
      FTraitementDiffere(std::move(ATraitementDiffere)),
      FAttente(std::move(AAttente)),
      FInfoProtection(std::move(AInfoProtection)),
      FNomTubeDeclaration(String(ANomTube) + u"\\Declaration"),
      FNomTubeDiffusion(String(ANomTube) + u"\\Diffusion"),
      FLien(CreerReference<TReferenceIndirecte<TGestionSignalementServeursAdministrables>>(this)) {
  // Both interfaces are registered before a role is queued, since the owner serves the first and
  // notifies through the second, which the client receives.
  TRegistreServicesInvocables::Enregistrer<IServiceSignalerServeurAdministrable>();
  TRegistreServicesInvocables::Enregistrer<INotifieurSignalementServeurAdministrable>();
  // Without a pipe name neither role can ever be taken.
  if (!ANomTube.empty()) MettreEnFile(true);
}

TGestionSignalementServeursAdministrables::~TGestionSignalementServeursAdministrables() {
  // Must come first: events raised while the links close, and treatments still queued, then find
  // no receiver instead of one being destroyed.
  FLien->SetObjet(nullptr);
  LibererProprietaire();
  LibererClient();
}

// Answers false when there is no application object, so the roles and reloads then run as usual.
bool TGestionSignalementServeursAdministrables::Terminaison() {
  const TApplication* application = Application();
  return application && application->GetTerminated();
}

void TGestionSignalementServeursAdministrables::MettreEnFile(bool AProprietaire) {
  // Stays raised until the queued role change starts. Meanwhile EchecProprietaire and FermerClient
  // return at once, so if both owner pipes are refused, the first refusal queues the client role
  // and the second adds nothing.
  FChangementEnFile = true;
  if (!FTraitementDiffere) return;
  FTraitementDiffere->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereGestionSignalementServeur>(
          IPtr<TLienSignalement>(FLien.get()), AProprietaire),
      false);
}

void TGestionSignalementServeursAdministrables::OuvrirTubesProprietaire() {
  if (Terminaison()) return;
  // Lowered only after the termination test: when the application is ending the flag stays raised,
  // and later failures queue no further change.
  FChangementEnFile = false;
  // The client, whose owner is gone, goes before the names are tried.
  LibererClient();
  // An instance of our own left open from an earlier attempt would make the first-instance mode
  // refuse the new pipe, just as another console's would.
  LibererProprietaire();
  // Owner from the first activation: a refusal may come while the second one waits.
  FRole = TypeRole::Proprietaire;
  try {
    const IPtr<TLienSignalement> lien(FLien.get());
    const auto declaration = CreerReference<TConnecteurServeurTubesNommes>(
        FAttente, FNomTubeDeclaration, FabriqueInvocateurs(kRolesProprietaireSignalement, FAttente),
        kVersionProtocoleSignalement, kModeOuvertureProprietaire, 0);
    // The relays run as the service user.
    declaration->SetClientServiceAutorise(true);
    FInterlocuteurDeclaration = CreerReference<IInterlocuteur, TInterlocuteurServiceCommunication>(
        kRolesProprietaireSignalement, IPtr<IConnecteurServiceCommunication>(declaration.get()),
        FInfoProtection, true, nullptr, nullptr);
    // The subscriber and the service are in place before the activation below, so a refusal is
    // heard and a relay that connects at once finds the service.
    FAbonneDeclaration =
        CreerReference<IAbonneInterlocuteur, TAbonneInterlocuteurRoleProprietaire>(lien);
    FInterlocuteurDeclaration->GetAbonnes()->Ajouter(IPtr<IInterface>(FAbonneDeclaration.get()));
    CreerServiceInvocable<TServiceSignalerServeurAdministrable>(
        FInterlocuteurDeclaration->GetListeProxies(), lien, FTraitementDiffere);
    FInterlocuteurDeclaration->ActiverConnecteur(true);

    // No service client is authorised on this pipe, unlike the declaration one: its clients are
    // the other consoles' receivers, not the relays.
    const auto diffusion =
        CreerReference<IConnecteurServiceCommunication, TConnecteurServeurTubesNommes>(
            FAttente, FNomTubeDiffusion,
            FabriqueInvocateurs(kRolesProprietaireSignalement, FAttente),
            kVersionProtocoleSignalement, kModeOuvertureProprietaire, 0);
    FInterlocuteurDiffusion = CreerReference<IInterlocuteur, TInterlocuteurServiceCommunication>(
        kRolesProprietaireSignalement, diffusion, FInfoProtection, true, nullptr, nullptr);
    FAbonneDiffusion =
        CreerReference<IAbonneInterlocuteur, TAbonneInterlocuteurRoleProprietaire>(lien);
    FInterlocuteurDiffusion->GetAbonnes()->Ajouter(IPtr<IInterface>(FAbonneDiffusion.get()));
    // Binds the notice's proxy to the invoker that TraiterSignalementDemarrage later calls. It is
    // done before the activation so that the first client can already be notified.
    TDeclProxyNotification::Declarer<TImplNotifieurSignalementServeurAdministrable>(
        FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiples(),
        InstancierInvocateurNotification(FInterlocuteurDiffusion, kTypeClientDiffusionSignalement));
    FInterlocuteurDiffusion->ActiverConnecteur(true);
  } catch (const std::exception&) {
    // Neither pipe is kept if either one fails to open, so a console does not stay owner of half
    // the pair.
    LibererProprietaire();
    // The flag was lowered at the start of this attempt, so finding it raised means that
    // EchecProprietaire has already queued the client role during the opening; a second request
    // would repeat the change.
    if (!FChangementEnFile) MettreEnFile(false);
  }
}

void TGestionSignalementServeursAdministrables::DevenirClient() {
  if (Terminaison()) return;
  FChangementEnFile = false;
  // After a refusal the owner's interlocutors are still held, only without their subscribers. A
  // console that obtained the declaration pipe but was refused the diffusion one gives up the
  // first here, which leaves both names to one owner.
  LibererProprietaire();
  LibererClient();
  const IPtr<TLienSignalement> lien(FLien.get());
  const auto connecteur =
      CreerReference<IConnecteurServiceCommunication, TConnecteurClientTubeNomme>(
          FAttente, FNomTubeDiffusion,
          FabriqueInvocateurs(kTypeClientDiffusionSignalement, FAttente),
          kVersionProtocoleSignalement, kAccesSignalement, 0);
  FInterlocuteurClient = CreerReference<IInterlocuteur, TInterlocuteurServiceCommunication>(
      kRolesClientSignalement, connecteur, FInfoProtection, false, nullptr, nullptr);
  FAbonneClient = CreerReference<IAbonneInterlocuteur, TAbonneInterlocuteurRoleClient>(lien);
  FInterlocuteurClient->GetAbonnes()->Ajouter(IPtr<IInterface>(FAbonneClient.get()));
  // Receives the owner's notices once SurConnexionProprietaire has loaded the owner's proxies on
  // the same invokers. FNotifieurClient keeps it so that FermerClient and LibererClient can take
  // out this very object.
  FNotifieurClient =
      CreerReference<INotifieurSignalementServeurAdministrable, TRelaisNotifieurSignalement>(lien);
  FInterlocuteurClient->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotifieurSignalementServeurAdministrable>()
      ->Ajouter(IPtr<IInterface>(FNotifieurClient.get()));
  // Set before the activation because FermerClient does nothing in another role: an error during
  // the start, or the exception caught below, would otherwise not lead back to the owner role.
  FRole = TypeRole::Client;
  try {
    FInterlocuteurClient->ActiverConnecteur(true);
  } catch (const std::exception&) {
    // No event will come from a link that did not start: the owner role is tried again.
    FermerClient();
  }
}

void TGestionSignalementServeursAdministrables::SurConnexionProprietaire(
    const IPtr<IInterlocuteur>& AProprietaire) {
  // Only one owner is bound at a time; a connection that comes while one is held, or after the
  // client role has ended, is ignored.
  if (FRole != TypeRole::Client || !FInterlocuteurClient || FProprietaire) return;
  // The roles must equal the owner's set exactly; a peer with more or fewer roles is not bound.
  if (!AProprietaire->EstImage() || AProprietaire->GetRoles() != kRolesProprietaireSignalement)
    return;
  AProprietaire->ChargerProxies(&FInterlocuteurClient->GetGestionnaireInvocateursMultiples());
  // Recorded only after the proxies have loaded. If loading raises, the field stays empty,
  // LibererClient has nothing to unload, and the calling subscriber closes the client.
  FProprietaire = AProprietaire;
}

void TGestionSignalementServeursAdministrables::SurDeconnexionProprietaire(
    const IPtr<IInterlocuteur>& AProprietaire) {
  // The end of a peer that was not bound as owner changes nothing here.
  if (!FProprietaire || AProprietaire != FProprietaire) return;
  // Taken out of the field before unloading, so that LibererClient does not unload the same
  // proxies a second time.
  const IPtr<IInterlocuteur> proprietaire = std::move(FProprietaire);
  if (FInterlocuteurClient) {
    try {
      proprietaire->DechargerProxies(&FInterlocuteurClient->GetGestionnaireInvocateursMultiples());
    } catch (const std::exception&) {
      // The owner is gone: its proxies are dropped whatever they raise.
    }
  }
  FermerClient();
}

void TGestionSignalementServeursAdministrables::FermerClient() {
  // A failed start, a link error and the owner's departure all lead here, possibly for the same
  // loss; the first one queues the change and the flag stops the others. The role itself stays
  // Client until LibererClient runs.
  if (FRole != TypeRole::Client || FChangementEnFile) return;
  // Deaf from now on; released when the owner role is tried, outside this event.
  if (FInterlocuteurClient) {
    FInterlocuteurClient->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonneClient.get()));
    FInterlocuteurClient->GetGestionnaireInvocateursMultiples()
        .GetInvocateur<INotifieurSignalementServeurAdministrable>()
        ->Retirer(IPtr<IInterface>(FNotifieurClient.get()));
  }
  if (Terminaison()) return;
  MettreEnFile(true);
}

// Gives up the owner role as a whole when either pipe is refused. It only unsubscribes and queues
// the client role: it runs inside an event of one of these interlocutors, so closing them is left
// to DevenirClient.
void TGestionSignalementServeursAdministrables::EchecProprietaire(
    const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (FRole != TypeRole::Proprietaire || FChangementEnFile) return;
  // A late error from an interlocutor that has since been replaced must not end the present role.
  if (AInterlocuteur != FInterlocuteurDeclaration && AInterlocuteur != FInterlocuteurDiffusion)
    return;
  if (FInterlocuteurDeclaration)
    FInterlocuteurDeclaration->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonneDeclaration.get()));
  // May still be null when the declaration pipe is refused before the diffusion one has been
  // built. The opening then continues, and a refusal of the second pipe is stopped by the flag.
  if (FInterlocuteurDiffusion)
    FInterlocuteurDiffusion->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonneDiffusion.get()));
  if (Terminaison()) return;
  MettreEnFile(false);
}

void TGestionSignalementServeursAdministrables::LibererProprietaire() {
  // The subscribers leave before the links close, so closing is not taken for a refusal. After
  // EchecProprietaire they have already been removed, so Retirer must accept a subscriber that is
  // no longer in the list.
  if (FInterlocuteurDeclaration && FAbonneDeclaration)
    FInterlocuteurDeclaration->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonneDeclaration.get()));
  if (FInterlocuteurDiffusion && FAbonneDiffusion)
    FInterlocuteurDiffusion->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonneDiffusion.get()));
  FAbonneDeclaration = nullptr;
  FAbonneDiffusion = nullptr;
  LibererInterlocuteur(FInterlocuteurDeclaration);
  LibererInterlocuteur(FInterlocuteurDiffusion);
  // Cleared only if it is the owner's, so the call leaves a client role untouched; LibererClient
  // keeps the same rule for its own. Neither of them touches FChangementEnFile.
  if (FRole == TypeRole::Proprietaire) FRole = TypeRole::Aucun;
}

void TGestionSignalementServeursAdministrables::LibererClient() {
  if (FInterlocuteurClient) {
    TGestionnaireInvocateursMultiplesCS& invocateurs =
        FInterlocuteurClient->GetGestionnaireInvocateursMultiples();
    // Unloading comes first, while the client's interlocutor and its invokers still exist. An
    // error is swallowed so that the rest of the release goes on.
    if (FProprietaire) {
      try {
        FProprietaire->DechargerProxies(&invocateurs);
      } catch (const std::exception&) {
      }
    }
    if (FNotifieurClient)
      invocateurs.GetInvocateur<INotifieurSignalementServeurAdministrable>()->Retirer(
          IPtr<IInterface>(FNotifieurClient.get()));
    // Without this, closing the link could reach FermerClient while the role is still Client and
    // queue an owner attempt nobody asked for.
    if (FAbonneClient)
      FInterlocuteurClient->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonneClient.get()));
  }
  FProprietaire = nullptr;
  FNotifieurClient = nullptr;
  FAbonneClient = nullptr;
  LibererInterlocuteur(FInterlocuteurClient);
  if (FRole == TypeRole::Client) FRole = TypeRole::Aucun;
}

// The client's end of the chain: it reloads and passes nothing on, so a notice goes no further
// than the consoles bound to the owner.
void TGestionSignalementServeursAdministrables::SignalerDemarrageServeur() {
  if (Terminaison()) return;
  RechargerServeursLocaux();
}

// The owner's end of the chain: it reloads its own servers first, then notifies the clients. The
// notice carries no data, so each client that receives it reads the servers again for itself.
void TGestionSignalementServeursAdministrables::TraiterSignalementDemarrage() {
  if (Terminaison()) return;
  RechargerServeursLocaux();
  // The registry's subscribers may have changed the role meanwhile.
  if (FRole != TypeRole::Proprietaire || !FInterlocuteurDiffusion) return;
  FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotifieurSignalementServeurAdministrable>()
      ->GetInvocateurDe<INotifieurSignalementServeurAdministrable>()
      ->SignalerDemarrageServeur();
}

void TGestionSignalementServeursAdministrables::RechargerServeursLocaux() {
  // The reload notifies the registry's subscribers, whose code therefore runs before this returns;
  // callers must test their state again afterwards.
  if (FGestionServeurs) FGestionServeurs->ChargerServeursLocaux(true);
}

TServiceSignalerServeurAdministrable::TServiceSignalerServeurAdministrable(
    TListeProxiesServicesInvocables& AListe, IPtr<TLienSignalement> ALien,
    IPtr<IGestionTraitementDiffere> ATraitementDiffere)
    : TImplemente(AListe),
      FLien(std::move(ALien)),
      FTraitementDiffere(std::move(ATraitementDiffere)) {}

void TServiceSignalerServeurAdministrable::DeclarerProxy() {
  // Offered to the relays' signalling clients (2048).
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSignalerServeurAdministrable>(
      DescriptionSignalement<IServiceSignalerServeurAdministrable>(), kRolesClientSignalement,
      false));
}

void TServiceSignalerServeurAdministrable::SignalerDemarrageServeur() {
  // Without a deferred queue, or once the application is ending, the relay's signal is dropped.
  if (!FTraitementDiffere || TGestionSignalementServeursAdministrables::Terminaison()) return;
  // The reload and the diffusion are left to a deferred treatment rather than run inside the
  // relay's call.
  FTraitementDiffere->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereSignalementDemarrageServeur>(FLien),
      true);
}

TTraitementDiffereGestionSignalementServeur::TTraitementDiffereGestionSignalementServeur(
    IPtr<TLienSignalement> ALien, bool AProprietaire)
    : FLien(std::move(ALien)), FProprietaire(AProprietaire) {
  FNom = u"TTraitementDiffereGestionSignalementServeur";
}

uint8_t TTraitementDiffereGestionSignalementServeur::Etat(bool AArretEnCours) {
  // Tested before the base class is asked, so a treatment whose receiver has gone answers 2
  // whatever its own state. Executer tests again, since the receiver may go between the two calls.
  if (!FLien->GetObjet()) return 2;
  return TTraitementDiffere::Etat(AArretEnCours);
}

void TTraitementDiffereGestionSignalementServeur::Executer() {
  TGestionSignalementServeursAdministrables* recepteur = FLien->GetObjet();
  if (!recepteur || TGestionSignalementServeursAdministrables::Terminaison()) return;
  // Keeps the receiver alive to the end of the role change, even if an event raised by opening or
  // closing a link releases its last other reference.
  const IPtr<IInterface> garde(recepteur->CommeInterface());
  try {
    if (FProprietaire)
      recepteur->OuvrirTubesProprietaire();
    else
      recepteur->DevenirClient();
  } catch (const std::exception&) {
    // Not shown: the roles are tried again at the next failure.
  }
}

TTraitementDiffereSignalementDemarrageServeur::TTraitementDiffereSignalementDemarrageServeur(
    IPtr<TLienSignalement> ALien)
    : FLien(std::move(ALien)) {
  FNom = u"TTraitementDiffereSignalementDemarrageServeur";
}

uint8_t TTraitementDiffereSignalementDemarrageServeur::Etat(bool AArretEnCours) {
  // Same rule as for the role change: no receiver, no work left.
  if (!FLien->GetObjet()) return 2;
  return TTraitementDiffere::Etat(AArretEnCours);
}

void TTraitementDiffereSignalementDemarrageServeur::Executer() {
  TGestionSignalementServeursAdministrables* recepteur = FLien->GetObjet();
  if (!recepteur) return;
  // The reload runs subscribers' code that may empty the registry and release the receiver; this
  // reference keeps it valid until the clients have been notified.
  const IPtr<IInterface> garde(recepteur->CommeInterface());
  recepteur->TraiterSignalementDemarrage();
}

TAbonneInterlocuteurRoleClient::TAbonneInterlocuteurRoleClient(IPtr<TLienSignalement> ALien)
    : FLien(std::move(ALien)) {}

void TAbonneInterlocuteurRoleClient::SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  TGestionSignalementServeursAdministrables* recepteur = FLien->GetObjet();
  if (!recepteur) return;
  try {
    recepteur->SurConnexionProprietaire(AInterlocuteur);
  } catch (const std::exception&) {
    // An owner whose notices cannot be bound is left: the owner role is tried again.
    recepteur->FermerClient();
  }
}

void TAbonneInterlocuteurRoleClient::SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (TGestionSignalementServeursAdministrables* recepteur = FLien->GetObjet())
    recepteur->SurDeconnexionProprietaire(AInterlocuteur);
}

// Unlike the owner's subscriber, this one keeps no record of an earlier connection: an error
// counts before and after the owner was reached, and either way the owner role is queued.
void TAbonneInterlocuteurRoleClient::SurErreur(const IPtr<IInterlocuteur>&, const String&,
                                               TypeGenresErreurInterlocuteur) {
  // On this layer every error reaches the subscribers with the client's own interlocutor: a
  // link in error has lost its owner or never reached one.
  if (TGestionSignalementServeursAdministrables* recepteur = FLien->GetObjet())
    recepteur->FermerClient();
}
