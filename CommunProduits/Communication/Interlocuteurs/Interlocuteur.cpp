/*
 * Carries requests, answers, channel keys and channel closings between endpoints known by GUID,
 * and executes the requests whose route ends here. Raw bytes enter through TraiterMessage, which
 * first tries to pass them on still encoded and decodes them into a local call when the next hop
 * is null. AcheminerRequete and AcheminerReponse wrap both paths, so that a failure becomes an
 * answer on the first and a trace on the second. Traffic needs an active object, meaning a filled
 * routing table; deactivation also drops the proxies and cancels the pending exchanges. An image
 * starts without proxies and queues the notifications it receives until ChargerProxies has run.
 */
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"

#include <limits>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/RemiseFinale.h"
#include "CommunProduits/Communication/Interlocuteurs/ServiceGestionProxies.h"
#include "CommunProduits/Communication/Interlocuteurs/ServiceVerificationContraintesApplicatives.h"
#include "CommunProduits/Communication/Services/BlocDonneesAnnexes.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

KZ_CHAINE_RESSOURCE(Interlocuteur, CanalFerme, u"Le canal de communication a été fermé.");

// Exchange number 0 marks a one-way message whatever its flags are. Number 7 expects an answer,
// unless kMessageSansReponse is set.
bool ReponseAttendue(int32_t ANumeroEchange, int32_t AAutorisations) {
  return ANumeroEchange != 0 && (AAutorisations & kMessageSansReponse) == 0;
}

// AModele receives the GUID text as its one argument. ASilencieux selects the exception type;
// request routing sets it for messages that carry kMessageVenuDUnCanal.
[[noreturn]] void LeverRoutageImpossible(const char16_t* AModele, const TGUID& AId,
                                         bool ASilencieux) {
  const String message = Format(AModele, {AId.Texte()});
  if (ASilencieux) throw ERoutageImpossibleSilencieux(message);
  throw ERoutageImpossible(message);
}

// The current request of an interlocutor, restored when its execution ends, however it ends.
class TRequeteEnCours {
 public:
  // The old values are copied in the initialiser list, before the body overwrites the fields.
  // Scopes nest like a stack: if request A triggers request B, the fields go from A to B and back
  // to A.
  TRequeteEnCours(TGUID& ASource, int32_t& ANumero, const TGUID& ANouvelleSource,
                  int32_t ANouveauNumero)
      : FSource(ASource), FNumero(ANumero), FSourceAvant(ASource), FNumeroAvant(ANumero) {
    FSource = ANouvelleSource;
    FNumero = ANouveauNumero;
  }
  // A copy would restore the fields a second time, possibly over the values of a later request.
  TRequeteEnCours(const TRequeteEnCours&) = delete;
  TRequeteEnCours& operator=(const TRequeteEnCours&) = delete;
  ~TRequeteEnCours() {
    FSource = FSourceAvant;
    FNumero = FNumeroAvant;
  }

 private:
  TGUID& FSource;
  int32_t& FNumero;
  TGUID FSourceAvant;
  int32_t FNumeroAvant;
};

// A failing subscriber does not keep the others from being told.
IPtr<IInvocateurMultipleInterface> NouveauInvocateurAbonnes() {
  return InstancierInvocateurMultiple(EntreeServiceInvocable<IAbonneInterlocuteur>(),
                                      geiPoursuivre);
}

// Without an IdOrig, the new GUID serves as both identifier and origin. CreerImage supplies one,
// so an image has its own identifier but the origin it was given.
TypeIdentiteRoutage IdentiteRoutage(const TypeOptionsInterlocuteur& AOptions) {
  const TGUID identifiant = NouveauGuid();
  return {identifiant, AOptions.IdOrig.value_or(identifiant), AOptions.Isolation,
          AOptions.IdIsolation, AOptions.EtapesItineraireMax};
}

}  // namespace

// An image starts with its proxies not loaded, since they come from the peer; otherwise the
// services are created locally and count as loaded from the start. SetActif comes last because it
// uses the routing, the format class and the proxy list set up before it.
TInterlocuteur::TInterlocuteur(const TypeOptionsInterlocuteur& AOptions)
    : TImplemente(true),
      FRoles(AOptions.Roles),
      FConnecteur(AOptions.Connecteur ? As<IConnecteurInterlocuteur>(AOptions.Connecteur)
                                      : nullptr),
      FEstImage(AOptions.EstImage),
      FClasseFormat(AOptions.ClasseFormat ? AOptions.ClasseFormat : TFSTout::Classe()),
      FIdDeclarant(AOptions.IdDeclarant),
      FEtatProxies(AOptions.EstImage ? kProxiesNonCharges : kProxiesCharges),
      FRoutage(*this, IdentiteRoutage(AOptions)),
      FGestionnaireReponses(CreerReference<TGestionnaireReponsesServicesInvocables>()),
      FAbonnes(NouveauInvocateurAbonnes()) {
  if (FEstImage) {
    FInfoProtection = AOptions.InfoProtection;
  } else {
    // Entries supplied by the caller are kept, but type, id and roles are overwritten, so that the
    // description matches this object whatever the options contained.
    TJson description =
        AOptions.InfoProtection ? AOptions.InfoProtection->GetObjetJson() : TJson::object();
    description["type"] = "endpoint";
    description["id"] = GetIdentifiant().TexteUtf8();
    description["roles"] = FRoles;
    FInfoProtection = NouveauRefJsonObject(std::move(description));
  }
  SetActif(true);
}

// Dropping the cached context makes the next GetContexteSerialisation build one on the new parent.
void TInterlocuteur::SetContexteSerialisationParent(IPtr<IContexteSerialisation> AContexte) {
  FContexteParent = std::move(AContexte);
  FContexte = nullptr;
}

// Built on first use and kept until the parent changes or the object is deactivated or reset. The
// field is assigned after SetInterface, so a failure there leaves no half-prepared context behind.
IPtr<IContexteSerialisation> TInterlocuteur::GetContexteSerialisation() {
  if (!FContexte) {
    auto contexte = CreerReference<IContexteSerialisation, TContexteSerialisation>(FContexteParent);
    contexte->SetInterface(u"Interlocuteur", CommeInterface());
    FContexte = std::move(contexte);
  }
  return FContexte;
}

// Does nothing when the state is already the requested one, which lets ActiverConnecteur and
// Reinitialiser call it without checking first.
void TInterlocuteur::SetActif(bool AActif) {
  if (AActif == EstActif()) return;
  // Emptying the routes and the lists may release the last outside reference.
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  if (AActif) {
    FRoutage.Activer();
    // An image gets no local services: ChargerProxies fills its list from the peer.
    if (!FEstImage) {
      CreerServiceInvocable<TServiceGestionProxies>(FListeProxies, &FGestInvocateursCS,
                                                    ReferenceVers<IAvecGestionDonneesAnnexes>(this),
                                                    FClasseFormat);
      CreerServiceInvocable<TServiceVerificationContraintesApplicatives>(FListeProxies, garde);
    }
    return;
  }
  ViderProxies();
  // Besides allowing a later reload, this value tells a ChargerProxies call still waiting for the
  // peer that its load has been overtaken. A non-image stays at kProxiesCharges, because its
  // services are created again on activation.
  if (FEstImage) FEtatProxies = kProxiesNonCharges;
  FContexte = nullptr;
  FRoutage.Desactiver();
  AnnulerEchanges();
  // With false, this switches the connector without calling SetActif again, so the two methods do
  // not loop.
  ActiverConnecteur(false);
}

// Starts afresh with new routes and no pending exchange. An active non-image goes through FRoutage
// directly, because SetActif(false) would empty its service list and also switch off its
// connector; the other cases take the full SetActif cycle.
void TInterlocuteur::Reinitialiser() {
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  // An image has no services of its own, and an inactive interlocutor has lost its own.
  const bool garderServices = !FEstImage && EstActif();
  if (garderServices) {
    FContexte = nullptr;
    FRoutage.Desactiver();
    AnnulerEchanges();
  } else {
    SetActif(false);
  }
  // Refused sources went with their routes.
  ViderNotificationsEnAttente();
  // An empty GUID lifts the exclusive-target filter of AutoriserEnvoiNotification.
  FIdCibleExclusive = TGUID();
  if (garderServices)
    FRoutage.Activer();
  else
    SetActif(true);
}

void TInterlocuteur::AnnulerEchanges() {
  if (!FGestionnaireReponses->EstVide())
    FGestionnaireReponses->Annuler(0, true, ChargerChaine(Interlocuteur_RS_CanalFerme));
}

// The invokers and the list are emptied together, so that neither keeps proxies the other has
// dropped.
void TInterlocuteur::ViderProxies() {
  FGestInvocateursCS.ViderListeProxies();
  FListeProxies.Vider();
}

// An image holds the connector of the interlocutor that made it, so it must not switch it on or
// off. When activating, the connector is switched on before the routes are set up.
void TInterlocuteur::ActiverConnecteur(bool AActiver) {
  if (FConnecteur && !FEstImage) FConnecteur->Activer(AActiver);
  if (AActiver) SetActif(true);
}

// Loads once: a second call, even one arriving while the first waits for the peer, finds another
// state and returns. The method also does nothing on an inactive object or on a non-image, whose
// state is kProxiesCharges.
void TInterlocuteur::ChargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireParent) {
  if (FEtatProxies != kProxiesNonCharges || !EstActif()) return;
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  FEtatProxies = kProxiesEnChargement;
  try {
    const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique = GetFabriqueInvocateurs();
    if (!fabrique) throw Exception(ChargerChaine(Interlocuteur_RS_CanalFerme));
    const IPtr<IInvocateurService> invocateur =
        fabrique->Instancier(garde, GetIdInterlocuteurOrig(), 0, 0);
    // Annex data kept from an earlier load must not serve the new one.
    FGestionDonneesAnnexes = nullptr;
    FListeProxies.ChargerProxiesDistants(invocateur, FClasseFormat, FGestionDonneesAnnexes,
                                         &FGestInvocateursCS);
    // The load waits for the peer, and waiting dispatches: a deactivation may have come.
    if (FEtatProxies == kProxiesNonCharges) {
      ViderProxies();
      return;
    }
    // From here on, ExecuterLocalement invokes incoming notifications directly instead of queuing
    // them. The parent is subscribed before the replay, so that it is already in place for the
    // queued notifications.
    FEtatProxies = kProxiesCharges;
    if (AGestionnaireParent)
      AGestionnaireParent->AbonnerProxies(FGestInvocateursCS, apiProxyDelencheInvocateur);
    // The queue is moved to a local variable because a replayed notification may run code that
    // touches the field. The call below then resets the byte count and the overflow mark, which
    // the swap leaves unchanged.
    std::deque<TypeNotificationCSEnAttente> enAttente;
    enAttente.swap(FNotificationsEnAttente);
    ViderNotificationsEnAttente();
    for (const TypeNotificationCSEnAttente& notification : enAttente) {
      // Replays under the source that sent the notification, as if it had just arrived. The number
      // is 0 because no exchange is waiting for it.
      TRequeteEnCours enCours(FIdSourceRequeteEnCours, FNumeroEchangeEnCours, notification.IdSource,
                              0);
      FGestInvocateursCS.InvoquerService(notification.GuidService, notification.IndiceMethode,
                                         notification.Parametres, notification.DonneesAnnexes,
                                         FGestionDonneesAnnexes.get(), FContexteParent,
                                         notification.Autorisations);
    }
  } catch (...) {
    // Also reached when a replayed notification throws: the proxies are dropped and the state
    // again lets a later call load them.
    FEtatProxies = kProxiesNonCharges;
    ViderProxies();
    throw;
  }
}

// The three fields change together: the byte count must match the queue, and clearing the mark
// lets the next overflow be traced.
void TInterlocuteur::ViderNotificationsEnAttente() {
  FNotificationsEnAttente.clear();
  FOctetsNotificationsEnAttente = 0;
  FNotificationsAbandonnees = false;
}

// Queues a notification for proxies not yet loaded, dropping the oldest ones when the count or the
// byte total goes over its limit. One large arrival may push out several small ones.
void TInterlocuteur::MettreNotificationEnAttente(TypeNotificationCSEnAttente ANotification) {
  const auto taille = [](const TypeNotificationCSEnAttente& A) {
    return sizeof(A) + A.Parametres.size() + A.DonneesAnnexes.size();
  };
  // Measured before the move, since a moved-from notification would no longer report its sizes.
  FOctetsNotificationsEnAttente += taille(ANotification);
  FNotificationsEnAttente.push_back(std::move(ANotification));
  size_t abandonnees = 0;
  // The newest entry is kept even if it exceeds the byte limit alone, because the loop stops at
  // one element.
  while (FNotificationsEnAttente.size() > 1 &&
         (FNotificationsEnAttente.size() > kNotificationsEnAttenteMax ||
          FOctetsNotificationsEnAttente > kOctetsNotificationsEnAttenteMax)) {
    FOctetsNotificationsEnAttente -= taille(FNotificationsEnAttente.front());
    FNotificationsEnAttente.pop_front();
    ++abandonnees;
  }
  // The exchange runs only when something was dropped, so an ordinary arrival does not set the
  // mark. The first overflow is traced and later ones stay silent until
  // ViderNotificationsEnAttente clears it.
  if (abandonnees == 0 || std::exchange(FNotificationsAbandonnees, true)) return;
  Tracer(
      Format(u"Notifications en attente de %s : file pleine, les plus anciennes sont perdues "
             u"jusqu'au chargement des proxies",
             {GetIdInterlocuteurOrig().Texte()}));
}

// Limited to images, since ChargerProxies could not bring back the local services of another
// interlocutor. The parent is unsubscribed while FGestInvocateursCS still holds its proxies.
void TInterlocuteur::DechargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireParent) {
  if (!FEstImage) return;
  if (AGestionnaireParent) AGestionnaireParent->DesabonnerProxies(FGestInvocateursCS);
  FEtatProxies = kProxiesNonCharges;
  ViderProxies();
}

void TInterlocuteur::Fermer() {
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  // Must come before the connector is released, because deactivation switches it off through
  // FConnecteur. The subscribers go last, so they can still receive traces while the rest is being
  // closed.
  SetActif(false);
  FConnecteur = nullptr;
  FGestionDonneesAnnexes = nullptr;
  FAbonnes->Vider();
}

// Two filters in turn. With the flag set and A as exclusive target, a notification for B is
// refused at once; without the flag, or with an empty exclusive target, the decision passes to the
// subscribers. It starts at true, so having no subscriber means consent.
bool TInterlocuteur::AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) {
  constexpr int32_t kNotificationCibleExclusive = 0x2000;
  if ((AAutorisations & kNotificationCibleExclusive) && !FIdCibleExclusive.EstVide() &&
      AIdCible != FIdCibleExclusive)
    return false;
  bool autoriser = true;
  if (FAbonnes->Nombre() == 0) return autoriser;
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  FAbonnes->GetInvocateurDe<IAbonneInterlocuteur>()->SurEnvoiNotification(
      garde, AIdCible, AAutorisations, autoriser);
  return autoriser;
}

// Subscribers refuse by filling the exception holder rather than by throwing, since the multicast
// carries on past a subscriber that fails. The refusal is rethrown here, once the multicast call
// has returned.
void TInterlocuteur::VerifierContraintesApplicatives() {
  if (FAbonnes->Nombre() == 0) return;
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  // A subscriber may run a nested request, which changes the current source while it runs.
  const TGUID source = FIdSourceRequeteEnCours;
  TPossede<TExceptionParametre> exception;
  FAbonnes->GetInvocateurDe<IAbonneInterlocuteur>()->SurVerificationContraintesApplicatives(
      source, exception);
  if (exception && exception->GetException()) exception->GetException()->Relancer();
}

// The image takes over the connector, the format class and the itinerary limit of this object,
// while roles, protection, isolation identifier, origin and declarant come from the caller. It is
// active on return, but its proxies are not loaded.
IPtr<IInterlocuteur> TInterlocuteur::CreerImage(int32_t ARoles,
                                                const IPtr<IRefJsonObject>& AInfoProtection,
                                                const TGUID& AIdIsolation, const TGUID& AIdOrig,
                                                const TGUID& AIdDeclarant) {
  TypeOptionsInterlocuteur options;
  options.Roles = ARoles;
  options.Connecteur = FConnecteur ? IPtr<IInterface>(FConnecteur.get()) : nullptr;
  options.InfoProtection = AInfoProtection;
  options.IdIsolation = AIdIsolation;
  options.ClasseFormat = FClasseFormat;
  options.EstImage = true;
  options.IdOrig = AIdOrig;
  options.IdDeclarant = AIdDeclarant;
  options.EtapesItineraireMax = FRoutage.Identite().EtapesItineraireMax;
  return CreerReference<IInterlocuteur, TInterlocuteur>(options);
}

void TInterlocuteur::Tracer(const String& AMessage) {
  // Nobody to tell: the subscribers' multicast object is not made for nothing.
  if (FAbonnes->Nombre() == 0) return;
  FAbonnes->GetInvocateurDe<IAbonneInterlocuteur>()->SurTrace(AMessage);
}

void TInterlocuteur::PurgerSourcesBloquees() {
  // An image that shares its maker's routes keeps sharing them.
  if (FSourcesBloquees.empty()) return;
  const int64_t maintenant = Horloge().Tick();
  // A block lasts no longer than its source's route, so even one without time limit goes when that
  // route does. The as_const picks the reading overload of Table().
  std::erase_if(FSourcesBloquees, [&](const TypeBlocageInterlocuteur& ABlocage) {
    return ABlocage.TickcountMax < maintenant ||
           !std::as_const(FRoutage).Table().Contient(ABlocage.IdSource);
  });
}

// An empty routing table is what marks an inactive interlocutor here.
void TInterlocuteur::VerifierActif() const {
  if (FRoutage.Table().EstVide()) throw Exception(ChargerChaine(Interlocuteur_RS_CanalFerme));
}

// Entry point for encoded messages. The flags are tested in a fixed order and the first match
// decides. Declarations, withdrawals and channel probes go to the routing before the source check,
// which itself depends on the routes.
void TInterlocuteur::TraiterMessage(const IPtr<IIntermediaire>& AIntermediaire,
                                    const TGUID& AIdSource, const TGUID& AIdCible,
                                    int32_t ANumeroEchange, int32_t AAutorisations,
                                    std::span<const uint8_t> AOctets) {
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  if (AAutorisations & kMessageDeclarations) {
    FRoutage.TraiterDeclarations(
        AIntermediaire, LireDeclarationsRoutage(AOctets, FRoutage.Identite().EtapesItineraireMax));
    return;
  }
  if (AAutorisations & kMessageRetraits) {
    FRoutage.TraiterRetraits(AIntermediaire, LireDeclarationsRoutage(AOctets));
    return;
  }
  if (AAutorisations & kMessageSondeCanal) {
    FRoutage.TraiterSondeCanal(AIntermediaire, AIdSource, AIdCible, AAutorisations);
    return;
  }
  // Nothing ties a source GUID to a channel but its route: a source that has one is believed
  // only from the hop it leads to.
  const bool sourceCroyable = FRoutage.SourceVenueDeSonEtape(AIdSource, AIntermediaire);
  if (AAutorisations & kMessageRequete) {
    // Read outside the try, so a decoding failure goes up to the caller instead of being answered.
    // The result is a view into AOctets, hence the copies made below for local execution.
    const TypeVueMessageRequete requete = LireVueMessageRequete(AOctets);
    // The request flag is removed here and put back whenever the request leaves by a
    // non-interlocutor hop. The added flag makes later routing failures use the silent exception.
    const int32_t autorisations = (AAutorisations & ~kMessageRequete) | kMessageVenuDUnCanal;
    try {
      if (!sourceCroyable) {
        // A one-way request has nobody to inform, so it is traced and dropped; the others get a
        // routing exception.
        if (!ReponseAttendue(ANumeroEchange, autorisations)) {
          Tracer(Format(u"Requête ignorée : la source %s n'est pas routée par ce canal",
                        {AIdSource.Texte()}));
          return;
        }
        LeverRoutageImpossible(u"Routage impossible depuis %s", AIdSource, true);
      }
      // Read into fields only where it ends: a request that passes leaves as it came.
      if (!TransmettreRequete(AIdSource, AIdCible, ANumeroEchange, autorisations, AOctets))
        TraiterRequete(AIdSource, AIdCible, ANumeroEchange, autorisations, requete.GuidService,
                       requete.IndiceMethode,
                       TBytes(requete.Parametres.begin(), requete.Parametres.end()),
                       TBytes(requete.DonneesAnnexes.begin(), requete.DonneesAnnexes.end()));
    } catch (const ERoutageImpossible& e) {
      // Answered through the hop it came in on: there may be no route back.
      AIntermediaire->TraiterMessage(ReferenceVers<IIntermediaire>(this), AIdCible, AIdSource,
                                     ANumeroEchange,
                                     (AAutorisations & ~kMessageRequete) | kMessageReponse,
                                     EcrireMessageReponse(1, ExceptionEnOctets(e)));
    }
    return;
  }
  // By now the message must be an answer, a key or a closing; with none of these flags there is no
  // known way to read it.
  if (!(AAutorisations & (kMessageReponse | kMessageCleCanal | kMessageFermetureCanal)))
    throw EExceptionSerialisable(u"La requête a un format incorrect.");
  if (AAutorisations & kMessageReponse) {
    const TypeVueMessageReponse reponse = LireVueMessageReponse(AOctets);
    const int32_t autorisations = AAutorisations & ~kMessageReponse;
    // The source is tested first, so an answer that is not believed is neither forwarded nor
    // executed and falls through to the trace at the end.
    if (sourceCroyable &&
        !TransmettreReponse(AIdSource, AIdCible, ANumeroEchange, autorisations, AOctets))
      TraiterReponse(AIdSource, AIdCible, ANumeroEchange, autorisations, reponse.Statut,
                     TBytes(reponse.Donnees.begin(), reponse.Donnees.end()));
  } else if (AAutorisations & kMessageCleCanal) {
    TypeMessageCleCanal cle = LireMessageCleCanal(AOctets);
    if (sourceCroyable) EnvoyerCleCanal(AIdSource, AIdCible, cle.IdProprietaire, cle.Cle);
  } else {
    const TGUID proprietaire = LireMessageFermetureCanal(AOctets);
    if (sourceCroyable) EnvoyerFermetureCanal(AIdSource, AIdCible, proprietaire);
  }
  if (!sourceCroyable)
    Tracer(Format(u"Message ignoré : la source %s n'est pas routée par ce canal",
                  {AIdSource.Texte()}));
}

// Common frame of TraiterRequete and TransmettreRequete. It returns false only when ASuite does,
// meaning the route ends here and the request still has to be executed; true means it has been
// dealt with, even by a failure.
template <class F>
bool TInterlocuteur::AcheminerRequete(const TGUID& AIdSource, const TGUID& AIdCible,
                                      int32_t ANumeroEchange, int32_t AAutorisations, F&& ASuite) {
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  VerifierActif();
  const bool reponseAttendue = ReponseAttendue(ANumeroEchange, AAutorisations);
  const bool silencieux = (AAutorisations & kMessageVenuDUnCanal) != 0;
  // Checked before ASuite runs: without a route back to the source, the work would be done and its
  // answer could not be delivered.
  if (reponseAttendue && !std::as_const(FRoutage).Table().Contient(AIdSource))
    LeverRoutageImpossible(u"Routage impossible depuis %s", AIdSource, silencieux);
  uint8_t statut = 0;
  std::optional<TBytes> reponse;
  try {
    if (!ASuite(silencieux, reponse)) return false;
  } catch (const std::exception& e) {
    // Exceptions that require communication to stop go up unchanged instead of becoming an answer.
    if (ArretCommunicationNecessaire(e)) throw;
    // Returns true although the request failed, so that TraiterMessage does not execute it again.
    if (!reponseAttendue) return true;
    statut = 1;
    reponse = ExceptionEnOctets(e);
  }
  // An empty optional means no answer is due from here, as when the request was forwarded; empty
  // bytes are still an answer. Source and target are swapped: a request from A to B is answered
  // from B to A. This stays outside the try, so a failed answer does not produce a second one.
  if (reponseAttendue && reponse)
    TraiterReponse(AIdCible, AIdSource, ANumeroEchange, AAutorisations, statut,
                   std::move(*reponse));
  return true;
}

// Takes a request already decoded. If the next hop is itself an interlocutor, the call is passed
// on directly and nothing is encoded; another kind of hop gets a message; a null hop leads to
// local execution.
void TInterlocuteur::TraiterRequete(const TGUID& AIdSource, const TGUID& AIdCible,
                                    int32_t ANumeroEchange, int32_t AAutorisations,
                                    const TGUID& AGuidService, int32_t AIndiceMethode,
                                    TBytes AParametres, TBytes ADonneesAnnexes) {
  AcheminerRequete(
      AIdSource, AIdCible, ANumeroEchange, AAutorisations,
      [&](bool ASilencieux, std::optional<TBytes>& AReponse) {
        const IPtr<IIntermediaire> etape = EtapeVers(AIdCible, ASilencieux);
        if (etape) {
          if (IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(etape))
            suivant->TraiterRequete(AIdSource, AIdCible, ANumeroEchange, AAutorisations,
                                    AGuidService, AIndiceMethode, std::move(AParametres),
                                    std::move(ADonneesAnnexes));
          else
            etape->TraiterMessage(
                ReferenceVers<IIntermediaire>(this), AIdSource, AIdCible, ANumeroEchange,
                AAutorisations | kMessageRequete,
                EcrireMessageRequete(AGuidService, AIndiceMethode, AParametres, ADonneesAnnexes));
          return true;
        }
        // A null hop alone is not enough to execute: the target must also be this object's own
        // identifier.
        if (AIdCible != GetIdentifiant())
          LeverRoutageImpossible(u"Routage impossible vers %s", AIdCible, false);
        TBytes reponse =
            ExecuterLocalement(AIdSource, ANumeroEchange, AAutorisations, AGuidService,
                               AIndiceMethode, std::move(AParametres), ADonneesAnnexes);
        // Notifications and callbacks leave AReponse empty, so AcheminerRequete sends no result
        // for them even if they carry an exchange number.
        if (!(AAutorisations & (kMessageNotification | kMessageRappel)))
          AReponse = std::move(reponse);
        return true;
      });
}

// Forwards a request without decoding it. False means the route ends here with ARequete not passed
// to anyone, and TraiterMessage then falls back on TraiterRequete.
bool TInterlocuteur::TransmettreRequete(const TGUID& AIdSource, const TGUID& AIdCible,
                                        int32_t ANumeroEchange, int32_t AAutorisations,
                                        std::span<const uint8_t> ARequete) {
  const auto suite = [&](bool ASilencieux, std::optional<TBytes>&) {
    const IPtr<IIntermediaire> etape = EtapeVers(AIdCible, ASilencieux);
    if (!etape) return false;
    if (IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(etape))
      return suivant->TransmettreRequete(AIdSource, AIdCible, ANumeroEchange, AAutorisations,
                                         ARequete);
    // Its last reading: a refusal answers the caller without it.
    const TRemiseFinale remise(ARequete);
    etape->TraiterMessage(ReferenceVers<IIntermediaire>(this), AIdSource, AIdCible, ANumeroEchange,
                          AAutorisations | kMessageRequete, ARequete);
    return true;
  };
  return AcheminerRequete(AIdSource, AIdCible, ANumeroEchange, AAutorisations, suite);
}

TBytes TInterlocuteur::ExecuterLocalement(const TGUID& AIdSource, int32_t ANumeroEchange,
                                          int32_t AAutorisations, const TGUID& AGuidService,
                                          int32_t AIndiceMethode, TBytes AParametres,
                                          const TBytes& ADonneesAnnexes) {
  // Blocked sources are refused before the current request changes and before a service is
  // reached; AcheminerRequete turns the refusal into an answer if one is expected.
  VerifierSourcesBloquees(AIdSource);
  TRequeteEnCours enCours(FIdSourceRequeteEnCours, FNumeroEchangeEnCours, AIdSource,
                          ANumeroEchange);
  if (AAutorisations & kMessageNotification) {
    // While an image's proxies are absent or still loading, the notification waits with its
    // source, which ChargerProxies needs for the replay.
    if (FEtatProxies == kProxiesCharges)
      FGestInvocateursCS.InvoquerService(AGuidService, AIndiceMethode, std::move(AParametres),
                                         ADonneesAnnexes, FGestionDonneesAnnexes.get(),
                                         FContexteParent, AAutorisations);
    else
      MettreNotificationEnAttente({AIdSource, AGuidService, AIndiceMethode, std::move(AParametres),
                                   ADonneesAnnexes, AAutorisations});
    return {};
  }
  if (AAutorisations & kMessageRappel) {
    // Index -1 cancels the exchange; other values designate a callback on it. TraiterReponse
    // passes -1 to SurReponse for the answer itself, so a callback must not get there with that
    // index.
    if (AIndiceMethode == -1)
      FGestionnaireReponses->AnnulerDepuis(ANumeroEchange, AIdSource, false, String());
    else
      FGestionnaireReponses->SurReponse(ANumeroEchange, AIdSource, AIndiceMethode,
                                        GetContexteSerialisation(), std::move(AParametres),
                                        AAutorisations);
    return {};
  }
  return FListeProxies.InvoquerService(AGuidService, AIndiceMethode, std::move(AParametres),
                                       ADonneesAnnexes, FGestionDonneesAnnexes.get(),
                                       GetContexteSerialisation(), AAutorisations);
}

// Common frame of TraiterReponse and TransmettreReponse. A lost answer returns true, so the caller
// does not then process it locally. The activity check stays outside the try: a closed channel
// throws.
template <class F>
bool TInterlocuteur::AcheminerReponse(const TGUID& AIdSource, const TGUID& AIdCible,
                                      int32_t ANumeroEchange, F&& ASuite) {
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  VerifierActif();
  // Nobody waits for the failure of an answer: it is traced and dropped.
  try {
    return ASuite();
  } catch (const std::exception& e) {
    Tracer(Format(u"Réponse perdue : échange %d de %s vers %s, %s",
                  {ANumeroEchange, AIdSource.Texte(), AIdCible.Texte(), MessageException(e)}));
    return true;
  }
}

void TInterlocuteur::TraiterReponse(const TGUID& AIdSource, const TGUID& AIdCible,
                                    int32_t ANumeroEchange, int32_t AAutorisations, uint8_t AStatut,
                                    TBytes ADonnees) {
  AcheminerReponse(AIdSource, AIdCible, ANumeroEchange, [&] {
    const IPtr<IIntermediaire> etape = EtapeVers(AIdCible);
    if (etape) {
      if (IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(etape))
        suivant->TraiterReponse(AIdSource, AIdCible, ANumeroEchange, AAutorisations, AStatut,
                                std::move(ADonnees));
      else
        etape->TraiterMessage(ReferenceVers<IIntermediaire>(this), AIdSource, AIdCible,
                              ANumeroEchange, AAutorisations | kMessageReponse,
                              EcrireMessageReponse(AStatut, ADonnees));
      return true;
    }
    if (AIdCible != GetIdentifiant())
      LeverRoutageImpossible(u"Routage impossible vers %s", AIdCible, false);
    // A returned answer turns round here, once. The flag is cleared before the ends are swapped;
    // otherwise the caller's side would send it back again.
    if (AAutorisations & kMessageReponseRenvoyee)
      TraiterReponse(AIdCible, AIdSource, ANumeroEchange, AAutorisations & ~kMessageReponseRenvoyee,
                     AStatut, std::move(ADonnees));
    else if (AStatut != 0)
      FGestionnaireReponses->SurException(ANumeroEchange, AIdSource, OctetsEnException(ADonnees));
    else
      FGestionnaireReponses->SurReponse(ANumeroEchange, AIdSource, -1, GetContexteSerialisation(),
                                        std::move(ADonnees), AAutorisations);
    return true;
  });
}

bool TInterlocuteur::TransmettreReponse(const TGUID& AIdSource, const TGUID& AIdCible,
                                        int32_t ANumeroEchange, int32_t AAutorisations,
                                        std::span<const uint8_t> AReponse) {
  return AcheminerReponse(AIdSource, AIdCible, ANumeroEchange, [&] {
    const IPtr<IIntermediaire> etape = EtapeVers(AIdCible);
    if (!etape) return false;
    if (IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(etape))
      return suivant->TransmettreReponse(AIdSource, AIdCible, ANumeroEchange, AAutorisations,
                                         AReponse);
    // Its last reading: a failure is traced without it.
    const TRemiseFinale remise(AReponse);
    etape->TraiterMessage(ReferenceVers<IIntermediaire>(this), AIdSource, AIdCible, ANumeroEchange,
                          AAutorisations | kMessageReponse, AReponse);
    return true;
  });
}

// Throws when there is no route and returns null when the route ends here. The returned pointer
// keeps its own reference to the hop, which therefore outlives the route if delivery changes the
// table.
IPtr<IIntermediaire> TInterlocuteur::EtapeVers(const TGUID& AIdCible, bool ASilencieux) const {
  // Only the hop is kept: copying the whole route would count its itinerary on every message.
  const TypeInfoRoutageInterlocuteur* route = FRoutage.Table().Trouver(AIdCible);
  if (!route) LeverRoutageImpossible(u"Routage impossible vers %s", AIdCible, ASilencieux);
  return route->Intermediaire;
}

// The key moves from interlocutor to interlocutor up to the first other hop. If this object is the
// owner, that hop is the channel to which the key applies; if not, the key travels on as a one-way
// message. A null hop ends the search without effect.
void TInterlocuteur::EnvoyerCleCanal(const TGUID& AIdSource, const TGUID& AIdCible,
                                     const TGUID& AIdProprietaire, const TBytes& ACle) {
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  VerifierActif();
  const IPtr<IIntermediaire> etape = EtapeVers(AIdCible);
  if (!etape) return;
  if (IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(etape))
    suivant->EnvoyerCleCanal(AIdSource, AIdCible, AIdProprietaire, ACle);
  else if (AIdProprietaire == GetIdentifiant())
    As<IIntermediaireCommunication>(etape)->SetCle(ACle);
  else
    etape->TraiterMessage(ReferenceVers<IIntermediaire>(this), AIdSource, AIdCible, 0,
                          kMessageCleCanal, EcrireMessageCleCanal(AIdProprietaire, ACle));
}

// Follows the same path as EnvoyerCleCanal, but the owner disconnects the channel. Disconnecting
// may lead to a deactivation, so the references held here must last until the call returns.
void TInterlocuteur::EnvoyerFermetureCanal(const TGUID& AIdSource, const TGUID& AIdCible,
                                           const TGUID& AIdProprietaire) {
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  VerifierActif();
  const IPtr<IIntermediaire> etape = EtapeVers(AIdCible);
  if (!etape) return;
  if (IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(etape))
    suivant->EnvoyerFermetureCanal(AIdSource, AIdCible, AIdProprietaire);
  else if (AIdProprietaire == GetIdentifiant())
    As<IIntermediaireCommunication>(etape)->Deconnecter();
  else
    etape->TraiterMessage(ReferenceVers<IIntermediaire>(this), AIdSource, AIdCible, 0,
                          kMessageFermetureCanal, EcrireMessageFermetureCanal(AIdProprietaire));
}

// If A waits on exchange 7 with B, the interruption first goes from A to B marked as returned,
// then back from B to A with status 1. It therefore ends the exchange at A as an exception coming
// from B.
void TInterlocuteur::InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible,
                                        int32_t ANumeroEchange, int32_t AAutorisations,
                                        const String& AMessage) {
  const IPtr<IInterlocuteur> garde = ReferenceVers<IInterlocuteur>(this);
  // Turned back at the request's target, it reaches the caller's pending exchange.
  TraiterReponse(AIdSource, AIdCible, ANumeroEchange, AAutorisations | kMessageReponseRenvoyee, 1,
                 ExceptionEnOctets(EInterruptionAttenteReponse(AMessage)));
}

// A duration of 0 blocks without time limit, as no tick exceeds the maximum; 2 minutes give the
// current tick plus 120000. Blocking a source twice adds a second entry, and the source stays
// refused while either one is running.
void TInterlocuteur::BloquerSource(const TGUID& AIdSource, int32_t ADureeMinutes,
                                   const String& ARaison) {
  // In 64 bits: minutes beyond 35791 overflow 32-bit milliseconds.
  const int64_t fin = ADureeMinutes == 0
                          ? std::numeric_limits<int64_t>::max()
                          : Horloge().Tick() + static_cast<int64_t>(ADureeMinutes) * 60000;
  FSourcesBloquees.push_back({AIdSource, fin, ARaison});
}

void TInterlocuteur::VerifierSourcesBloquees(const TGUID& AIdSource) {
  const int64_t maintenant = Horloge().Tick();
  // Goes backwards so that an erase does not shift the entries still to be visited. The most
  // recent live block of the source supplies the reason. An entry whose limit equals the current
  // tick still blocks.
  for (size_t i = FSourcesBloquees.size(); i-- > 0;) {
    if (FSourcesBloquees[i].TickcountMax < maintenant)
      FSourcesBloquees.erase(FSourcesBloquees.begin() + static_cast<std::ptrdiff_t>(i));
    else if (FSourcesBloquees[i].IdSource == AIdSource)
      throw Exception(FSourcesBloquees[i].Raison);
  }
}

// The leading :: is needed: inside the class, the bare name finds this method and hides the free
// function that takes the context.
TBytes TInterlocuteur::ExceptionEnOctets(const std::exception& AException) {
  return ::ExceptionEnOctets(AException, FContexteParent);
}

std::unique_ptr<Exception> TInterlocuteur::OctetsEnException(const TBytes& AOctets) {
  return ::OctetsEnException(AOctets, FContexteParent);
}

// Returns empty bytes when there is no annex data to manage. The marks in FGestionnaireReponses do
// not outlast a successful call, so they cannot affect the next message.
TBytes TInterlocuteur::ConstruireDonneesAnnexes(int32_t AAutorisations) {
  TBytes octets;
  if (FGestionDonneesAnnexes) {
    try {
      octets = EcrireBlocDonneesAnnexes(*FGestionDonneesAnnexes, AAutorisations);
    } catch (const Exception& e) {
      // The marked exchanges are cancelled with the error text before the rethrow, because the
      // data they were marked for could not be written.
      FGestionnaireReponses->AnnulerMarques(e.Message());
      throw;
    }
  }
  FGestionnaireReponses->OublierMarques();
  return octets;
}
