/*
 * Keeps the routing table of one interlocutor: each identifier leads to a target, an isolation,
 * the hop it was learned through and an itinerary. Additions and withdrawals change the table
 * first, then go on to the other hops, filtered by what each may learn, as direct calls in process
 * or as messages over a channel. Two sorted sets are then derived from the table, reachable
 * interlocutors and the host's further identifiers, and subscribers hear only how these differ
 * from the last state told. Incoming declarations, withdrawals and probes end in the same add and
 * remove methods. Recalculer must run before Notifier, since the notices compare the sets it
 * rebuilt.
 */
#include "tests/CommunProduits/Communication/Interlocuteurs/RoutageReference.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"

namespace RoutageReference {

namespace {

// Identity is the raw address, so two null hops are equal. That is how a null hop selects the
// host's own local route.
bool MemeObjet(const IPtr<IIntermediaire>& A, const IPtr<IIntermediaire>& B) {
  return static_cast<const void*>(A.get()) == static_cast<const void*>(B.get());
}

void AjouterEtape(TypeInfosInterlocuteursConnectes& AInfos, const TypeInfoEtapeItineraire& AEtape) {
  for (TypeInfoInterlocuteurConnecte& info : AInfos) info.InfoItineraire.Ajouter(AEtape);
}

// std::less gives a total order even for unrelated pointers, which the built-in operator does not
// promise. Sorting, removing duplicates and taking differences must all use this same order.
bool AvantParAdresse(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B) {
  return std::less<const void*>()(A.get(), B.get());
}

// What ADans holds and AHors does not; both sorted by AAvant.
template <class T, class Comparer>
std::vector<T> Manquants(const std::vector<T>& ADans, const std::vector<T>& AHors,
                         Comparer AAvant) {
  std::vector<T> resultat;
  // Elements keep the order of ADans: {1, 2, 4} against {2, 3} gives {1, 4}. Input that is not
  // sorted by AAvant would give wrong differences.
  std::set_difference(ADans.begin(), ADans.end(), AHors.begin(), AHors.end(),
                      std::back_inserter(resultat), AAvant);
  return resultat;
}

// Neighbours store this pointer as the hop of the routes they learn and later match it by address,
// so additions and withdrawals both have to present the host in this form.
IPtr<IIntermediaire> CommeEtape(const IPtr<IInterlocuteur>& AInterlocuteur) {
  return IPtr<IIntermediaire>(AInterlocuteur.get());
}

}  // namespace

// Holds back the sets and notices of every routing a declarations message changes until the
// message is taken: its images are made and linked one by one, and each linking changes the
// declaring interlocutor and every image linked before. One per thread at a time; a nested one
// leaves the work to the outer.
class TRoutageReference::TPublicationDifferee {
 public:
  // The outermost instance on the thread finds GOuverte null and registers itself. A nested one is
  // marked external, and its Publier returns at once.
  TPublicationDifferee() : FExterne(GOuverte) {
    if (!FExterne) GOuverte = this;
  }
  // GOuverte holds the address of the registered object, so a copy would never be the one that
  // publishes.
  TPublicationDifferee(const TPublicationDifferee&) = delete;
  TPublicationDifferee& operator=(const TPublicationDifferee&) = delete;
  ~TPublicationDifferee() {
    // Only when a failure leaves: a failing subscriber must not end the process here.
    try {
      // After a normal Publier, GOuverte no longer points here and this second call does nothing.
      Publier();
    } catch (...) {
    }
  }

  static bool Ouverte() { return GOuverte != nullptr; }
  // Needs an open publication, as GOuverte is dereferenced unchecked. Recalculer tests both that
  // and the pending flag first, so a routing enters the list once per batch.
  static void Inscrire(TRoutageReference& ARoutage) {
    ARoutage.FPublicationEnAttente = true;
    GOuverte->FEnAttente.emplace_back(ARoutage.FHote.InterlocuteurRoute(), &ARoutage);
  }
  // Recomputes and tells, once per routing, in the order they changed.
  void Publier() {
    if (FExterne || GOuverte != this) return;
    // Closed before the work starts, so a table change made by a subscriber is computed and told
    // at once instead of joining a list that is already being emptied.
    GOuverte = nullptr;
    std::vector<std::pair<IPtr<IInterlocuteur>, TRoutageReference*>> enAttente;
    enAttente.swap(FEnAttente);
    // Two passes: every set is rebuilt before the first notice goes out, so a subscriber that
    // looks at another routing of the batch finds its final state.
    for (const auto& [garde, routage] : enAttente) {
      routage->FPublicationEnAttente = false;
      routage->RecalculerEnsembles();
    }
    for (const auto& [garde, routage] : enAttente) routage->Notifier();
  }

 private:
  static thread_local TPublicationDifferee* GOuverte;
  const bool FExterne;
  // The owner is held: the routing lives in it.
  std::vector<std::pair<IPtr<IInterlocuteur>, TRoutageReference*>> FEnAttente;
};

thread_local TRoutageReference::TPublicationDifferee*
    TRoutageReference::TPublicationDifferee::GOuverte = nullptr;

void TRoutageReference::Activer() {
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  // The null hop marks the route as local. Nothing needs recalculating, because a route to the
  // host under its own identifier enters neither derived set.
  FRoutes.Inserer(FIdentite.Identifiant, {moi, FIdentite.IdIsolation, nullptr, {}, false});
}

// With a null hop the snapshot holds the whole table, and the withdrawal accepts routes of any
// hop, the host's own included.
void TRoutageReference::Desactiver() {
  RetirerInterlocuteursConnectes(InterlocuteursConnectes(nullptr, false), nullptr);
  // Told now: what follows forgets what was reachable.
  if (FPublicationEnAttente) {
    // While a publication is pending, the withdrawal above skipped both the sets and the notices.
    // The later Publier then finds an empty table and no difference left to tell.
    RecalculerEnsembles();
    NotifierConnexions();
    NotifierIdentifiantsImages();
  }
  // Clearing the previous set too lets go of the interlocutors it held and makes a new activation
  // start from nothing reachable.
  FAccessibles.clear();
  FAccessiblesPrecedents.clear();
  FRoutes.Vider();
}

// Builds one filter per hop other than AExclue. A filter is open when the host does not isolate or
// when the hop carries a route without isolation; otherwise it lists the distinct isolations of
// the hop's routes.
std::vector<TRoutageReference::TFiltreEtape> TRoutageReference::FiltresEtapes(
    const IPtr<IIntermediaire>& AExclue) const {
  std::vector<TFiltreEtape> filtres;
  if (!FRoutes.PasseParAutreEtapeQue(AExclue.get())) return filtres;
  // A relay has a hop per connected client: one lookup per route, not a walk of the hops.
  std::unordered_map<const void*, size_t> positions;
  for (const auto& entree : FRoutes.Routes()) {
    const TypeInfoRoutageInterlocuteur& route = entree.second;
    if (!route.Intermediaire || MemeObjet(route.Intermediaire, AExclue)) continue;
    // The map gives each hop its index in filtres. Routes through A, B, A yield 0, 1, 0, hence two
    // filters: for the third, try_emplace keeps the stored 0 and nothing is appended. Indexes stay
    // valid when the vector grows, where pointers would not.
    const auto [position, nouvelle] =
        positions.try_emplace(static_cast<const void*>(route.Intermediaire.get()), filtres.size());
    if (nouvelle) filtres.push_back({route.Intermediaire, false, {}});
    TFiltreEtape* filtre = &filtres[position->second];
    if (!FIdentite.Isolation || route.IdIsolation.EstVide())
      filtre->Ouvert = true;
    else if (std::find(filtre->Isolations.begin(), filtre->Isolations.end(), route.IdIsolation) ==
             filtre->Isolations.end())
      filtre->Isolations.push_back(route.IdIsolation);
  }
  return filtres;
}

// Besides the hop's own isolations, two kinds of entry pass every filter: those without isolation
// and those sharing the host's isolation.
bool TRoutageReference::Laisse(const TFiltreEtape& AFiltre, const TGUID& AIdIsolation) const {
  return AFiltre.Ouvert || AIdIsolation.EstVide() || AIdIsolation == FIdentite.IdIsolation ||
         std::find(AFiltre.Isolations.begin(), AFiltre.Isolations.end(), AIdIsolation) !=
             AFiltre.Isolations.end();
}

TypeInfosInterlocuteursConnectes TRoutageReference::Filtrer(
    const TFiltreEtape& AFiltre, const TypeInfosInterlocuteursConnectes& AInfos) const {
  if (AFiltre.Ouvert) return AInfos;
  TypeInfosInterlocuteursConnectes gardes;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (Laisse(AFiltre, info.IdIsolation)) gardes.push_back(info);
  return gardes;
}

// Takes a snapshot of what a hop may learn. A null hop or a host that does not isolate gets the
// whole table. A hop without routes gets only entries with no isolation or with the host's. Routes
// learned from the hop itself are not left out.
TypeInfosInterlocuteursConnectes TRoutageReference::InterlocuteursConnectes(
    const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) const {
  // Filtered before the copy: the table of a relay is large, what one hop may learn is not.
  TFiltreEtape filtre{AIntermediaire, !FIdentite.Isolation || !AIntermediaire, {}};
  if (!filtre.Ouvert)
    for (const auto& [id, route] : FRoutes.Routes()) {
      // Repeated isolations are kept here, as the list is only searched.
      if (!MemeObjet(route.Intermediaire, AIntermediaire)) continue;
      if (route.IdIsolation.EstVide())
        filtre.Ouvert = true;
      else
        filtre.Isolations.push_back(route.IdIsolation);
    }
  TypeInfosInterlocuteursConnectes infos;
  for (const auto& [id, route] : FRoutes.Routes())
    if (Laisse(filtre, route.IdIsolation))
      infos.push_back({id, route.Cible, route.IdIsolation, route.InfoItineraire, false});
  if (AAjouterEtape)
    AjouterEtape(infos, TypeInfoEtapeItineraire::DInterlocuteur(FHote.InterlocuteurRoute()));
  return infos;
}

// Selects by hop alone, without isolation or added step; a null hop returns the local routes.
TypeInfosInterlocuteursConnectes TRoutageReference::InterlocuteursConnectesPar(
    const IPtr<IIntermediaire>& AIntermediaire) const {
  TypeInfosInterlocuteursConnectes infos;
  for (const auto& [id, route] : FRoutes.Routes())
    if (MemeObjet(route.Intermediaire, AIntermediaire))
      infos.push_back({id, route.Cible, route.IdIsolation, route.InfoItineraire, false});
  return infos;
}

// A new identifier is inserted, a provisional route receives the new itinerary, and a settled
// route stays as it is. Only the first two cases are passed on and notified, so repeating a
// declaration for a settled route has no effect and stops there.
void TRoutageReference::AjouterInterlocuteursConnectes(
    const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AIntermediaire,
    bool AControleCanal) {
  if (!EstActif()) return;
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  const std::vector<TFiltreEtape> filtres = FiltresEtapes(AIntermediaire);
  TypeInfosInterlocuteursConnectes nouveaux;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(info.Identifiant);
    if (!route) {
      FRoutes.Inserer(info.Identifiant, {info.Cible, info.IdIsolation, AIntermediaire,
                                         info.InfoItineraire, info.InfoItineraireProvisoire});
      nouveaux.push_back(info);
    } else if (route->InfoItineraireProvisoire) {
      // Target, isolation and hop stay those of the first insertion; only the itinerary and its
      // flag change. The entry still counts as new, so that the neighbours get the itinerary as
      // well.
      route->InfoItineraire = info.InfoItineraire;
      route->InfoItineraireProvisoire = info.InfoItineraireProvisoire;
      nouveaux.push_back(info);
    } else if (AControleCanal && route->Intermediaire &&
               !MemeObjet(route->Intermediaire, AIntermediaire)) {
      // Held in a copy because the probe may be answered by a withdrawal that removes this route
      // from the table during the call.
      const IPtr<IIntermediaire> ancien = route->Intermediaire;
      ancien->TraiterMessage(CommeEtape(garde), FIdentite.Identifiant, info.Identifiant, 0,
                             kAutorisationsSondeCanal, {});
      throw ERoutageImpossibleSilencieux(
          u"Le canal de communication utilisé précédemment n'est pas encore fermé. Veuillez "
          u"retenter de vous connecter ultérieurement.");
    }
  }
  if (nouveaux.empty()) return;
  try {
    Recalculer();
    for (const TFiltreEtape& filtre : filtres) {
      // Each hop gets its own copy, so the steps added below do not leak into the table or into
      // the list meant for the next hop.
      TypeInfosInterlocuteursConnectes infos = Filtrer(filtre, nouveaux);
      if (infos.empty()) continue;
      AjouterEtape(infos, TypeInfoEtapeItineraire::DInterlocuteur(garde));
      if (const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(filtre.Etape)) {
        suivant->AjouterInterlocuteursConnectes(infos, CommeEtape(garde), false);
      } else {
        // An itinerary sent over a channel ends with the host and then the channel, while an
        // in-process neighbour gets the host's step alone.
        AjouterEtape(infos, TypeInfoEtapeItineraire::DeCanal(filtre.Etape));
        std::vector<TypeInfoInterlocuteurConnectePortable> entrees;
        for (const TypeInfoInterlocuteurConnecte& info : infos) entrees.push_back(EnPortable(info));
        EnvoyerRoutage(filtre.Etape, kAutorisationsDeclarations, entrees);
      }
    }
    Notifier();
  } catch (...) {
    // Undoes the addition here and at the neighbours already told, since the withdrawal follows
    // the same hops. The exception then reaches the caller.
    RetirerInterlocuteursConnectes(nouveaux, AIntermediaire);
    throw;
  }
}

void TRoutageReference::RetirerInterlocuteursConnectes(
    const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AIntermediaire) {
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  // Computed before any route leaves: a hop whose last route is withdrawn below would otherwise
  // have no filter and would not be told.
  const std::vector<TFiltreEtape> filtres = FiltresEtapes(AIntermediaire);
  // Released once the tables are final: a route may hold the last reference of an image.
  std::vector<TypeInfoRoutageInterlocuteur> enleves;
  TypeInfosInterlocuteursConnectes retires;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(info.Identifiant);
    // A null AIntermediaire withdraws whatever the hop. Otherwise a route held through another hop
    // is kept, so a late withdrawal cannot remove it.
    if (!route || (AIntermediaire && !MemeObjet(route->Intermediaire, AIntermediaire))) continue;
    enleves.push_back(*FRoutes.Extraire(info.Identifiant));
    retires.push_back(info);
  }
  // Routes of images whose remote origin is gone, and of those images' own images.
  for (bool encore = !retires.empty(); encore;) {
    // Identifiers are collected first, because extracting a route while walking the table would
    // disturb the walk.
    std::vector<TGUID> orphelines;
    for (const auto& [id, route] : FRoutes.Routes()) {
      const bool cibleLocale = route.Cible == garde;
      if (!route.Cible->EstActif() ||
          (!cibleLocale && !FRoutes.Contient(route.Cible->GetIdInterlocuteurOrig())))
        orphelines.push_back(id);
    }
    encore = !orphelines.empty();
    for (const TGUID& id : orphelines) {
      TypeInfoRoutageInterlocuteur route = *FRoutes.Extraire(id);
      retires.push_back({id, route.Cible, route.IdIsolation, {}, false});
      enleves.push_back(std::move(route));
    }
  }
  // Also what ends the recursion between neighbours: the table is changed before they are called,
  // so a withdrawal that comes back finds no route and stops here.
  if (retires.empty()) return;
  Recalculer();
  for (const TFiltreEtape& filtre : filtres) {
    const TypeInfosInterlocuteursConnectes infos = Filtrer(filtre, retires);
    if (infos.empty()) continue;
    if (const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(filtre.Etape)) {
      // The neighbour receives the host as hop and so drops only what it had learned through the
      // host. With a null AIntermediaire these direct calls are the only ones made; nothing is
      // sent over channels.
      suivant->RetirerInterlocuteursConnectes(infos, CommeEtape(garde));
    } else if (AIntermediaire) {
      std::vector<TypeInfoInterlocuteurConnectePortable> entrees;
      for (const TypeInfoInterlocuteurConnecte& info : infos) entrees.push_back(EnPortable(info));
      // The channel may be gone already: its own end withdraws what it carried.
      try {
        EnvoyerRoutage(filtre.Etape, kAutorisationsRetraits, entrees);
      } catch (const std::exception&) {
      }
    }
  }
  // Tests the state, not the change: each later withdrawal calls this again for as long as the
  // origin has no route.
  if (!FRoutes.Contient(FIdentite.IdOrig)) FHote.SurOrigineRetiree();
  FHote.SurRoutesRetirees();
  Notifier();
}

// Returns an empty itinerary for an unknown identifier or a provisional route. Steps known only by
// identifier get their interlocutor from the table, in the returned copy; those without a route
// stay unresolved.
TypeItineraire TRoutageReference::Itineraire(const TGUID& AId) const {
  const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(AId);
  if (!route || route->InfoItineraireProvisoire) return {};
  TypeItineraire etapes = route->InfoItineraire.Etapes();
  for (TypeInfoEtapeItineraire& etape : etapes) {
    if (!etape.EstInterlocuteur || etape.Interlocuteur) continue;
    if (const TypeInfoRoutageInterlocuteur* vers = FRoutes.Trouver(etape.IDInterlocuteur))
      etape.Interlocuteur = vers->Cible;
  }
  return etapes;
}

// Has three outcomes: nothing if already queued, queued if a publication is open on this thread,
// computed at once otherwise. Queuing sets the flag that makes the following Notifier return too.
void TRoutageReference::Recalculer() {
  if (FPublicationEnAttente) return;
  if (TPublicationDifferee::Ouverte())
    TPublicationDifferee::Inscrire(*this);
  else
    RecalculerEnsembles();
}

void TRoutageReference::Notifier() {
  if (FPublicationEnAttente) return;
  NotifierConnexions();
  NotifierIdentifiantsImages();
}

// A target other than the host is reachable; a route to the host under an identifier other than
// its own is an image identifier.
void TRoutageReference::RecalculerEnsembles() {
  FAccessibles.clear();
  FIdentifiantsImages.clear();
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  for (const auto& [id, route] : FRoutes.Routes()) {
    if (route.Cible != moi)
      FAccessibles.push_back(route.Cible);
    else if (id != FIdentite.Identifiant)
      FIdentifiantsImages.push_back(id);
  }
  // The routes come in GUID order: the identifiers are sorted already.
  std::sort(FAccessibles.begin(), FAccessibles.end(), AvantParAdresse);
  // Several identifiers often share one target, such as its own and its origin's. Without this
  // step that target would be told of the same connection twice.
  FAccessibles.erase(std::unique(FAccessibles.begin(), FAccessibles.end()), FAccessibles.end());
}

// Tells the subscribers of the other interlocutors, not the host's. Going from {A, B} to {B, C},
// those of A get SurDeconnexion, those of C get SurConnexion, and those of B hear nothing.
void TRoutageReference::NotifierConnexions() {
  const std::vector<IPtr<IInterlocuteur>> partis =
      Manquants(FAccessiblesPrecedents, FAccessibles, AvantParAdresse);
  const std::vector<IPtr<IInterlocuteur>> venus =
      Manquants(FAccessibles, FAccessiblesPrecedents, AvantParAdresse);
  // Stored before the first call, so a change made by a subscriber is compared with this state and
  // does not repeat these notices. The local lists keep departed interlocutors alive meanwhile.
  FAccessiblesPrecedents = FAccessibles;
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  for (const IPtr<IInterlocuteur>& x : partis)
    x->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurDeconnexion(moi);
  for (const IPtr<IInterlocuteur>& x : venus)
    x->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurConnexion(moi);
}

// Here the host's own subscribers are told, removals before additions. The previous set is again
// replaced before any call.
void TRoutageReference::NotifierIdentifiantsImages() {
  const std::vector<TGUID> partis =
      Manquants(FIdentifiantsImagesPrecedents, FIdentifiantsImages, std::less<TGUID>());
  const std::vector<TGUID> venus =
      Manquants(FIdentifiantsImages, FIdentifiantsImagesPrecedents, std::less<TGUID>());
  FIdentifiantsImagesPrecedents = FIdentifiantsImages;
  if (partis.empty() && venus.empty()) return;
  const IPtr<IInvocateurMultipleInterface> abonnes = FHote.InterlocuteurRoute()->GetAbonnes();
  IAbonneInterlocuteur* tous = abonnes->GetInvocateurDe<IAbonneInterlocuteur>().get();
  for (const TGUID& id : partis) tous->SurSuppressionIdentifiantImage(id);
  for (const TGUID& id : venus) tous->SurAjoutIdentifiantImage(id);
}

// Declarations and withdrawals share target and format; AAutorisations alone tells them apart.
void TRoutageReference::EnvoyerRoutage(
    const IPtr<IIntermediaire>& AEtape, int32_t AAutorisations,
    const std::vector<TypeInfoInterlocuteurConnectePortable>& AEntrees) {
  AEtape->TraiterMessage(CommeEtape(FHote.InterlocuteurRoute()), FIdentite.Identifiant,
                         kCibleDeclarationsRoutage, 0, AAutorisations,
                         EcrireDeclarationsRoutage({FIdentite.Identifiant, AEntrees}));
}

// Finds or creates a target for each entry, adds the routes, then links the new images. Standard
// exceptions from adding or linking are traced and undone here rather than passed on.
void TRoutageReference::TraiterDeclarations(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  TPublicationDifferee publication;
  std::vector<IPtr<IInterlocuteur>> images;
  // The images by the origin they stand for.
  std::map<TGUID, IPtr<IInterlocuteur>> imagesParOrigine;
  std::vector<TypeInfoInterlocuteurConnectePortable> refus;
  TypeInfosInterlocuteursConnectes routes;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes) {
    TGUID isolation = p.IdIsolation;
    // Under isolation, an entry without one takes the declarant's identifier. Left empty, it would
    // pass every filter and also open the filter of this hop.
    if (FIdentite.Isolation && isolation.EstVide()) isolation = AMessage.IdInterlocuteurDeclarant;
    IPtr<IInterlocuteur> cible;
    // The order matters: the host itself, then a known target, a known origin, an image made
    // earlier in this message, and a new image only when all these fail.
    if (p.IdInterlocuteurOrig == FIdentite.IdOrig) {
      cible = garde;
    } else if (const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(p.IdCible)) {
      cible = route->Cible;
    } else if (const TypeInfoRoutageInterlocuteur* routeOrig =
                   FRoutes.Trouver(p.IdInterlocuteurOrig)) {
      cible = routeOrig->Cible;
    } else if (const auto image = imagesParOrigine.find(p.IdInterlocuteurOrig);
               image != imagesParOrigine.end()) {
      cible = image->second;
    } else if (p.IdInterlocuteurDeclarant == FIdentite.Identifiant) {
      // Its own declaration come back for an origin it cannot place.
      TypeInfoInterlocuteurConnectePortable retrait;
      // The sender is asked to withdraw the origin; no image is made for it.
      retrait.Identifiant = p.IdInterlocuteurOrig;
      retrait.IdCible = p.IdInterlocuteurOrig;
      refus.push_back(std::move(retrait));
      continue;
    } else {
      cible = FHote.CreerImage(p.Roles, p.InfoProtection, isolation, p.IdInterlocuteurOrig,
                               AMessage.IdInterlocuteurDeclarant);
      images.push_back(cible);
      imagesParOrigine.emplace(p.IdInterlocuteurOrig, cible);
    }
    // The flag is taken from the declared itinerary here, before the channel step added below
    // makes it non-empty.
    routes.push_back({p.Identifiant, cible, isolation, p.InfoItineraire, p.InfoItineraire.empty()});
    // The origin gets a provisional route of its own, since withdrawal drops images whose origin
    // has none. A later entry for that identifier can still supply the itinerary.
    routes.push_back({p.IdInterlocuteurOrig, cible, isolation, {}, true});
  }
  try {
    if (!refus.empty()) EnvoyerRoutage(AIntermediaire, kAutorisationsRetraits, refus);
    if (!routes.empty()) {
      // Counted before the routes go in: only the first declaration through a hop checks whether
      // another channel still holds an identifier.
      const bool premiere = FRoutes.NombrePar(AIntermediaire.get()) == 0;
      AjouterEtape(routes, TypeInfoEtapeItineraire::DeCanal(AIntermediaire));
      AjouterInterlocuteursConnectes(routes, AIntermediaire, premiere);
    }
    for (const IPtr<IInterlocuteur>& image : images) {
      if (!image->EstActif()) continue;
      // Looked up afresh for each image, as linking the one before may have changed the table. An
      // image that its origin's route does not lead to is deactivated.
      const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(image->GetIdInterlocuteurOrig());
      if (route && route->Cible == image)
        ConnecterInterlocuteurs(garde, image);
      else
        image->SetActif(false);
    }
  } catch (const std::exception& e) {
    FHote.Tracer(
        Format(u"Déclarations de %s ignorées (%d entrée(s)) : %s",
               {AMessage.IdInterlocuteurDeclarant.Texte(),
                static_cast<int32_t>(AMessage.InfoConnectes.size()), MessageException(e)}));
    // Images are deactivated first, so the withdrawal also takes any other route that still leads
    // to them.
    for (const IPtr<IInterlocuteur>& image : images) image->SetActif(false);
    RetirerInterlocuteursConnectes(routes, AIntermediaire);
  }
  // Outside the try, so a subscriber's exception reaches the caller and does not undo the routes.
  publication.Publier();
}

// Only the identifier is read from the message. Target and isolation come from the table, because
// the filters need the isolation under which the route was announced. Unknown identifiers are
// skipped.
void TRoutageReference::TraiterRetraits(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  TypeInfosInterlocuteursConnectes retraits;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes)
    if (const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(p.Identifiant))
      retraits.push_back({p.Identifiant, route->Cible, route->IdIsolation, {}, false});
  if (!retraits.empty()) RetirerInterlocuteursConnectes(retraits, AIntermediaire);
}

// A probe follows the route of AIdCible hop by hop and keeps its source. It ends silently at a
// local route; where no route exists, the hop that sent it gets a withdrawal, which clears its
// stale route.
void TRoutageReference::TraiterSondeCanal(const IPtr<IIntermediaire>& AIntermediaire,
                                          const TGUID& AIdSource, const TGUID& AIdCible,
                                          int32_t AAutorisations) {
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  if (const auto route = FRoutes.Chercher(AIdCible)) {
    if (route->Intermediaire)
      route->Intermediaire->TraiterMessage(CommeEtape(garde), AIdSource, AIdCible, 0,
                                           AAutorisations, {});
    return;
  }
  TypeInfoInterlocuteurConnectePortable retrait;
  retrait.Identifiant = AIdCible;
  retrait.IdCible = AIdCible;
  EnvoyerRoutage(AIntermediaire, kAutorisationsRetraits, {retrait});
}

// An unknown source is accepted. A known one must arrive through the hop its route was learned
// from, so a local identifier arriving from a real hop yields false.
bool TRoutageReference::SourceVenueDeSonEtape(const TGUID& AIdSource,
                                              const IPtr<IIntermediaire>& AIntermediaire) const {
  const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(AIdSource);
  return !route || MemeObjet(route->Intermediaire, AIntermediaire);
}

}  // namespace RoutageReference
