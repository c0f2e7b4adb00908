#pragma once

// The routes of one interlocutor: for each reachable interlocutor GUID, the interlocutor that
// stands for it here and the hop that leads to it (none for a local one). Thread: the
// application's.

#include <map>
#include <optional>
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
    FRoutes.insert_or_assign(AId, std::move(ARoute));
  }
  bool Retirer(const TGUID& AId) { return FRoutes.erase(AId) != 0; }
  // Null when absent; valid until the table changes.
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
  // The routes leave the table before they are released: a released interlocutor may come back
  // to it.
  void Vider() {
    std::map<TGUID, TypeInfoRoutageInterlocuteur> routes;
    routes.swap(FRoutes);
  }

 private:
  std::map<TGUID, TypeInfoRoutageInterlocuteur> FRoutes;
};
