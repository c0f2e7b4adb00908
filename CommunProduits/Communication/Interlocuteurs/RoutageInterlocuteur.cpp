/*
 * Maintains one interlocutor's routing table: the identifiers it reaches, the hop that leads to
 * each, and who must hear of a change. Additions and withdrawals update FRoutes, then go on to the
 * other hops, filtered by isolation identifier, as a direct call or as a channel message. Images
 * made from a declarations message can share their maker's table instead of copying it; they read
 * later changes from a journal by position, and take a copy when sharing cannot go on. While such
 * a message is handled, notices wait and are published once per routing at its end.
 */
#include "CommunProduits/Communication/Interlocuteurs/RoutageInterlocuteur.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <unordered_map>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

// Compares raw addresses, so two null hops count as the same one. The owner's own route has a null
// hop, and in SourceVenueDeSonEtape it therefore matches a null AIntermediaire.
bool MemeObjet(const IPtr<IIntermediaire>& A, const IPtr<IIntermediaire>& B) {
  return static_cast<const void*>(A.get()) == static_cast<const void*>(B.get());
}

void AjouterEtape(TypeInfosInterlocuteursConnectes& AInfos, const TypeInfoEtapeItineraire& AEtape) {
  for (TypeInfoInterlocuteurConnecte& info : AInfos) info.InfoItineraire.Ajouter(AEtape);
}

IPtr<IIntermediaire> CommeEtape(const IPtr<IInterlocuteur>& AInterlocuteur) {
  return IPtr<IIntermediaire>(AInterlocuteur.get());
}

bool AvantEnAdresse(const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B) {
  return std::less<const IInterlocuteur*>()(A.get(), B.get());
}

// Notices given to subscribers on this thread: a subscriber may subscribe others.
thread_local uint64_t GNotices = 0;

bool AAbonnes(const IPtr<IInterlocuteur>& AInterlocuteur) {
  return AInterlocuteur->GetAbonnes()->Nombre() > 0;
}

// The notice goes to the subscribers of AX and names AMoi, not the reverse. GNotices rises before
// the call, so lists of subscribed objects computed earlier no longer match it and are rebuilt;
// with no subscriber the count stays and those lists remain usable.
void DireConnexion(const IPtr<IInterlocuteur>& AX, const IPtr<IInterlocuteur>& AMoi, bool AVenu) {
  if (!AAbonnes(AX)) return;
  ++GNotices;
  IPtr<IAbonneInterlocuteur> abonnes = AX->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
  if (AVenu)
    abonnes->SurConnexion(AMoi);
  else
    abonnes->SurDeconnexion(AMoi);
}

void DireImages(const IPtr<IInterlocuteur>& AMoi, const TypeChangementsRoutage& AImages) {
  if ((AImages.ImagesParties.empty() && AImages.ImagesVenues.empty()) || !AAbonnes(AMoi)) return;
  ++GNotices;
  IAbonneInterlocuteur* tous = AMoi->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>().get();
  for (const TGUID& id : AImages.ImagesParties) tous->SurSuppressionIdentifiantImage(id);
  for (const TGUID& id : AImages.ImagesVenues) tous->SurAjoutIdentifiantImage(id);
}

void AjouterInfo(TypeInfosInterlocuteursConnectes& AInfos, const TGUID& AId,
                 const TypeInfoRoutageInterlocuteur& ARoute) {
  AInfos.push_back({AId, ARoute.Cible, ARoute.IdIsolation, ARoute.InfoItineraire, false});
}

// An image's copy of its maker's route, reached through the maker (AMaker).
void CopierRoute(TTableRoutageInterlocuteur& ACopie, const IPtr<IInterlocuteur>& AMaker,
                 const TGUID& AId, const TypeInfoRoutageInterlocuteur& ARoute) {
  if (!ACopie.Contient(AId))
    ACopie.Inserer(
        AId, {ARoute.Cible, ARoute.IdIsolation, CommeEtape(AMaker),
              ARoute.InfoItineraire.Plus(TypeInfoEtapeItineraire::DInterlocuteur(AMaker)), false});
}

}  // namespace

// Holds back the sets and notices of every routing a declarations message changes until the
// message is taken: its images are made and linked one by one, and each linking changes the
// declaring interlocutor and every image linked before. One per thread at a time; a nested one
// leaves the work to the outer.
class TRoutageInterlocuteur::TPublicationDifferee {
 public:
  // The outermost object of the thread registers itself and takes a new number; a nested one
  // changes nothing. Numbers start at 1, so 0 can stand for no open publication, and a routing
  // compares them to know whether it already handled the current message.
  TPublicationDifferee() : FExterne(GOuverte) {
    if (FExterne) return;
    GOuverte = this;
    ++GNumero;
  }
  TPublicationDifferee(const TPublicationDifferee&) = delete;
  TPublicationDifferee& operator=(const TPublicationDifferee&) = delete;
  ~TPublicationDifferee() {
    // Only when a failure leaves: a failing subscriber must not end the process here.
    try {
      Publier();
    } catch (...) {
    }
  }

  static bool Ouverte() { return GOuverte != nullptr; }
  // The open one's number, 0 when none is open.
  static uint64_t Numero() { return GOuverte ? GNumero : 0; }
  static void Inscrire(TRoutageInterlocuteur& ARoutage) {
    ARoutage.FPublicationEnAttente = true;
    GOuverte->FEnAttente.emplace_back(ARoutage.FHote.InterlocuteurRoute(), &ARoutage);
  }
  // Recomputes and tells, once per routing, in the order they changed.
  void Publier() {
    if (FExterne || GOuverte != this) return;
    // Closed before the first notice: a change that a subscriber makes during the notices finds no
    // open publication and is told by its own call, not added to a list already being walked.
    GOuverte = nullptr;
    std::vector<std::pair<IPtr<IInterlocuteur>, TRoutageInterlocuteur*>> enAttente;
    enAttente.swap(FEnAttente);
    // The marks are cleared on the whole list first, because Notifier does nothing while a routing
    // is marked. A routing changed again by an earlier notice can thus tell it without waiting for
    // its turn.
    for (const auto& [garde, routage] : enAttente) routage->FPublicationEnAttente = false;
    for (const auto& [garde, routage] : enAttente) routage->Notifier();
  }

 private:
  static thread_local TPublicationDifferee* GOuverte;
  static thread_local uint64_t GNumero;
  const bool FExterne;
  // The owner is held: the routing lives in it.
  std::vector<std::pair<IPtr<IInterlocuteur>, TRoutageInterlocuteur*>> FEnAttente;
};

thread_local TRoutageInterlocuteur::TPublicationDifferee*
    TRoutageInterlocuteur::TPublicationDifferee::GOuverte = nullptr;
thread_local uint64_t TRoutageInterlocuteur::TPublicationDifferee::GNumero = 0;

// Gives the table its owner, then the route to itself. The null hop of that route means the
// identifier is reached here; TraiterSondeCanal and the channel check of
// AjouterInterlocuteursConnectes test for it.
void TRoutageInterlocuteur::Activer() {
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  FRoutes.DefinirProprietaire(moi.get(), FIdentite.Identifiant, FIdentite.Isolation);
  FRoutes.Inserer(FIdentite.Identifiant, {moi, FIdentite.IdIsolation, nullptr, {}, false});
}

void TRoutageInterlocuteur::Desactiver() {
  Detacher();
  RetirerInterlocuteursConnectes(InterlocuteursConnectes(nullptr, false), nullptr);
  // Told now: what follows forgets what was reachable.
  if (FPublicationEnAttente) NotifierChangements();
  FRoutes.Vider();
}

// Works out who must hear of a change and which entries each may see. A hop that has, or just
// lost, a route without isolation identifier sees the whole list, as do all hops when isolation is
// off. Another hop sees the entries with no identifier, with the table's own, or with one carried
// by its present or removed routes. The result follows the hops' smallest keys and leaves out a
// hop with nothing to see, unless it is a stopping image.
std::vector<TRoutageInterlocuteur::TypeDestinataire> TRoutageInterlocuteur::Destinataires(
    const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AExclue,
    const TypeRoutesEnlevees& AEnleves, const TypeImagesArretees& AArretees) const {
  const IIntermediaire* exclue = AExclue.get();
  // What the removed routes held per hop, in the hops' address order: one array, since a closing
  // channel may remove the routes of thousands of hops at once.
  struct TypeEnleves {
    const IIntermediaire* Adresse = nullptr;
    IPtr<IIntermediaire> Etape;
    TGUID PlusPetiteCle;
    bool SansIsolation = false;
    // Sorted.
    std::vector<TGUID> Isolations;

    bool Porte(const TGUID& AIdIsolation) const {
      return std::ranges::binary_search(Isolations, AIdIsolation);
    }
  };
  std::vector<const std::pair<TGUID, TypeInfoRoutageInterlocuteur>*> parEtape;
  parEtape.reserve(AEnleves.size());
  for (const auto& enleve : AEnleves)
    if (const IIntermediaire* etape = enleve.second.Intermediaire.get(); etape && etape != exclue)
      parEtape.push_back(&enleve);
  const auto adresse = [](const std::pair<TGUID, TypeInfoRoutageInterlocuteur>* AEnleve) {
    return static_cast<const IIntermediaire*>(AEnleve->second.Intermediaire.get());
  };
  // Sorting by address puts the routes of one hop side by side, so the loop below compares with
  // the last record only. Removed routes through Q, P, Q, with P below Q, become P, Q, Q and give
  // two records.
  std::ranges::sort(parEtape, std::less<const IIntermediaire*>(), adresse);
  std::vector<TypeEnleves> enleves;
  for (const auto* enleve : parEtape) {
    const auto& [id, route] = *enleve;
    if (enleves.empty() || enleves.back().Adresse != adresse(enleve))
      enleves.push_back({adresse(enleve), route.Intermediaire, id, false, {}});
    TypeEnleves& e = enleves.back();
    if (id < e.PlusPetiteCle) e.PlusPetiteCle = id;
    if (route.IdIsolation.EstVide())
      e.SansIsolation = true;
    else
      e.Isolations.push_back(route.IdIsolation);
  }
  for (TypeEnleves& e : enleves) {
    std::ranges::sort(e.Isolations);
    e.Isolations.erase(std::unique(e.Isolations.begin(), e.Isolations.end()), e.Isolations.end());
  }
  const auto enlevesDe = [&](const IIntermediaire* AEtape) -> const TypeEnleves* {
    const auto it = std::ranges::lower_bound(enleves, AEtape, std::less<const IIntermediaire*>(),
                                             &TypeEnleves::Adresse);
    return it != enleves.end() && it->Adresse == AEtape ? &*it : nullptr;
  };
  if (enleves.empty() && !FRoutes.PasseParAutreEtapeQue(exclue)) return {};

  // The hops that may let something through: all of them when an entry passes every filter,
  // else the open ones and those that carry an entry's isolation identifier.
  bool toutes = !FIdentite.Isolation;
  std::set<TGUID> isolations;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (info.IdIsolation.EstVide() || info.IdIsolation == FIdentite.IdIsolation)
      toutes = true;
    else
      isolations.insert(info.IdIsolation);
  // Gathered, then sorted once: a closing channel may leave thousands of hops to tell.
  std::vector<const IIntermediaire*> candidates;
  if (toutes) {
    candidates.reserve(FRoutes.Etapes().size() + enleves.size());
    for (const auto& [etape, routes] : FRoutes.Etapes()) candidates.push_back(etape);
    // A hop whose last route was just removed is no longer among FRoutes.Etapes() but must still
    // be told.
    for (const TypeEnleves& e : enleves) candidates.push_back(e.Adresse);
  } else {
    const std::set<const IIntermediaire*>& ouvertes = FRoutes.EtapesSansIsolation();
    candidates.assign(ouvertes.begin(), ouvertes.end());
    for (const TGUID& isolation : isolations)
      if (const std::set<const IIntermediaire*>* etapes = FRoutes.EtapesDeIsolation(isolation))
        candidates.insert(candidates.end(), etapes->begin(), etapes->end());
    for (const TypeEnleves& e : enleves) {
      bool porte = e.SansIsolation;
      for (auto it = isolations.begin(); !porte && it != isolations.end(); ++it)
        porte = e.Porte(*it);
      if (porte) candidates.push_back(e.Adresse);
    }
  }
  std::erase(candidates, exclue);
  std::ranges::sort(candidates, std::less<const IIntermediaire*>());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  struct TypeFiltre {
    TGUID PlusPetiteCle;
    IPtr<IIntermediaire> Etape;
    const TTableRoutageInterlocuteur::TypeEtape* Routes;
    const TypeEnleves* Enleves;
  };
  std::unordered_map<const IIntermediaire*, TGUID> plusPetitesCles;
  // With isolation off the smallest keys are found in one pass. A single candidate needs no
  // ordering, so the map stays empty and operator[] below gives it the null GUID.
  if (!FIdentite.Isolation && candidates.size() > 1) plusPetitesCles = FRoutes.PlusPetitesCles();
  std::vector<TypeFiltre> filtres;
  filtres.reserve(candidates.size());
  for (const IIntermediaire* etape : candidates) {
    TypeFiltre filtre{{}, nullptr, FRoutes.Etape(etape), nullptr};
    if (const TypeEnleves* e = enlevesDe(etape)) {
      filtre.Enleves = e;
      filtre.PlusPetiteCle = e->PlusPetiteCle;
      filtre.Etape = e->Etape;
    }
    if (filtre.Routes) {
      const TGUID& cle =
          FIdentite.Isolation ? filtre.Routes->Cles.PlusPetit() : plusPetitesCles[etape];
      // The smaller of the two keys places the hop: if it lost key 3 and still has key 5, it takes
      // its turn at 3, the place it had before the removal.
      if (!filtre.Enleves || cle < filtre.PlusPetiteCle) filtre.PlusPetiteCle = cle;
      filtre.Etape = IPtr<IIntermediaire>(filtre.Routes->Etape);
    }
    filtres.push_back(std::move(filtre));
  }
  // The callers depend on this order: they merge the hops with the shared images, which are taken
  // by rising identifier, so the keys here must rise too.
  std::sort(filtres.begin(), filtres.end(), [](const TypeFiltre& A, const TypeFiltre& B) {
    return A.PlusPetiteCle < B.PlusPetiteCle;
  });

  // The positions in AInfos of the entries every hop lets through, and of the others by isolation
  // identifier: a hop takes its own groups, not a look at every entry.
  std::vector<size_t> partout;
  std::map<TGUID, std::vector<size_t>> parIsolation;
  // Entries with identifiers none, A, B, A give partout {0}, A {1, 3} and B {2}. A hop that
  // carries only A then receives positions 0, 1 and 3.
  for (size_t i = 0; i < AInfos.size(); ++i) {
    const TGUID& isolation = AInfos[i].IdIsolation;
    if (isolation.EstVide() || isolation == FIdentite.IdIsolation)
      partout.push_back(i);
    else
      parIsolation[isolation].push_back(i);
  }
  std::vector<TypeDestinataire> destinataires;
  for (const TypeFiltre& filtre : filtres) {
    TypeDestinataire destinataire{filtre.PlusPetiteCle, filtre.Etape, {}};
    // A stopping image is told what it holds, not the entries.
    if (AArretees.contains(filtre.Etape.get())) {
      destinataire.Arretee = true;
      destinataires.push_back(std::move(destinataire));
      continue;
    }
    if (!FIdentite.Isolation || (filtre.Routes && filtre.Routes->SansIsolation > 0) ||
        (filtre.Enleves && filtre.Enleves->SansIsolation)) {
      destinataire.Infos = AInfos;
    } else {
      const auto liste = [&](const TGUID& AIdIsolation) {
        return (filtre.Routes && filtre.Routes->Isolations.contains(AIdIsolation)) ||
               (filtre.Enleves && filtre.Enleves->Porte(AIdIsolation));
      };
      std::vector<size_t> positions = partout;
      const auto prendre = [&](const TGUID& AIdIsolation) {
        if (const auto it = parIsolation.find(AIdIsolation); it != parIsolation.end())
          positions.insert(positions.end(), it->second.begin(), it->second.end());
      };
      // From the smaller side: the hop's groups, or the entries'.
      const size_t groupesEtape = (filtre.Routes ? filtre.Routes->Isolations.size() : 0) +
                                  (filtre.Enleves ? filtre.Enleves->Isolations.size() : 0);
      if (groupesEtape < parIsolation.size()) {
        if (filtre.Routes)
          for (const auto& [isolation, nombre] : filtre.Routes->Isolations) prendre(isolation);
        if (filtre.Enleves)
          for (const TGUID& isolation : filtre.Enleves->Isolations)
            if (!filtre.Routes || !filtre.Routes->Isolations.contains(isolation))
              prendre(isolation);
      } else {
        for (const auto& [isolation, groupe] : parIsolation)
          if (liste(isolation)) positions.insert(positions.end(), groupe.begin(), groupe.end());
      }
      std::sort(positions.begin(), positions.end());
      for (size_t position : positions) destinataire.Infos.push_back(AInfos[position]);
    }
    if (!destinataire.Infos.empty()) destinataires.push_back(std::move(destinataire));
  }
  return destinataires;
}

// Lists what AIntermediaire may see, not what it provides. A null hop, a table without isolation,
// or a hop with a route lacking an identifier gets everything; otherwise the keys are collected
// group by group, without a walk of the whole table.
TypeInfosInterlocuteursConnectes TRoutageInterlocuteur::InterlocuteursConnectes(
    const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) const {
  Detacher();
  TypeInfosInterlocuteursConnectes infos;
  const TTableRoutageInterlocuteur::TypeEtape* etape =
      FIdentite.Isolation && AIntermediaire ? FRoutes.Etape(AIntermediaire.get()) : nullptr;
  if (!FIdentite.Isolation || !AIntermediaire || (etape && etape->SansIsolation > 0)) {
    for (const auto& [id, route] : FRoutes.Routes()) AjouterInfo(infos, id, route);
  } else {
    // The routes without isolation identifier, with the owner's, and with those of the hop.
    std::vector<TGUID> cles;
    const auto prendre = [&](const TGUID& AIdIsolation) {
      if (const TEnsembleTrie<TGUID>* ids = FRoutes.ClesDeIsolation(AIdIsolation))
        cles.insert(cles.end(), ids->begin(), ids->end());
    };
    prendre(TGUID());
    // An empty own identifier names the group just taken, and the hop's groups may include the
    // owner's: both tests keep a key from being listed twice. With own identifier X and a hop
    // carrying X and A, the groups taken are none, X and A.
    if (!FIdentite.IdIsolation.EstVide()) prendre(FIdentite.IdIsolation);
    if (etape)
      for (const auto& [isolation, nombre] : etape->Isolations)
        if (isolation != FIdentite.IdIsolation) prendre(isolation);
    std::sort(cles.begin(), cles.end());
    for (const TGUID& id : cles) AjouterInfo(infos, id, *FRoutes.Trouver(id));
  }
  if (AAjouterEtape)
    AjouterEtape(infos, TypeInfoEtapeItineraire::DInterlocuteur(FHote.InterlocuteurRoute()));
  return infos;
}

TypeInfosInterlocuteursConnectes TRoutageInterlocuteur::InterlocuteursConnectesPar(
    const IPtr<IIntermediaire>& AIntermediaire) const {
  Detacher();
  TypeInfosInterlocuteursConnectes infos;
  if (const TTableRoutageInterlocuteur::TypeEtape* etape = FRoutes.Etape(AIntermediaire.get()))
    for (const TGUID& id : etape->Cles) AjouterInfo(infos, id, *FRoutes.Trouver(id));
  return infos;
}

// Inserts unknown keys, replaces provisional itineraries, and passes just those entries on to the
// other hops. A key already settled is neither changed nor passed on, which stops a declaration
// from going round a loop of interlocutors. If telling a hop fails, the new entries are withdrawn
// and the exception goes on.
void TRoutageInterlocuteur::AjouterInterlocuteursConnectes(
    const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AIntermediaire,
    bool AControleCanal) {
  Detacher();
  if (!EstActif()) return;
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  // Must precede the first insertion: shared images read changes from the journal, and a change
  // that PartagePossible refuses has to find them with a copy of their own, taken from the table
  // as it was.
  if (!FImagesPartagees.empty() && !PartagePossible(AInfos, AIntermediaire, AControleCanal))
    MaterialiserImages();
  TypeInfosInterlocuteursConnectes nouveaux;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(info.Identifiant);
    if (!route) {
      FRoutes.Inserer(info.Identifiant, {info.Cible, info.IdIsolation, AIntermediaire,
                                         info.InfoItineraire, info.InfoItineraireProvisoire});
      Journaliser(info.Identifiant, info.Cible, info.IdIsolation, false);
      nouveaux.push_back(info);
    } else if (route->InfoItineraireProvisoire) {
      // Target, isolation identifier and hop stay those of the first declaration. The itinerary
      // and its mark are taken over, and the entry is passed on since other hops may hold the
      // provisional one.
      route->InfoItineraire = info.InfoItineraire;
      route->InfoItineraireProvisoire = info.InfoItineraireProvisoire;
      nouveaux.push_back(info);
    } else if (AControleCanal && route->Intermediaire &&
               !MemeObjet(route->Intermediaire, AIntermediaire)) {
      // The key is still held through another hop. A probe goes along the old route, so that a far
      // end which no longer knows the key answers with a withdrawal, and the present attempt is
      // refused. The hop is held by copy because the call may change the table under route.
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
    DiffererPublication();
    const std::vector<TGUID> groupes = Groupes(nouveaux);
    // The new routes all go through AIntermediaire, which is left out: the other hops' filters
    // are still those from before the change.
    for (TypeDestinataire& d : Destinataires(nouveaux, AIntermediaire, {})) {
      // Shared images get no call of their own here. Those whose identifier comes before this
      // hop's key are queued now, so that they publish in the order they would have as ordinary
      // hops.
      InscrireImagesPartagees(&d.Cle, groupes);
      AjouterEtape(d.Infos, TypeInfoEtapeItineraire::DInterlocuteur(garde));
      if (const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(d.Etape)) {
        suivant->AjouterInterlocuteursConnectes(d.Infos, CommeEtape(garde), false);
      } else {
        AjouterEtape(d.Infos, TypeInfoEtapeItineraire::DeCanal(d.Etape));
        std::vector<TypeInfoInterlocuteurConnectePortable> entrees;
        for (const TypeInfoInterlocuteurConnecte& info : d.Infos)
          entrees.push_back(EnPortable(info));
        EnvoyerRoutage(d.Etape, kAutorisationsDeclarations, entrees);
      }
    }
    InscrireImagesPartagees(nullptr, groupes);
    Notifier();
  } catch (...) {
    // Undoes the insertion through the normal withdrawal, so hops already told hear that the
    // entries are gone. Passing AIntermediaire leaves alone a route that goes through another hop.
    RetirerInterlocuteursConnectes(nouveaux, AIntermediaire);
    throw;
  }
}

// Removes the entries reached through AIntermediaire, or through any hop when it is null, then the
// keys this leaves orphaned, and tells the other hops. Shared images that stop, or whose view can
// no longer follow the journal, are detached before that; the rest are notified between the hops,
// in key order.
void TRoutageInterlocuteur::RetirerInterlocuteursConnectes(
    const TypeInfosInterlocuteursConnectes& AInfos, const IPtr<IIntermediaire>& AIntermediaire) {
  Detacher();
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  // The journal position before any removal: an image detached below takes its changes up to here,
  // and hears of the removals by an ordinary withdrawal.
  const size_t debutJournal = FinJournal();
  // Released once the tables are final: a route may hold the last reference of an image.
  std::vector<std::pair<TGUID, TypeInfoRoutageInterlocuteur>> enleves;
  TypeInfosInterlocuteursConnectes retires;
  // A closing channel withdraws all its routes at once: no regrowth of thousands of entries.
  enleves.reserve(AInfos.size());
  retires.reserve(AInfos.size());
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(info.Identifiant);
    // A key that now goes through another hop is kept, so a late withdrawal from a former channel
    // cannot cut the newer route.
    if (!route || (AIntermediaire && !MemeObjet(route->Intermediaire, AIntermediaire))) continue;
    enleves.emplace_back(info.Identifiant, *FRoutes.Extraire(info.Identifiant));
    Journaliser(info.Identifiant, enleves.back().second.Cible, enleves.back().second.IdIsolation,
                true);
    retires.push_back(info);
  }
  if (retires.empty()) return;
  RetirerOrphelines(retires, enleves);
  TypeImagesArretees arretees;
  const std::vector<TGUID> groupes = Groupes(retires);
  if (!FImagesPartagees.empty())
    DetacherEnLot([&] {
      arretees = DetacherImagesFinissantes(enleves, debutJournal);
      if (FIdentite.Isolation && !FImagesPartagees.empty())
        MaterialiserImagesSansOrigine(enleves, debutJournal, groupes);
    });
  DiffererPublication();
  // A cursor kept between the calls below: each resumes after the last image handled, so an image
  // is notified once however many hops there are.
  TGUID derniere;
  bool commence = false;
  for (const TypeDestinataire& d : Destinataires(retires, AIntermediaire, enleves, arretees)) {
    RetirerImagesPartagees(&d.Cle, groupes, derniere, commence);
    if (d.Arretee) {
      const TypeImageArretee& image = arretees.at(d.Etape.get());
      const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(d.Etape);
      if (image.VersSoi)
        image.Routage->RetirerVersSoi(image.Infos);
      else
        suivant->RetirerInterlocuteursConnectes(image.Infos, CommeEtape(garde));
      // The image got a partial copy before the withdrawal. If it is still active afterwards it
      // goes on as an ordinary interlocutor, so the remaining routes are filled in now.
      if (suivant->EstActif()) image.Routage->CompleterCopie(*this, image.Filtre);
    } else if (const IPtr<IInterlocuteur> suivant = Supports<IInterlocuteur>(d.Etape)) {
      suivant->RetirerInterlocuteursConnectes(d.Infos, CommeEtape(garde));
    } else if (AIntermediaire) {
      // A channel is told when the withdrawal came through a hop; with a null AIntermediaire, as
      // Desactiver passes, it gets no message.
      std::vector<TypeInfoInterlocuteurConnectePortable> entrees;
      for (const TypeInfoInterlocuteurConnecte& info : d.Infos) entrees.push_back(EnPortable(info));
      // The channel may be gone already: its own end withdraws what it carried.
      try {
        EnvoyerRoutage(d.Etape, kAutorisationsRetraits, entrees);
      } catch (const std::exception&) {
      }
    }
  }
  RetirerImagesPartagees(nullptr, groupes, derniere, commence);
  if (!FRoutes.Contient(FIdentite.IdOrig)) FHote.SurOrigineRetiree();
  FHote.SurRoutesRetirees();
  Notifier();
}

// Works on a copy of the steps. An unknown key or a provisional itinerary gives an empty result,
// and a step whose interlocutor is not in the table keeps its identifier without an object.
TypeItineraire TRoutageInterlocuteur::Itineraire(const TGUID& AId) const {
  Detacher();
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

// Extends both lists with the keys of destination objects that lost their origin route or have
// stopped. It repeats because removing routes can put another object in that state, and ends when
// a round finds no key; each other round removes at least one.
void TRoutageInterlocuteur::RetirerOrphelines(
    TypeInfosInterlocuteursConnectes& ARetires,
    std::vector<std::pair<TGUID, TypeInfoRoutageInterlocuteur>>& AEnleves) {
  for (;;) {
    // The keys of the objects to drop, in key order: gathered, then sorted once.
    std::vector<TGUID> cles;
    const auto prendre = [&](const IInterlocuteur* ACible) {
      if (const TEnsembleTrie<TGUID>* ids = FRoutes.ClesVers(ACible))
        cles.insert(cles.end(), ids->begin(), ids->end());
    };
    for (const IInterlocuteur* cible : FRoutes.CiblesSansOrigine()) prendre(cible);
    for (const IPtr<IInterlocuteur>& cible : FRoutes.PrendreCiblesArretees())
      if (!cible->EstActif()) prendre(cible.get());
    if (cles.empty()) return;
    std::ranges::sort(cles);
    // An object can be both without origin and stopped. Its keys must appear once, because the
    // loop dereferences what Extraire returns.
    cles.erase(std::unique(cles.begin(), cles.end()), cles.end());
    ARetires.reserve(ARetires.size() + cles.size());
    AEnleves.reserve(AEnleves.size() + cles.size());
    for (const TGUID& id : cles) {
      TypeInfoRoutageInterlocuteur route = *FRoutes.Extraire(id);
      Journaliser(id, route.Cible, route.IdIsolation, true);
      ARetires.push_back({id, route.Cible, route.IdIsolation, {}, false});
      AEnleves.emplace_back(id, std::move(route));
    }
  }
}

// Queues this routing when a publication is open and it is not queued yet. Outside one it does
// nothing, and the following Notifier tells the changes at once.
void TRoutageInterlocuteur::DiffererPublication() {
  if (!FPublicationEnAttente && TPublicationDifferee::Ouverte())
    TPublicationDifferee::Inscrire(*this);
}

void TRoutageInterlocuteur::Notifier() {
  if (!FPublicationEnAttente) NotifierChangements();
}

// The connection changes are taken out of the table before the first notice, so a change made by a
// subscriber is not mixed with them. Departures are told before arrivals. An image that shares its
// maker's table must also read the maker's journal, hence the separate path.
void TRoutageInterlocuteur::NotifierChangements() {
  if (FPartage) {
    NotifierPartage();
    return;
  }
  const TypeChangementsRoutage accessibles = FRoutes.PrendreChangementsAccessibles();
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  for (const auto& [adresse, x] : accessibles.Partis) DireConnexion(x, moi, false);
  for (const auto& [adresse, x] : accessibles.Venus) DireConnexion(x, moi, true);
  // Taken once the connections are told: what their subscribers change is told by that change.
  DireImages(moi, FRoutes.PrendreChangementsImages());
}

void TRoutageInterlocuteur::EnvoyerRoutage(
    const IPtr<IIntermediaire>& AEtape, int32_t AAutorisations,
    const std::vector<TypeInfoInterlocuteurConnectePortable>& AEntrees) {
  AEtape->TraiterMessage(CommeEtape(FHote.InterlocuteurRoute()), FIdentite.Identifiant,
                         kCibleDeclarationsRoutage, 0, AAutorisations,
                         EcrireDeclarationsRoutage({FIdentite.Identifiant, AEntrees}));
}

// Turns a declarations message into routes. It finds or creates a destination object for the
// entries, adds the routes through AIntermediaire, then links the images created. A failure while
// adding or linking is logged, not thrown: the images are stopped and the routes withdrawn.
void TRoutageInterlocuteur::TraiterDeclarations(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  Detacher();
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  const uint32_t max = OptionsLibrairies().Interlocuteur.InterlocuteursParCanalMax;
  if (FInterlocuteursParCanalLimites &&
      DepasseInterlocuteursParCanal(AIntermediaire, AMessage, max)) {
    FHote.Tracer(
        Format(u"Déclarations de %s ignorées (%d entrée(s)) : %s (plus de %d "
               u"interlocuteurs par canal)",
               {AMessage.IdInterlocuteurDeclarant.Texte(),
                static_cast<int32_t>(AMessage.InfoConnectes.size()),
                MessageFormatDeclarationsIncorrect(), static_cast<int64_t>(max)}));
    return;
  }
  // Opened before the first change. Besides holding the notices back, it lets LierImage share the
  // table: without an open publication the images would be linked by ordinary connections.
  TPublicationDifferee publication;
  std::vector<IPtr<IInterlocuteur>> images;
  // The images by the origin they stand for.
  std::map<TGUID, IPtr<IInterlocuteur>> imagesParOrigine;
  std::vector<TypeInfoInterlocuteurConnectePortable> refus;
  TypeInfosInterlocuteursConnectes routes;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes) {
    TGUID isolation = p.IdIsolation;
    // An isolating table gives an entry without identifier the declarant's own. Left empty, the
    // route would pass the filter of every hop.
    if (FIdentite.Isolation && isolation.EstVide()) isolation = AMessage.IdInterlocuteurDeclarant;
    IPtr<IInterlocuteur> cible;
    // The order of these tests matters: the table's own origin first, then the declared target,
    // the origin, and an image this message already made. A new image comes last, so two entries
    // with one unknown origin share one image.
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
    // An entry K with origin O gives two routes to one object. K is provisional if the message has
    // no itinerary for it; O is provisional in all cases, so a later declaration can complete it.
    // When K and O are equal and K has an itinerary, the second is ignored.
    routes.push_back({p.Identifiant, cible, isolation, p.InfoItineraire, p.InfoItineraire.empty()});
    routes.push_back({p.IdInterlocuteurOrig, cible, isolation, {}, true});
  }
  try {
    if (!refus.empty()) EnvoyerRoutage(AIntermediaire, kAutorisationsRetraits, refus);
    if (!routes.empty()) {
      // Read before the routes are added. A hop with no route yet is making its first declaration,
      // and the check against a former channel still holding a key applies to that one.
      const bool premiere = FRoutes.NombrePar(AIntermediaire.get()) == 0;
      AjouterEtape(routes, TypeInfoEtapeItineraire::DeCanal(AIntermediaire));
      AjouterInterlocuteursConnectes(routes, AIntermediaire, premiere);
    }
    // The additions may have stopped an image or left its origin key with another object. An image
    // is linked if its origin route leads to it, and otherwise stopped so it does not stay active
    // with no route.
    for (const IPtr<IInterlocuteur>& image : images) {
      if (!image->EstActif()) continue;
      const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(image->GetIdInterlocuteurOrig());
      if (route && route->Cible == image)
        LierImage(image);
      else
        image->SetActif(false);
    }
  } catch (const std::exception& e) {
    FHote.Tracer(
        Format(u"Déclarations de %s ignorées (%d entrée(s)) : %s",
               {AMessage.IdInterlocuteurDeclarant.Texte(),
                static_cast<int32_t>(AMessage.InfoConnectes.size()), MessageException(e)}));
    for (const IPtr<IInterlocuteur>& image : images) image->SetActif(false);
    // AjouterInterlocuteursConnectes can throw while it is still inserting, before its own undo
    // begins, so the whole list is withdrawn here; keys already gone are skipped.
    RetirerInterlocuteursConnectes(routes, AIntermediaire);
  }
  publication.Publier();
}

// Applies to channels; a directly linked interlocutor is not limited. It counts the hop's routes
// plus the distinct keys of the message absent from the table. With AMax 100 and 99 routes, an
// entry with two new keys brings 101 and is refused, while one whose key equals its origin brings
// 100 and passes.
bool TRoutageInterlocuteur::DepasseInterlocuteursParCanal(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage, size_t AMax) const {
  if (Supports<IInterlocuteur>(AIntermediaire)) return false;
  size_t cles = FRoutes.NombrePar(AIntermediaire.get());
  std::set<TGUID> nouvelles;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes)
    for (const TGUID& id : {p.Identifiant, p.IdInterlocuteurOrig})
      if (!FRoutes.Contient(id) && nouvelles.insert(id).second && ++cles > AMax) return true;
  return false;
}

void TRoutageInterlocuteur::TraiterRetraits(
    const IPtr<IIntermediaire>& AIntermediaire,
    const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage) {
  Detacher();
  TypeInfosInterlocuteursConnectes retraits;
  for (const TypeInfoInterlocuteurConnectePortable& p : AMessage.InfoConnectes)
    if (const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(p.Identifiant))
      retraits.push_back({p.Identifiant, route->Cible, route->IdIsolation, {}, false});
  if (!retraits.empty()) RetirerInterlocuteursConnectes(retraits, AIntermediaire);
}

// Answers a probe for AIdCible. A key reached through a hop sends the probe further; a key held
// here gets no reply, so silence means it still stands; an unknown key sends a withdrawal back,
// which frees the asker's old route.
void TRoutageInterlocuteur::TraiterSondeCanal(const IPtr<IIntermediaire>& AIntermediaire,
                                              const TGUID& AIdSource, const TGUID& AIdCible,
                                              int32_t AAutorisations) {
  Detacher();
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

// An unknown source is accepted. A known one must arrive through the hop its route uses.
bool TRoutageInterlocuteur::SourceVenueDeSonEtape(
    const TGUID& AIdSource, const IPtr<IIntermediaire>& AIntermediaire) const {
  Detacher();
  const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(AIdSource);
  return !route || MemeObjet(route->Intermediaire, AIntermediaire);
}

// Joins an image to this table, by sharing when possible and otherwise by an ordinary link.
// Sharing spares a copy of the table for each image. It needs an open publication, and an image
// that does not share already, has no images sharing with it, and holds just one route.
void TRoutageInterlocuteur::LierImage(const IPtr<IInterlocuteur>& AImage) {
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  auto* hote = dynamic_cast<IHoteRoutage*>(AImage.get());
  TRoutageInterlocuteur* image = hote ? hote->RoutagePartageable() : nullptr;
  if (!image || !TPublicationDifferee::Ouverte() || image->FPartage ||
      !image->FImagesPartagees.empty() || image->FRoutes.Nombre() != 1) {
    ConnecterInterlocuteurs(garde, AImage);
    return;
  }
  if (!garde->EstActif() || !AImage->EstActif()) return;
  // ConnecterInterlocuteurs' first half: the image's own route.
  const IPtr<IIntermediaire> etapeImage = CommeEtape(AImage);
  const TypeInfosInterlocuteursConnectes infosImage =
      AImage->GetInterlocuteursConnectes(CommeEtape(garde), true);
  // Goes through the ordinary addition, so the other hops learn of the image as usual. This may
  // stop either side or change the route, hence the tests repeated below.
  AjouterInterlocuteursConnectes(infosImage, etapeImage, false);
  // The second half is the sharing, when the image is a hop of this table by its own route only.
  const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(image->FIdentite.Identifiant);
  if (EstActif() && AImage->EstActif() && route && MemeObjet(route->Intermediaire, etapeImage) &&
      FRoutes.NombrePar(etapeImage.get()) == 1 && TPublicationDifferee::Ouverte()) {
    TypePartageRoutage& partage = image->FPartage.emplace();
    partage.Source = this;
    partage.Garde = garde;
    partage.Etape = CommeEtape(garde);
    // The hop's filter, as its one route makes it.
    partage.Filtre = {!FIdentite.Isolation || route->IdIsolation.EstVide(),
                      Groupe(route->IdIsolation)};
    // Both positions start at the end of the journal. What the table already holds belongs to the
    // linking itself, and later changes are read from here on.
    partage.PositionCibles = partage.PositionCles = FinJournal();
    FImagesPartagees.emplace(image->FIdentite.Identifiant, image);
    image->FPlaceParFiltre =
        FImagesParFiltre.insert(CleFiltre(partage.Filtre, image->FIdentite.Identifiant)).first;
    FRoutes.DefinirEtapePartagee(etapeImage.get(), true);
    image->DiffererPublication();
    return;
  }
  // The ordinary second half: the image receives what it may see of this table. If that fails, the
  // first half is undone so no one-sided link remains.
  try {
    AImage->AjouterInterlocuteursConnectes(garde->GetInterlocuteursConnectes(etapeImage, true),
                                           CommeEtape(garde), false);
  } catch (...) {
    RetirerInterlocuteursConnectes(infosImage, etapeImage);
    throw;
  }
}

// Tells whether the shared images can follow this addition through the journal alone. A new key
// must come with a settled itinerary, and a known one must not be completed or refused. When a
// declaration's identifier equals its origin, its provisional second entry has the same key and
// does not count.
bool TRoutageInterlocuteur::PartagePossible(const TypeInfosInterlocuteursConnectes& AInfos,
                                            const IPtr<IIntermediaire>& AIntermediaire,
                                            bool AControleCanal) const {
  if (!TPublicationDifferee::Ouverte()) return false;
  // The first entry of a key decides what becomes of it.
  std::set<TGUID> vues;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos) {
    if (!vues.insert(info.Identifiant).second) continue;
    const TypeInfoRoutageInterlocuteur* route = FRoutes.Trouver(info.Identifiant);
    if (!route) {
      if (info.InfoItineraireProvisoire) return false;
    } else if (route->InfoItineraireProvisoire ||
               (AControleCanal && route->Intermediaire &&
                !MemeObjet(route->Intermediaire, AIntermediaire))) {
      return false;
    }
  }
  return true;
}

// Materialiser removes the image from FImagesPartagees, so the loop takes the first one until none
// is left instead of keeping an iterator.
void TRoutageInterlocuteur::MaterialiserImages() {
  DetacherEnLot([&] {
    while (!FImagesPartagees.empty()) FImagesPartagees.begin()->second->Materialiser();
  });
}

// Suspends pruning while ADetacher runs, since each detached image would otherwise try to prune
// the journal. An exception lifts the suspension without pruning.
template <class F>
void TRoutageInterlocuteur::DetacherEnLot(F ADetacher) {
  // Nested batches prune at the outermost's end.
  if (FElagageSuspendu) {
    ADetacher();
    return;
  }
  FElagageSuspendu = true;
  try {
    ADetacher();
  } catch (...) {
    FElagageSuspendu = false;
    throw;
  }
  FElagageSuspendu = false;
  ElaguerJournal();
}

// Ends the sharing and leaves the image with a table of its own, filled by ACopier. What the image
// has not been told yet must survive, so it is read from the maker's journal first and put back as
// pending changes after the copy.
template <class F>
void TRoutageInterlocuteur::FinirPartage(size_t AFin, F ACopier) {
  const TypePartageRoutage partage = std::move(*FPartage);
  FPartage.reset();
  TRoutageInterlocuteur& source = *partage.Source;
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  const TypeChangementsRoutage journal =
      source.ChangementsPartage(partage, moi.get(), FIdentite.Identifiant, AFin);
  source.FImagesPartagees.erase(FIdentite.Identifiant);
  source.FImagesParFiltre.erase(FPlaceParFiltre);
  source.FRoutes.DefinirEtapePartagee(CommeEtape(moi).get(), false);
  // What ConnecterInterlocuteurs and every route the maker gained since would have given.
  ACopier(partage);
  // Told already, but for what was not told yet: all the copy holds when the linking was not told.
  const TypeChangementsRoutage accessibles = FRoutes.PrendreChangementsAccessibles();
  const TypeChangementsRoutage images = FRoutes.PrendreChangementsImages();
  // Copying records the routes as changes. If the linking was not told, those records are right
  // and replace the journal's; if it was, they are dropped. With 50 objects told at the linking
  // and 2 arrivals journaled since, just these 2 stay pending.
  TypeChangementsRoutage attente = journal;
  if (partage.CiblesLiaison) {
    attente.Partis = accessibles.Partis;
    attente.Venus = accessibles.Venus;
  }
  if (partage.ClesLiaison) {
    attente.ImagesParties = images.ImagesParties;
    attente.ImagesVenues = images.ImagesVenues;
  }
  FRoutes.AjouterChangements(attente);
  source.ElaguerJournal();
}

// Gives the image copies of the routes it sees. AEnleves adds routes already removed from the
// maker's table, so the copy shows the state before the removal and the image can then withdraw
// them itself. Without ATableEntiere it copies AEnleves alone, and CompleterCopie supplies the
// rest if needed.
void TRoutageInterlocuteur::Materialiser(const TypeRoutesEnlevees& AEnleves, size_t AFin,
                                         bool ATableEntiere) {
  FinirPartage(AFin, [&](const TypePartageRoutage& APartage) {
    TRoutageInterlocuteur& source = *APartage.Source;
    const auto copier = [&](const TGUID& AId, const TypeInfoRoutageInterlocuteur& ARoute) {
      if (APartage.Filtre.Voit(source.Groupe(ARoute.IdIsolation)))
        CopierRoute(FRoutes, APartage.Garde, AId, ARoute);
    };
    if (ATableEntiere) source.PourChaqueRouteVue(APartage.Filtre, copier);
    for (const auto& [id, route] : AEnleves) copier(id, route);
  });
}

// A detachment without copies, for an image whose candidate routes all lead to itself. It records
// the arrivals of its image identifiers, and RetirerVersSoi then records the departures.
void TRoutageInterlocuteur::MaterialiserVersSoi(const TypeRoutesEnlevees& AVersSoi, size_t AFin) {
  FinirPartage(AFin, [&](const TypePartageRoutage&) {
    // What the copied routes' indexing would record: each is an image identifier.
    TypeChangementsRoutage venues;
    for (const auto& [id, route] : AVersSoi)
      if (!FRoutes.Contient(id)) venues.VenirImage(id);
    FRoutes.AjouterChangements(venues);
  });
}

void TRoutageInterlocuteur::RetirerVersSoi(const TypeInfosInterlocuteursConnectes& AInfos) {
  // The image identifiers its copy would have held, as RetirerInterlocuteursConnectes withdraws
  // them from it: nothing else of that copy has hops or destination objects to tell.
  TypeChangementsRoutage parties;
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (!FRoutes.Contient(info.Identifiant)) parties.PartirImage(info.Identifiant);
  if (parties.EstVide()) return;
  const IPtr<IInterlocuteur> garde = FHote.InterlocuteurRoute();
  FRoutes.AjouterChangements(parties);
  DiffererPublication();
  if (!FRoutes.Contient(FIdentite.IdOrig)) FHote.SurOrigineRetiree();
  FHote.SurRoutesRetirees();
  Notifier();
}

// Detaches images with a closed filter that see an object by one of its routes but not by the
// route of its origin. Such an image's own table would drop the object as an orphan while the
// maker's keeps it, so the journal cannot describe its view.
void TRoutageInterlocuteur::MaterialiserImagesSansOrigine(const TypeRoutesEnlevees& AEnleves,
                                                          size_t ADebutJournal,
                                                          const std::vector<TGUID>& AGroupes) {
  const std::set<const IInterlocuteur*>& melangees = FRoutes.CiblesMelangees();
  if (melangees.empty()) return;
  std::vector<TRoutageInterlocuteur*> sansOrigine;
  for (TRoutageInterlocuteur* image = ImageVoyant(AGroupes, nullptr); image;
       image = ImageVoyant(AGroupes, &image->FIdentite.Identifiant)) {
    const TypeFiltrePartage& filtre = image->FPartage->Filtre;
    if (filtre.Ouvert) continue;
    const IInterlocuteur* moi = image->FHote.InterlocuteurRoute().get();
    for (const IInterlocuteur* cible : melangees) {
      const TypeInfoRoutageInterlocuteur* origine = FRoutes.Trouver(FRoutes.OrigineDe(cible));
      if (cible != moi && origine && CibleVisible(cible, filtre) &&
          !filtre.Voit(Groupe(origine->IdIsolation))) {
        sansOrigine.push_back(image);
        break;
      }
    }
  }
  for (TRoutageInterlocuteur* image : sansOrigine) image->Materialiser(AEnleves, ADebutJournal);
}

// Detaches the images that lose their own route or their origin. Those losing their origin get a
// copy limited to what their withdrawal may have to tell, and are returned under their hop's
// address with the list to withdraw. The others get a full copy and are then treated as ordinary
// hops.
TypeImagesArretees TRoutageInterlocuteur::DetacherImagesFinissantes(
    const TypeRoutesEnlevees& AEnleves, size_t ADebutJournal) {
  // An image whose origin or own route goes is withdrawn as a hop, from its copy.
  std::vector<TGUID> cles;
  cles.reserve(AEnleves.size());
  for (const auto& [id, route] : AEnleves) cles.push_back(id);
  std::ranges::sort(cles);
  const auto enleve = [&](const TGUID& AId) { return std::ranges::binary_search(cles, AId); };
  std::vector<TRoutageInterlocuteur*> finissantes;
  // Many removed routes: one walk of the images costs less than a search for each.
  if (4 * AEnleves.size() >= FImagesPartagees.size()) {
    // With 100 images this walk is taken from 25 removed routes; with 24, since 96 is below 100,
    // the search by route is used.
    for (const auto& [id, image] : FImagesPartagees)
      if (enleve(id) || enleve(image->FIdentite.IdOrig)) finissantes.push_back(image);
  } else {
    // A few routes: each leads to the image it ends, by its own key or its origin's.
    for (const auto& [id, route] : AEnleves) {
      // The map is keyed by the image's identifier. When the removed key is the origin's, the
      // image is found through the target's identifier, and the test below rejects an object that
      // is merely the target of some other key.
      auto it = FImagesPartagees.find(id);
      if (it == FImagesPartagees.end()) it = FImagesPartagees.find(route.Cible->GetIdentifiant());
      if (it != FImagesPartagees.end() && (it->first == id || it->second->FIdentite.IdOrig == id))
        finissantes.push_back(it->second);
    }
    std::ranges::sort(finissantes, {}, [](const TRoutageInterlocuteur* AImage) {
      return AImage->FIdentite.Identifiant;
    });
    finissantes.erase(std::unique(finissantes.begin(), finissantes.end()), finissantes.end());
  }
  TypeImagesArretees arretees;
  arretees.reserve(finissantes.size());
  // What a stopping image's notices may name: the destination objects with subscribers, of this
  // table and of the removed routes, each by one route its filter lets through, and the removed
  // routes to the image itself (its image identifiers). Made at the first. The removed routes
  // are listed by destination object in one sorted array: thousands of small lists would each
  // cost an allocation.
  using TypePositionEnlevee = std::pair<const IInterlocuteur*, size_t>;
  std::vector<TypePositionEnlevee> enlevesParCible;
  const auto positionsVers = [&](const IInterlocuteur* ACible) {
    const auto [debut, fin] =
        std::equal_range(enlevesParCible.begin(), enlevesParCible.end(),
                         TypePositionEnlevee{ACible, 0}, [](const auto& A, const auto& B) {
                           return std::less<const IInterlocuteur*>()(A.first, B.first);
                         });
    return std::span<const TypePositionEnlevee>(debut, fin);
  };
  std::vector<const IInterlocuteur*> enlevesAbonnes;
  // The destination objects with subscribers still routed, by filter: the images of one group
  // share theirs.
  std::map<std::pair<bool, TGUID>, std::vector<const IInterlocuteur*>> routesAbonnees;
  const auto routesAbonneesVues =
      [&](const TypeFiltrePartage& AFiltre) -> const std::vector<const IInterlocuteur*>& {
    const auto [it, nouvelle] =
        routesAbonnees.try_emplace({AFiltre.Ouvert, AFiltre.Ouvert ? TGUID() : AFiltre.Groupe});
    // The list may contain an object with no route left, such as the owner when its own routes
    // were removed. ClesVers is dereferenced later, so those are left out.
    if (nouvelle)
      for (const IInterlocuteur* cible : CiblesAbonnees(AFiltre))
        if (FRoutes.ClesVers(cible)) it->second.push_back(cible);
    return it->second;
  };
  bool pret = false;
  TypeRoutesEnlevees copie;
  for (TRoutageInterlocuteur* image : finissantes) {
    if (!enleve(image->FIdentite.IdOrig)) {
      image->Materialiser(AEnleves, ADebutJournal);
      continue;
    }
    if (!pret) {
      pret = true;
      enlevesParCible.reserve(AEnleves.size());
      for (size_t i = 0; i < AEnleves.size(); ++i)
        enlevesParCible.emplace_back(AEnleves[i].second.Cible.get(), i);
      std::ranges::sort(enlevesParCible,
                        [](const TypePositionEnlevee& A, const TypePositionEnlevee& B) {
                          return std::less<const IInterlocuteur*>()(A.first, B.first) ||
                                 (A.first == B.first && A.second < B.second);
                        });
      for (size_t i = 0; i < enlevesParCible.size(); ++i)
        if (const auto [cible, position] = enlevesParCible[i];
            (i == 0 || enlevesParCible[i - 1].first != cible) &&
            AAbonnes(AEnleves[position].second.Cible))
          enlevesAbonnes.push_back(cible);
    }
    const IPtr<IInterlocuteur> moi = image->FHote.InterlocuteurRoute();
    const TypeFiltrePartage filtre = image->FPartage->Filtre;
    const auto voit = [&](const TypeInfoRoutageInterlocuteur& ARoute) {
      return filtre.Voit(Groupe(ARoute.IdIsolation));
    };
    copie.clear();
    TypeImageArretee& arretee = arretees[CommeEtape(moi).get()];
    arretee.Routage = image;
    arretee.Filtre = filtre;
    // A notice names the object and not the route, so one visible route per object is enough for
    // it to arrive in the copy and leave again.
    for (const IInterlocuteur* cible : enlevesAbonnes) {
      if (cible == moi.get()) continue;
      for (const auto& [vers, i] : positionsVers(cible))
        if (voit(AEnleves[i].second)) {
          copie.push_back(AEnleves[i]);
          break;
        }
    }
    for (const IInterlocuteur* cible : routesAbonneesVues(filtre)) {
      if (cible == moi.get()) continue;
      for (const TGUID& id : *FRoutes.ClesVers(cible))
        if (const TypeInfoRoutageInterlocuteur& route = *FRoutes.Trouver(id); voit(route)) {
          copie.emplace_back(id, route);
          break;
        }
    }
    // Here each visible route counts, because each key leading to the image is one of its image
    // identifiers and is told by itself.
    for (const auto& [vers, i] : positionsVers(moi.get()))
      if (voit(AEnleves[i].second)) copie.push_back(AEnleves[i]);
    // The copy can also hold routes the maker still has. These are not withdrawn, so the list
    // keeps the keys absent from FRoutes.
    for (const auto& [id, route] : copie)
      if (!FRoutes.Contient(id))
        arretee.Infos.push_back({id, route.Cible, route.IdIsolation, {}, false});
    arretee.VersSoi = image->EstActif() && std::ranges::all_of(copie, [&](const auto& ARoute) {
                        return ARoute.second.Cible.get() == moi.get();
                      });
    if (arretee.VersSoi)
      image->MaterialiserVersSoi(copie, ADebutJournal);
    else
      image->Materialiser(copie, ADebutJournal, false);
  }
  return arretees;
}

// Completes the partial copy left by DetacherImagesFinissantes. The image already saw these routes
// through the sharing, so they are not news: the pending changes are set aside, those recorded by
// the copying are dropped, and the first are put back.
void TRoutageInterlocuteur::CompleterCopie(const TRoutageInterlocuteur& ASource,
                                           const TypeFiltrePartage& AFiltre) {
  TypeChangementsRoutage attente = FRoutes.PrendreChangementsAccessibles();
  const TypeChangementsRoutage images = FRoutes.PrendreChangementsImages();
  attente.ImagesParties = images.ImagesParties;
  attente.ImagesVenues = images.ImagesVenues;
  const IPtr<IInterlocuteur> source = ASource.FHote.InterlocuteurRoute();
  ASource.PourChaqueRouteVue(AFiltre,
                             [&](const TGUID& AId, const TypeInfoRoutageInterlocuteur& ARoute) {
                               CopierRoute(FRoutes, source, AId, ARoute);
                             });
  FRoutes.PrendreChangementsAccessibles();
  FRoutes.PrendreChangementsImages();
  FRoutes.AjouterChangements(attente);
}

// Computes what an image has still to be told, in two parts: destination objects, then its image
// identifiers. For a linking not yet told, the first part is left empty for the caller to deal
// with and the second is read from the current table; otherwise they come from the journal.
TypeChangementsRoutage TRoutageInterlocuteur::ChangementsPartage(const TypePartageRoutage& APartage,
                                                                 const IInterlocuteur* AImage,
                                                                 const TGUID& AIdImage,
                                                                 size_t AFin) {
  const size_t fin = std::min(AFin, FinJournal());
  TypeChangementsRoutage changements;
  const TypeFiltrePartage& filtre = APartage.Filtre;
  if (!APartage.CiblesLiaison) {
    // Positions count from the beginning of the journal's life, not of the array: with
    // FDebutJournal at 40, position 42 is element 2. PositionVisible jumps over events of groups
    // the filter does not see.
    for (size_t i = PositionVisible(filtre, APartage.PositionCibles, fin); i < fin;
         i = PositionVisible(filtre, i + 1, fin))
      if (const TypeEvenementPartageRoutage& e = FJournal[i - FDebutJournal];
          e.CibleChangeePour(filtre) && e.Cible.get() != AImage) {
        if (e.Retrait)
          changements.Partir(e.Cible);
        else
          changements.Venir(e.Cible);
      }
  }
  if (APartage.ClesLiaison) {
    if (const TEnsembleTrie<TGUID>* cles = FRoutes.ClesVers(AImage))
      for (const TGUID& id : *cles)
        if (id != AIdImage && filtre.Voit(Groupe(FRoutes.Trouver(id)->IdIsolation)))
          changements.ImagesVenues.insert(id);
  } else {
    for (size_t i = PositionVisible(filtre, APartage.PositionCles, fin); i < fin;
         i = PositionVisible(filtre, i + 1, fin))
      if (const TypeEvenementPartageRoutage& e = FJournal[i - FDebutJournal];
          e.Cible.get() == AImage && filtre.Voit(e.Groupe)) {
        if (e.Retrait)
          changements.PartirImage(e.Cle);
        else
          changements.VenirImage(e.Cle);
      }
  }
  return changements;
}

// Returns the destination objects with subscribers, the owner included, in address order. The
// cached list serves while no notice was given and the number of routes is the same. A removal
// followed by an addition would keep that number, so while images share the table Journaliser
// clears the list on a removal.
const std::vector<const IInterlocuteur*>& TRoutageInterlocuteur::CiblesAbonnees() {
  if (FCiblesAbonnees.Notices == GNotices && FCiblesAbonnees.Routes == FRoutes.Nombre())
    return FCiblesAbonnees.Cibles;
  std::vector<IPtr<IInterlocuteur>> cibles = FRoutes.Accessibles();
  cibles.push_back(FHote.InterlocuteurRoute());
  std::sort(cibles.begin(), cibles.end(), AvantEnAdresse);
  std::vector<const IInterlocuteur*> abonnees;
  for (const IPtr<IInterlocuteur>& x : cibles)
    if (AAbonnes(x)) abonnees.push_back(x.get());
  FCiblesAbonnees = {GNotices, FRoutes.Nombre(), std::move(abonnees)};
  return FCiblesAbonnees.Cibles;
}

// The same list restricted to a filter, with one group remembered at a time. The next call may
// refill the vector returned, so the reference must not be kept.
const std::vector<const IInterlocuteur*>& TRoutageInterlocuteur::CiblesAbonnees(
    const TypeFiltrePartage& AFiltre) {
  if (AFiltre.Ouvert) return CiblesAbonnees();
  if (FGroupeCiblesAbonnees == AFiltre.Groupe && FCiblesAbonneesFiltrees.Notices == GNotices &&
      FCiblesAbonneesFiltrees.Routes == FRoutes.Nombre())
    return FCiblesAbonneesFiltrees.Cibles;
  FGroupeCiblesAbonnees = AFiltre.Groupe;
  FCiblesAbonneesFiltrees.Notices = GNotices;
  FCiblesAbonneesFiltrees.Routes = FRoutes.Nombre();
  std::vector<const IInterlocuteur*>& cibles = FCiblesAbonneesFiltrees.Cibles;
  cibles.clear();
  if (const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute(); AAbonnes(moi))
    cibles.push_back(moi.get());
  PourChaqueRouteVue(AFiltre, [&](const TGUID&, const TypeInfoRoutageInterlocuteur& ARoute) {
    if (AAbonnes(ARoute.Cible)) cibles.push_back(ARoute.Cible.get());
  });
  std::ranges::sort(cibles, std::less<const IInterlocuteur*>());
  cibles.erase(std::unique(cibles.begin(), cibles.end()), cibles.end());
  return cibles;
}

// Tells the changes of an image that shares its maker's table: those of its own table, then the
// destination objects seen through the maker, then its image identifiers. A subscriber may change
// the tables or end the sharing during a notice, so the state is copied first and FPartage is
// tested again afterwards.
void TRoutageInterlocuteur::NotifierPartage() {
  const IPtr<IInterlocuteur> moi = FHote.InterlocuteurRoute();
  TRoutageInterlocuteur& source = *FPartage->Source;
  const IPtr<IInterlocuteur> gardeSource = FPartage->Garde;
  const size_t fin = source.FinJournal();
  const bool liaison = FPartage->CiblesLiaison;
  const size_t depuis = FPartage->PositionCibles;
  const TypeFiltrePartage filtre = FPartage->Filtre;
  // Told before the notices: a subscriber may change the tables.
  FPartage->CiblesLiaison = false;
  FPartage->PositionCibles = fin;
  const TypeChangementsRoutage propres = FRoutes.PrendreChangementsAccessibles();
  for (const auto& [adresse, x] : propres.Partis) DireConnexion(x, moi, false);
  for (const auto& [adresse, x] : propres.Venus) DireConnexion(x, moi, true);
  if (liaison) {
    // Every destination object of the maker, and the maker, came at once; only those with
    // subscribers are looked at, in address order, as they are when their turn comes.
    const auto venueDepuis = [&](const IInterlocuteur* AX) {
      if (!FPartage) return !FRoutes.ClesVers(AX);
      if (!source.CibleVisible(AX, filtre)) return true;
      for (size_t i = fin; i < source.FinJournal(); ++i)
        if (const TypeEvenementPartageRoutage& e = source.FJournal[i - source.FDebutJournal];
            e.CibleChangeePour(filtre) && !e.Retrait && e.Cible.get() == AX)
          return true;
      return false;
    };
    const IInterlocuteur* apres = nullptr;
    for (;;) {
      // The list is asked for again at each turn, since the last notice may have changed it. The
      // search resumes after the address told last, so no object is told twice in this loop, and
      // apres is compared but not dereferenced.
      const std::vector<const IInterlocuteur*>& abonnees = source.CiblesAbonnees(filtre);
      auto it = apres ? std::upper_bound(abonnees.begin(), abonnees.end(), apres,
                                         std::less<const IInterlocuteur*>())
                      : abonnees.begin();
      while (it != abonnees.end() && (*it == moi.get() || venueDepuis(*it))) ++it;
      if (it == abonnees.end()) break;
      const IPtr<IInterlocuteur> x(const_cast<IInterlocuteur*>(*it));
      apres = x.get();
      DireConnexion(x, moi, true);
    }
  } else {
    TypePartageRoutage journal;
    journal.Filtre = filtre;
    journal.CiblesLiaison = journal.ClesLiaison = false;
    journal.PositionCibles = depuis;
    journal.PositionCles = fin;
    const TypeChangementsRoutage changements =
        source.ChangementsPartage(journal, moi.get(), FIdentite.Identifiant, fin);
    for (const auto& [adresse, x] : changements.Partis) DireConnexion(x, moi, false);
    for (const auto& [adresse, x] : changements.Venus) DireConnexion(x, moi, true);
  }
  TypeChangementsRoutage images = FRoutes.PrendreChangementsImages();
  // If a notice ended the sharing, FinirPartage has already put the untold identifiers among the
  // table's own changes, and those just taken suffice.
  if (FPartage) {
    TypePartageRoutage& partage = *FPartage;
    if (AAbonnes(moi)) {
      TypePartageRoutage cles = partage;
      cles.CiblesLiaison = false;
      cles.PositionCibles = source.FinJournal();
      const TypeChangementsRoutage partagees =
          source.ChangementsPartage(cles, moi.get(), FIdentite.Identifiant);
      for (const TGUID& id : partagees.ImagesParties) images.PartirImage(id);
      for (const TGUID& id : partagees.ImagesVenues) images.VenirImage(id);
    }
    partage.ClesLiaison = false;
    partage.PositionCles = source.FinJournal();
  }
  DireImages(moi, images);
  source.ElaguerJournal();
}

// Queues the shared images that see one of AGroupes, up to the identifier AAvant, or to the last
// when it is null. The marks by message and by group spare a new walk when later additions in the
// same message bring the same groups.
void TRoutageInterlocuteur::InscrireImagesPartagees(const TGUID* AAvant,
                                                    const std::vector<TGUID>& AGroupes) {
  if (FImagesPartagees.empty() || FMessageInscrit == TPublicationDifferee::Numero()) return;
  if (!TPublicationDifferee::Ouverte()) return;
  const uint64_t message = TPublicationDifferee::Numero();
  if (FMessageGroupesInscrits != message) {
    FMessageGroupesInscrits = message;
    FGroupesInscrits.clear();
  }
  // Every image sees a route of the null group.
  const bool toutes = !AGroupes.empty() && AGroupes.front().EstVide();
  if (!toutes && std::ranges::all_of(AGroupes, [&](const TGUID& AGroupe) {
        return FGroupesInscrits.contains(AGroupe);
      }))
    return;
  for (TRoutageInterlocuteur* image = ImageVoyant(AGroupes, nullptr);
       image && (!AAvant || image->FIdentite.Identifiant < *AAvant);
       image = ImageVoyant(AGroupes, &image->FIdentite.Identifiant))
    image->DiffererPublication();
  // A call with a limit covered part of the images, so it must not set the marks.
  if (AAvant) return;
  if (toutes)
    FMessageInscrit = message;
  else
    FGroupesInscrits.insert(AGroupes.begin(), AGroupes.end());
}

TRoutageInterlocuteur::TypeCleFiltre TRoutageInterlocuteur::CleFiltre(
    const TypeFiltrePartage& AFiltre, const TGUID& AId) {
  return {!AFiltre.Ouvert, AFiltre.Ouvert ? TGUID() : AFiltre.Groupe, AId};
}

// Gives the image with the smallest identifier above AApres whose filter sees one of AGroupes, or
// null. AGroupes must be sorted, since the null group is looked for at the front. Callers restart
// from an identifier, not an iterator, so images may be detached between two calls.
TRoutageInterlocuteur* TRoutageInterlocuteur::ImageVoyant(const std::vector<TGUID>& AGroupes,
                                                          const TGUID* AApres) const {
  // Every image sees a route of the null group.
  if (!AGroupes.empty() && AGroupes.front().EstVide()) {
    const auto it = AApres ? FImagesPartagees.upper_bound(*AApres) : FImagesPartagees.begin();
    return it == FImagesPartagees.end() ? nullptr : it->second;
  }
  // Otherwise the open filters and the closed ones of AGroupes: the first of those runs.
  std::optional<TGUID> premiere;
  // Looks for the next key inside one run and keeps the smallest found. If the open run holds 5
  // and 9 and a group's run 3 and 7, then after 3 the candidates are 5 and 7, and 5 is chosen.
  const auto suivante = [&](bool AFerme, const TGUID& AGroupe) {
    const TypeCleFiltre cle{AFerme, AGroupe, AApres ? *AApres : TGUID()};
    const auto it = AApres ? FImagesParFiltre.upper_bound(cle) : FImagesParFiltre.lower_bound(cle);
    if (it != FImagesParFiltre.end() && std::get<0>(*it) == AFerme && std::get<1>(*it) == AGroupe &&
        (!premiere || std::get<2>(*it) < *premiere))
      premiere = std::get<2>(*it);
  };
  suivante(false, TGUID());
  for (const TGUID& groupe : AGroupes) suivante(true, groupe);
  return premiere ? FImagesPartagees.at(*premiere) : nullptr;
}

// Translates a closed filter into the isolation identifiers it sees. If the table's own identifier
// is empty and the group is G, the values null, null and G reduce to null and G, so none is listed
// twice.
std::vector<TGUID> TRoutageInterlocuteur::IsolationsVues(const TypeFiltrePartage& AFiltre) const {
  // The null group's routes have no isolation identifier or the table's own.
  std::vector<TGUID> isolations{TGUID(), FIdentite.IdIsolation, AFiltre.Groupe};
  std::ranges::sort(isolations);
  isolations.erase(std::unique(isolations.begin(), isolations.end()), isolations.end());
  return isolations;
}

std::vector<TGUID> TRoutageInterlocuteur::Groupes(
    const TypeInfosInterlocuteursConnectes& AInfos) const {
  std::vector<TGUID> groupes;
  // Entries come in runs of one group: the list stays short before it is sorted.
  for (const TypeInfoInterlocuteurConnecte& info : AInfos)
    if (const TGUID groupe = Groupe(info.IdIsolation); groupes.empty() || groupes.back() != groupe)
      groupes.push_back(groupe);
  // The null GUID is the smallest.
  std::ranges::sort(groupes);
  groupes.erase(std::unique(groupes.begin(), groupes.end()), groupes.end());
  return groupes;
}

bool TRoutageInterlocuteur::CibleVisible(const IInterlocuteur* ACible,
                                         const TypeFiltrePartage& AFiltre) const {
  if (AFiltre.Ouvert || ACible == FHote.InterlocuteurRoute().get()) return true;
  if (const std::map<TGUID, size_t>* isolations = FRoutes.IsolationsVers(ACible))
    for (const auto& [isolation, nombre] : *isolations)
      if (AFiltre.Voit(Groupe(isolation))) return true;
  return false;
}

// Moves the image's positions over events that do not concern it, stopping at the first one it
// must still be told, or at the end. ElaguerJournal can then drop the events passed. A part whose
// linking is not told has no use for its position and is left.
void TRoutageInterlocuteur::AvancerPositions(TRoutageInterlocuteur& AImage) {
  TypePartageRoutage& partage = *AImage.FPartage;
  const IInterlocuteur* image = AImage.FHote.InterlocuteurRoute().get();
  const size_t fin = FinJournal();
  const TypeFiltrePartage& filtre = partage.Filtre;
  if (!partage.CiblesLiaison)
    for (size_t& i = partage.PositionCibles; (i = PositionVisible(filtre, i, fin)) < fin; ++i)
      if (const TypeEvenementPartageRoutage& e = FJournal[i - FDebutJournal];
          e.CibleChangeePour(filtre) && e.Cible.get() != image)
        break;
  if (!partage.ClesLiaison)
    for (size_t& i = partage.PositionCles; (i = PositionVisible(filtre, i, fin)) < fin; ++i)
      if (const TypeEvenementPartageRoutage& e = FJournal[i - FDebutJournal];
          e.Cible.get() == image && filtre.Voit(e.Groupe))
        break;
}

// Returns the first position from APosition on that the filter may see, or AFin. With null-group
// events at 2 and 9, an event of the filter's group at 5, APosition 3 and AFin 12, the answer is
// 5.
size_t TRoutageInterlocuteur::PositionVisible(const TypeFiltrePartage& AFiltre, size_t APosition,
                                              size_t AFin) const {
  if (AFiltre.Ouvert || APosition >= AFin) return APosition;
  size_t position = AFin;
  for (const TGUID& groupe : {TGUID(), AFiltre.Groupe})
    if (const auto it = FPositionsParGroupe.find(groupe); it != FPositionsParGroupe.end())
      if (const auto p = std::ranges::lower_bound(it->second, APosition); p != it->second.end())
        position = std::min(position, *p);
  return position;
}

// Drops the events that no shared image still needs. With 10 images and 100 events left by the
// last walk, the next walk comes at 184 events. Positions held by images stay valid because
// FDebutJournal advances by the number of events erased.
void TRoutageInterlocuteur::ElaguerJournal() {
  if (FElagageSuspendu) return;
  if (FImagesPartagees.empty()) {
    FDebutJournal = FinJournal();
    FJournal.clear();
    FPositionsParGroupe.clear();
    FTailleJournalElague = 0;
    FCiblesAbonnees = FCiblesAbonneesFiltrees = {};
    return;
  }
  // A walk of the images once the journal grew by more than their number since the last: a
  // journal that an image not yet told holds back is not walked again at each call.
  if (FJournal.size() < FTailleJournalElague + 64 + 2 * FImagesPartagees.size()) return;
  size_t debut = FinJournal();
  for (const auto& [id, image] : FImagesPartagees) {
    // An image told only what its filter lets through would otherwise hold the journal back.
    if (FIdentite.Isolation) AvancerPositions(*image);
    if (!image->FPartage->CiblesLiaison) debut = std::min(debut, image->FPartage->PositionCibles);
    if (!image->FPartage->ClesLiaison) debut = std::min(debut, image->FPartage->PositionCles);
  }
  FJournal.erase(FJournal.begin(),
                 FJournal.begin() + static_cast<ptrdiff_t>(debut - FDebutJournal));
  FDebutJournal = debut;
  // The positions by group must lose the same events, or PositionVisible could return one below
  // FDebutJournal.
  for (auto it = FPositionsParGroupe.begin(); it != FPositionsParGroupe.end();) {
    std::vector<size_t>& positions = it->second;
    positions.erase(positions.begin(), std::ranges::lower_bound(positions, debut));
    it = positions.empty() ? FPositionsParGroupe.erase(it) : std::next(it);
  }
  FTailleJournalElague = FJournal.size();
}

// Records a change for the images. It must follow the change in the table, as it decides from the
// routes there: after a removal, none left means the object went; after an addition, exactly one
// means it came. A second route to the same object is not a change of object.
void TRoutageInterlocuteur::Journaliser(const TGUID& AId, const IPtr<IInterlocuteur>& ACible,
                                        const TGUID& AIdIsolation, bool ARetrait) {
  if (FImagesPartagees.empty()) return;
  TypeEvenementPartageRoutage evenement{AId, ACible, ARetrait, Groupe(AIdIsolation), false, {}};
  // The owner stays reachable from its images while it is active.
  if (ACible.get() != FHote.InterlocuteurRoute().get()) {
    if (!FIdentite.Isolation) {
      const TEnsembleTrie<TGUID>* cles = FRoutes.ClesVers(ACible.get());
      evenement.CibleChangee = ARetrait ? !cles : cles->size() == 1;
    } else {
      // The routes of the group to ACible, and its other groups.
      size_t nombre = 0;
      std::vector<TGUID> autres;
      if (const std::map<TGUID, size_t>* isolations = FRoutes.IsolationsVers(ACible.get()))
        for (const auto& [isolation, n] : *isolations) {
          const TGUID groupe = Groupe(isolation);
          if (groupe == evenement.Groupe)
            nombre += n;
          else if (std::ranges::find(autres, groupe) == autres.end())
            autres.push_back(groupe);
        }
      evenement.CibleChangee = ARetrait ? nombre == 0 : nombre == 1;
      // If the object already had routes in group A and gets its first in B, the event is marked
      // as a change with A among the other groups: a filter that sees A had the object before.
      if (evenement.CibleChangee) evenement.AutresGroupes = std::move(autres);
    }
  }
  if (FIdentite.Isolation) FPositionsParGroupe[evenement.Groupe].push_back(FinJournal());
  FJournal.push_back(std::move(evenement));
  // A destination object that left may be released: the list of those with subscribers goes.
  if (ARetrait) FCiblesAbonnees = FCiblesAbonneesFiltrees = {};
}

// Called between hops, it handles the shared images that see one of AGroupes, after ADerniere and
// below AAvant. Their routes went with the maker's, so what remains is the call to the host and
// the notices.
void TRoutageInterlocuteur::RetirerImagesPartagees(const TGUID* AAvant,
                                                   const std::vector<TGUID>& AGroupes,
                                                   TGUID& ADerniere, bool& ACommence) {
  for (;;) {
    TRoutageInterlocuteur* suivante = ImageVoyant(AGroupes, ACommence ? &ADerniere : nullptr);
    if (!suivante || (AAvant && !(suivante->FIdentite.Identifiant < *AAvant))) return;
    // Saved before the calls: the host's reaction may end the sharing, and the next search starts
    // from this identifier.
    ADerniere = suivante->FIdentite.Identifiant;
    ACommence = true;
    // What RetirerInterlocuteursConnectes does on an image that loses routes but not its origin.
    TRoutageInterlocuteur& image = *suivante;
    const IPtr<IInterlocuteur> garde = image.FHote.InterlocuteurRoute();
    image.DiffererPublication();
    image.FHote.SurRoutesRetirees();
    image.Notifier();
  }
}
