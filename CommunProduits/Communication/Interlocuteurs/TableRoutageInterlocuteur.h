#pragma once

// The routes of one interlocutor: for each reachable interlocutor GUID, the interlocutor that
// stands for it here and the hop that leads to it (none for a local one). Beside the routes the
// table keeps what a route change asks of it, so that a change costs the log of the table, not a
// walk of it: per hop its routes and their isolation identifiers, the routes of each isolation
// identifier, per destination object its routes and its origin, and the changes of the reachable
// interlocutors and image identifiers not yet told. Thread: the application's.

#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/EnsembleTrie.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/ItineraireInterlocuteur.h"

struct TypeInfoRoutageInterlocuteur {
  IPtr<IInterlocuteur> Cible;
  TGUID IdIsolation;
  IPtr<IIntermediaire> Intermediaire;
  // Shared with the routes learnt from it.
  TItineraire InfoItineraire;
  bool InfoItineraireProvisoire = false;
};

// Interlocutors in address order, each once; O(log N) to add or remove.
using TEnsembleInterlocuteurs = std::map<const IInterlocuteur*, IPtr<IInterlocuteur>>;

// The changes of the reachable interlocutors and image identifiers since they were last told:
// what left, then what came, each in its order.
struct TypeChangementsRoutage {
  TEnsembleInterlocuteurs Partis;
  TEnsembleInterlocuteurs Venus;
  std::set<TGUID> ImagesParties;
  std::set<TGUID> ImagesVenues;

  bool EstVide() const {
    return Partis.empty() && Venus.empty() && ImagesParties.empty() && ImagesVenues.empty();
  }
  // Each records a move, or cancels the opposite one not yet told.
  void Venir(const IPtr<IInterlocuteur>& AX) {
    if (Partis.erase(AX.get()) == 0) Venus.emplace(AX.get(), AX);
  }
  void Partir(const IPtr<IInterlocuteur>& AX) {
    if (Venus.erase(AX.get()) == 0) Partis.emplace(AX.get(), AX);
  }
  void VenirImage(const TGUID& AId) {
    if (ImagesParties.erase(AId) == 0) ImagesVenues.insert(AId);
  }
  void PartirImage(const TGUID& AId) {
    if (ImagesVenues.erase(AId) == 0) ImagesParties.insert(AId);
  }
};

class TTableRoutageInterlocuteur {
 public:
  using TypeRoute = std::pair<const TGUID, TypeInfoRoutageInterlocuteur>;
  // The routes of one hop. Their isolation identifiers are kept only in isolation; their keys
  // always, for the hops' order: a hop of few routes among many others' would otherwise cost a
  // walk of the table at each change.
  struct TypeEtape {
    IIntermediaire* Etape = nullptr;
    size_t Nombre = 0;
    TEnsembleTrie<TGUID> Cles;
    size_t SansIsolation = 0;
    // Per non-null isolation identifier, its number of routes.
    std::map<TGUID, size_t> Isolations;
  };

  TTableRoutageInterlocuteur() = default;
  ~TTableRoutageInterlocuteur();
  TTableRoutageInterlocuteur(const TTableRoutageInterlocuteur&) = delete;
  TTableRoutageInterlocuteur& operator=(const TTableRoutageInterlocuteur&) = delete;

  // The owner is neither reachable from itself nor an origin to look for; its routes other than
  // its own are its image identifiers. Without isolation the routes are not indexed by isolation
  // identifier. Set before its own route is added.
  void DefinirProprietaire(const IInterlocuteur* AProprietaire, const TGUID& AIdentifiant,
                           bool AIsolation) {
    FProprietaire = AProprietaire;
    FIdentifiant = AIdentifiant;
    FIsolation = AIsolation;
  }

  // Adds or replaces.
  void Inserer(const TGUID& AId, TypeInfoRoutageInterlocuteur ARoute);
  bool Retirer(const TGUID& AId) { return Extraire(AId).has_value(); }
  // Removes the route and hands it over.
  std::optional<TypeInfoRoutageInterlocuteur> Extraire(const TGUID& AId);
  // Null when absent; valid until the table changes. Only the itinerary may be changed through
  // it: the hop, the destination and the isolation identifier are indexed, and change only by
  // Inserer.
  TypeInfoRoutageInterlocuteur* Trouver(const TGUID& AId) {
    auto it = FRoutes.find(AId);
    return it == FRoutes.end() ? nullptr : &it->second;
  }
  const TypeInfoRoutageInterlocuteur* Trouver(const TGUID& AId) const {
    auto it = FRoutes.find(AId);
    return it == FRoutes.end() ? nullptr : &it->second;
  }
  // A copy: the table may change while the hop is called.
  std::optional<TypeInfoRoutageInterlocuteur> Chercher(const TGUID& AId) const {
    auto it = FRoutes.find(AId);
    if (it == FRoutes.end()) return std::nullopt;
    return it->second;
  }
  bool Contient(const TGUID& AId) const { return FRoutes.contains(AId); }
  std::vector<TGUID> Identifiants() const;
  // The routes in key order, as a range of TypeRoute; valid until the table changes.
  class TParcoursRoutes {
   public:
    using TPosition = std::vector<const TypeRoute*>::const_iterator;
    struct TIterateur {
      TPosition Position;
      const TypeRoute& operator*() const { return **Position; }
      TIterateur& operator++() {
        ++Position;
        return *this;
      }
      bool operator==(const TIterateur&) const = default;
    };
    explicit TParcoursRoutes(const std::vector<const TypeRoute*>& AOrdre) : FOrdre(AOrdre) {}
    TIterateur begin() const { return {FOrdre.begin()}; }
    TIterateur end() const { return {FOrdre.end()}; }

   private:
    const std::vector<const TypeRoute*>& FOrdre;
  };
  TParcoursRoutes Routes() const { return TParcoursRoutes(Ordre()); }
  // Every route in no order, for a copy: the key order costs a sort after each change.
  template <class F>
  void PourChaqueRoute(F AVisiter) const {
    for (const auto& [id, route] : FRoutes) AVisiter(id, route);
  }
  bool EstVide() const { return FRoutes.empty(); }
  size_t Nombre() const { return FRoutes.size(); }

  // The hops, local routes and shared hops left out.
  const std::unordered_map<const IIntermediaire*, TypeEtape>& Etapes() const { return FEtapes; }
  // A shared hop reads the table instead of being told of its changes: it is left out of Etapes,
  // of PlusPetitesCles and of the hops by isolation identifier.
  void DefinirEtapePartagee(const IIntermediaire* AEtape, bool APartagee);
  const TypeEtape* Etape(const IIntermediaire* AEtape) const;
  // How many routes go through AEtape.
  size_t NombrePar(const IIntermediaire* AEtape) const;
  // The smallest key of each hop but the shared ones.
  std::unordered_map<const IIntermediaire*, TGUID> PlusPetitesCles() const;
  // Whether a route goes through another hop than AEtape: an image reaches everything through
  // its one hop, and asks this on every route it learns.
  bool PasseParAutreEtapeQue(const IIntermediaire* AEtape) const {
    return FEtapes.size() > 1 || (FEtapes.size() == 1 && FEtapes.begin()->first != AEtape);
  }
  // The hops with a route without isolation identifier.
  const std::set<const IIntermediaire*>& EtapesSansIsolation() const {
    return FEtapesSansIsolation;
  }
  // The hops with a route of AIdIsolation (not null); null when none.
  const std::set<const IIntermediaire*>* EtapesDeIsolation(const TGUID& AIdIsolation) const;
  // The keys of the routes of AIdIsolation (null: those without); null when none.
  const TEnsembleTrie<TGUID>* ClesDeIsolation(const TGUID& AIdIsolation) const;
  // The keys routed to ACible; null when none.
  const TEnsembleTrie<TGUID>* ClesVers(const IInterlocuteur* ACible) const;
  // In isolation, the isolation identifiers (null included) of the routes to ACible, with their
  // numbers of routes; null when none.
  const std::map<TGUID, size_t>* IsolationsVers(const IInterlocuteur* ACible) const;
  // The destination objects, other than the owner, whose origin identifier has no route.
  const std::set<const IInterlocuteur*>& CiblesSansOrigine() const { return FCiblesSansOrigine; }
  // In isolation, the destination objects, other than the owner, routed with another isolation
  // identifier than the route of their origin identifier: a hop that sees only some of them
  // may hold one without its origin.
  const std::set<const IInterlocuteur*>& CiblesMelangees() const { return FCiblesMelangees; }
  // The origin identifier of a destination object other than the owner.
  TGUID OrigineDe(const IInterlocuteur* ACible) const;
  // The destination objects that were inactive when they came or that stopped since (an
  // interlocutor stops when its table empties), and may have become active again; forgotten.
  std::vector<IPtr<IInterlocuteur>> PrendreCiblesArretees();

  // The destination objects other than the owner, in address order.
  std::vector<IPtr<IInterlocuteur>> Accessibles() const;
  // How many of them are images whose roles are none or share a bit with AMasqueRoles.
  size_t NombreImagesAccessibles(int32_t AMasqueRoles) const;
  // The keys other than the owner's identifier routed to the owner, sorted.
  std::vector<TGUID> IdentifiantsImages() const;
  // Hand over the changes not yet told, and forget them: of the reachable interlocutors, of the
  // image identifiers.
  TypeChangementsRoutage PrendreChangementsAccessibles();
  TypeChangementsRoutage PrendreChangementsImages();
  // Adds changes not yet told, as if they had come with the routes.
  void AjouterChangements(const TypeChangementsRoutage& AChangements);

  // The routes leave the table before they are released: a released interlocutor may come back
  // to it. The image identifiers it held remain to be told as gone; the changes of the
  // reachable interlocutors are forgotten.
  void Vider();

  // Route keys are hashed, not ordered: a tree's walk to each new key misses the cache.
  struct THachageGuid {
    size_t operator()(const TGUID& AId) const;
  };

 private:
  struct TypeCible {
    IPtr<IInterlocuteur> Cible;
    // Whether it is the owner, as it was when it came: it leaves as it came.
    bool Proprietaire = false;
    TGUID Origine;
    TEnsembleTrie<TGUID> Cles;
    std::map<TGUID, size_t> Isolations;
  };

  using TypeRoutes = std::unordered_map<TGUID, TypeInfoRoutageInterlocuteur, THachageGuid>;

  // The routes in key order, sorted again after a change.
  const std::vector<const TypeRoute*>& Ordre() const;
  // Releases the routes from the greatest key down, always in the same order: a released
  // destination object may act on its way out.
  static void Liberer(TypeRoutes& ARoutes);
  void Indexer(const TGUID& AId, const TypeInfoRoutageInterlocuteur& ARoute);
  void Desindexer(const TGUID& AId, const TypeInfoRoutageInterlocuteur& ARoute);
  // ACible's key AId changed: ACible, and the objects whose origin AId is, mixed or not.
  void EvaluerMelanges(const IInterlocuteur* ACible, const TGUID& AId);
  // The owner's table is empty: every table that routes to it learns that it stopped.
  void SignalerArret();

  const IInterlocuteur* FProprietaire = nullptr;
  TGUID FIdentifiant;
  bool FIsolation = true;
  // Looked up on every route added or removed and on every message: hashed, since a tree walks
  // a path of cold nodes to each new key of a large table. Only listings of the whole table ask
  // for the key order, and they cost its size anyway.
  TypeRoutes FRoutes;
  mutable std::vector<const TypeRoute*> FOrdre;
  mutable bool FOrdreValide = true;
  std::unordered_map<const IIntermediaire*, TypeEtape> FEtapes;
  std::unordered_map<const IIntermediaire*, TypeEtape> FEtapesPartagees;
  std::set<const IIntermediaire*> FEtapesSansIsolation;
  // Hashed as well: in isolation, each client brings its own identifier.
  std::unordered_map<TGUID, std::set<const IIntermediaire*>, THachageGuid> FEtapesParIsolation;
  std::unordered_map<TGUID, TEnsembleTrie<TGUID>, THachageGuid> FClesParIsolation;
  // Looked up on every route added or removed: hashed.
  std::unordered_map<const IInterlocuteur*, TypeCible> FCibles;
  // Per origin identifier, the destination objects other than the owner that stand for it.
  std::unordered_map<TGUID, std::set<const IInterlocuteur*>, THachageGuid> FCiblesParOrigine;
  std::set<const IInterlocuteur*> FCiblesSansOrigine;
  std::set<const IInterlocuteur*> FCiblesMelangees;
  std::set<const IInterlocuteur*> FCiblesArretees;
  // The reachable images by their roles: journals count them at every arrival and departure.
  std::map<int32_t, size_t> FImagesParRoles;
  TypeChangementsRoutage FChangements;
};
