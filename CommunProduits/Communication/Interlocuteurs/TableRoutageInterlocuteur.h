#pragma once

// The routes of one interlocutor: for each reachable interlocutor GUID, the interlocutor that
// stands for it here and the hop that leads to it (none for a local one). Thread: the
// application's.

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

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

class TTableRoutageInterlocuteur {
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
