#pragma once

// The routing as it first was: every change walks the whole table to find the hops' filters, the
// reachable interlocutors, the image identifiers and the routes left without origin. Kept in the
// tests only, as the model that the routing's random-sequence test compares against: what it
// sends and tells is what the routing must still send and tell.

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/RoutageInterlocuteur.h"

namespace RoutageReference {

class TTableRoutageReference {
 public:
  // Adds or replaces.
  void Inserer(const TGUID& AId, TypeInfoRoutageInterlocuteur ARoute) {
    const auto [it, nouvelle] = FRoutes.try_emplace(AId);
    if (!nouvelle) Decompter(it->second.Intermediaire.get());
    Compter(ARoute.Intermediaire.get());
    it->second = std::move(ARoute);
  }
  bool Retirer(const TGUID& AId) { return Extraire(AId).has_value(); }
  // Removes the route and hands it over.
  std::optional<TypeInfoRoutageInterlocuteur> Extraire(const TGUID& AId) {
    auto it = FRoutes.find(AId);
    if (it == FRoutes.end()) return std::nullopt;
    Decompter(it->second.Intermediaire.get());
    TypeInfoRoutageInterlocuteur route = std::move(it->second);
    FRoutes.erase(it);
    return route;
  }
  // Null when absent; valid until the table changes. The hop of a route is changed only by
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
  std::vector<TGUID> Identifiants() const {
    std::vector<TGUID> ids;
    ids.reserve(FRoutes.size());
    for (const auto& [id, route] : FRoutes) ids.push_back(id);
    return ids;
  }
  // In key order.
  const std::map<TGUID, TypeInfoRoutageInterlocuteur>& Routes() const { return FRoutes; }
  bool EstVide() const { return FRoutes.empty(); }
  size_t Nombre() const { return FRoutes.size(); }
  // How many routes go through AEtape.
  size_t NombrePar(const IIntermediaire* AEtape) const {
    const auto it = FNombresParEtape.find(AEtape);
    return it == FNombresParEtape.end() ? 0 : it->second;
  }
  // Whether a route goes through another hop than AEtape: an image reaches everything through
  // its one hop, and asks this on every route it learns.
  bool PasseParAutreEtapeQue(const IIntermediaire* AEtape) const {
    return FNombresParEtape.size() > 1 ||
           (FNombresParEtape.size() == 1 && FNombresParEtape.begin()->first != AEtape);
  }
  // The routes leave the table before they are released: a released interlocutor may come back
  // to it.
  void Vider() {
    std::map<TGUID, TypeInfoRoutageInterlocuteur> routes;
    routes.swap(FRoutes);
    FNombresParEtape.clear();
  }

 private:
  void Compter(const IIntermediaire* AEtape) {
    if (AEtape) ++FNombresParEtape[AEtape];
  }
  void Decompter(const IIntermediaire* AEtape) {
    if (!AEtape) return;
    const auto it = FNombresParEtape.find(AEtape);
    if (--it->second == 0) FNombresParEtape.erase(it);
  }

  std::map<TGUID, TypeInfoRoutageInterlocuteur> FRoutes;
  // The routes per hop, local ones left out.
  std::unordered_map<const IIntermediaire*, size_t> FNombresParEtape;
};

class TRoutageReference {
 public:
  // AHote owns this routing and outlives it.
  TRoutageReference(IHoteRoutage& AHote, const TypeIdentiteRoutage& AIdentite)
      : FHote(AHote), FIdentite(AIdentite) {}
  TRoutageReference(const TRoutageReference&) = delete;
  TRoutageReference& operator=(const TRoutageReference&) = delete;

  const TypeIdentiteRoutage& Identite() const { return FIdentite; }
  TTableRoutageReference& Table() { return FRoutes; }
  const TTableRoutageReference& Table() const { return FRoutes; }
  bool EstActif() const { return !FRoutes.EstVide(); }
  // Adds the owner's own route.
  void Activer();
  // Withdraws every route, here and from the linked interlocutors, and tells their subscribers.
  void Desactiver();

  const std::vector<IPtr<IInterlocuteur>>& Accessibles() const { return FAccessibles; }
  // Sorted.
  const std::vector<TGUID>& IdentifiantsImages() const { return FIdentifiantsImages; }

  // The IInterlocuteur routing calls, as documented there.
  TypeInfosInterlocuteursConnectes InterlocuteursConnectes(
      const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) const;
  TypeInfosInterlocuteursConnectes InterlocuteursConnectesPar(
      const IPtr<IIntermediaire>& AIntermediaire) const;
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire,
                                      bool AControleCanal);
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire);
  TypeItineraire Itineraire(const TGUID& AId) const;

  // The routing messages received from the hop AIntermediaire. A declaration that cannot be
  // taken is withdrawn whole and traced.
  void TraiterDeclarations(const IPtr<IIntermediaire>& AIntermediaire,
                           const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage);
  void TraiterRetraits(const IPtr<IIntermediaire>& AIntermediaire,
                       const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage);
  void TraiterSondeCanal(const IPtr<IIntermediaire>& AIntermediaire, const TGUID& AIdSource,
                         const TGUID& AIdCible, int32_t AAutorisations);

  // Whether a message from AIdSource may come through AIntermediaire: a routed source only
  // through its own hop.
  bool SourceVenueDeSonEtape(const TGUID& AIdSource,
                             const IPtr<IIntermediaire>& AIntermediaire) const;

 private:
  class TPublicationDifferee;

  // Which routes may be declared to a hop, in isolation mode.
  struct TFiltreEtape {
    IPtr<IIntermediaire> Etape;
    bool Ouvert = false;
    std::vector<TGUID> Isolations;
  };
  // The filter of every hop of the table but AExclue, in the order the table first names them.
  std::vector<TFiltreEtape> FiltresEtapes(const IPtr<IIntermediaire>& AExclue) const;
  bool Laisse(const TFiltreEtape& AFiltre, const TGUID& AIdIsolation) const;
  TypeInfosInterlocuteursConnectes Filtrer(const TFiltreEtape& AFiltre,
                                           const TypeInfosInterlocuteursConnectes& AInfos) const;
  // The sets follow the table, and their changes are told; while a declarations message is
  // taken, both wait for its end (see TPublicationDifferee).
  void Recalculer();
  void Notifier();
  void RecalculerEnsembles();
  void NotifierConnexions();
  void NotifierIdentifiantsImages();
  // A routing message to a channel's hop, with the owner as declarant.
  void EnvoyerRoutage(const IPtr<IIntermediaire>& AEtape, int32_t AAutorisations,
                      const std::vector<TypeInfoInterlocuteurConnectePortable>& AEntrees);

  IHoteRoutage& FHote;
  const TypeIdentiteRoutage FIdentite;
  TTableRoutageReference FRoutes;
  // Sorted by address, without duplicates: rebuilt after every route change, so kept in one
  // block rather than one node per element.
  std::vector<IPtr<IInterlocuteur>> FAccessibles;
  std::vector<TGUID> FIdentifiantsImages;
  std::vector<IPtr<IInterlocuteur>> FAccessiblesPrecedents;
  std::vector<TGUID> FIdentifiantsImagesPrecedents;
  // Registered with the open TPublicationDifferee.
  bool FPublicationEnAttente = false;
};

}  // namespace RoutageReference
