#include "CommunProduits/Communication/Interlocuteurs/TableRoutageInterlocuteur.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_set>

namespace {

// Per interlocutor, the tables that route to it: told when it stops, so that a withdrawal takes
// away its routes without looking at every destination. Never destroyed: a table may be
// released after the statics.
struct TRegistreCibles {
  std::mutex Verrou;
  std::unordered_map<const IInterlocuteur*, std::unordered_set<TTableRoutageInterlocuteur*>> Tables;
};

TRegistreCibles& Registre() {
  static TRegistreCibles* registre = new TRegistreCibles;
  return *registre;
}

void Inscrire(const IInterlocuteur* ACible, TTableRoutageInterlocuteur* ATable) {
  TRegistreCibles& registre = Registre();
  const std::lock_guard verrou(registre.Verrou);
  registre.Tables[ACible].insert(ATable);
}

void Desinscrire(const IInterlocuteur* ACible, TTableRoutageInterlocuteur* ATable) {
  TRegistreCibles& registre = Registre();
  const std::lock_guard verrou(registre.Verrou);
  const auto it = registre.Tables.find(ACible);
  it->second.erase(ATable);
  if (it->second.empty()) registre.Tables.erase(it);
}

template <class Map, class Cle, class Element>
void RetirerDe(Map& AIndex, const Cle& ACle, const Element& AElement) {
  const auto it = AIndex.find(ACle);
  it->second.erase(AElement);
  if (it->second.empty()) AIndex.erase(it);
}

// One fewer under ACle; the count leaves at 0.
template <class Map, class Cle>
void Decompter(Map& ACompteurs, const Cle& ACle) {
  const auto it = ACompteurs.find(ACle);
  if (--it->second == 0) ACompteurs.erase(it);
}

}  // namespace

size_t TTableRoutageInterlocuteur::THachageGuid::operator()(const TGUID& AId) const {
  // The last eight bytes vary most: random in a generated GUID, a counter in a numbered one.
  uint64_t fin = 0;
  std::memcpy(&fin, AId.D4.data(), sizeof(fin));
  const uint64_t debut = (uint64_t(AId.D1) << 32) | (uint64_t(AId.D2) << 16) | AId.D3;
  return std::hash<uint64_t>()(fin ^ debut);
}

TTableRoutageInterlocuteur::~TTableRoutageInterlocuteur() {
  for (const auto& [adresse, cible] : FCibles)
    if (!cible.Proprietaire) Desinscrire(adresse, this);
  // The changes and destination objects go first: the routes hold the last references.
  FChangements = {};
  FCibles.clear();
  TypeRoutes routes;
  routes.swap(FRoutes);
  Liberer(routes);
}

void TTableRoutageInterlocuteur::Liberer(TypeRoutes& ARoutes) {
  std::vector<TGUID> cles;
  cles.reserve(ARoutes.size());
  for (const auto& [id, route] : ARoutes) cles.push_back(id);
  std::sort(cles.begin(), cles.end(), std::greater<>());
  for (const TGUID& id : cles) ARoutes.erase(id);
}

const std::vector<const TTableRoutageInterlocuteur::TypeRoute*>& TTableRoutageInterlocuteur::Ordre()
    const {
  if (FOrdreValide) return FOrdre;
  FOrdre.clear();
  FOrdre.reserve(FRoutes.size());
  for (const TypeRoute& route : FRoutes) FOrdre.push_back(&route);
  std::sort(FOrdre.begin(), FOrdre.end(),
            [](const TypeRoute* A, const TypeRoute* B) { return A->first < B->first; });
  FOrdreValide = true;
  return FOrdre;
}

void TTableRoutageInterlocuteur::SignalerArret() {
  TRegistreCibles& registre = Registre();
  const std::lock_guard verrou(registre.Verrou);
  if (const auto it = registre.Tables.find(FProprietaire); it != registre.Tables.end())
    for (TTableRoutageInterlocuteur* table : it->second)
      table->FCiblesArretees.insert(FProprietaire);
}

std::vector<IPtr<IInterlocuteur>> TTableRoutageInterlocuteur::PrendreCiblesArretees() {
  std::vector<IPtr<IInterlocuteur>> cibles;
  for (const IInterlocuteur* adresse : FCiblesArretees)
    if (const auto it = FCibles.find(adresse); it != FCibles.end())
      cibles.push_back(it->second.Cible);
  FCiblesArretees.clear();
  return cibles;
}

void TTableRoutageInterlocuteur::Inserer(const TGUID& AId, TypeInfoRoutageInterlocuteur ARoute) {
  const auto [it, nouvelle] = FRoutes.try_emplace(AId);
  // The replaced route is released once the table holds the new one.
  TypeInfoRoutageInterlocuteur ancienne;
  if (nouvelle) {
    FOrdreValide = false;
  } else {
    Desindexer(AId, it->second);
    ancienne = std::move(it->second);
  }
  it->second = std::move(ARoute);
  Indexer(AId, it->second);
}

std::optional<TypeInfoRoutageInterlocuteur> TTableRoutageInterlocuteur::Extraire(const TGUID& AId) {
  auto it = FRoutes.find(AId);
  if (it == FRoutes.end()) return std::nullopt;
  TypeInfoRoutageInterlocuteur route = std::move(it->second);
  FRoutes.erase(it);
  FOrdreValide = false;
  Desindexer(AId, route);
  if (FRoutes.empty()) SignalerArret();
  return route;
}

void TTableRoutageInterlocuteur::Indexer(const TGUID& AId,
                                         const TypeInfoRoutageInterlocuteur& ARoute) {
  if (const IIntermediaire* etape = ARoute.Intermediaire.get()) {
    const auto partagee = FEtapesPartagees.find(etape);
    const bool indexee = partagee == FEtapesPartagees.end();
    TypeEtape& e = indexee ? FEtapes[etape] : partagee->second;
    e.Etape = ARoute.Intermediaire.get();
    ++e.Nombre;
    e.Cles.insert(AId);
    if (FIsolation && ARoute.IdIsolation.EstVide()) {
      if (e.SansIsolation++ == 0 && indexee) FEtapesSansIsolation.insert(etape);
    } else if (FIsolation && e.Isolations[ARoute.IdIsolation]++ == 0 && indexee) {
      FEtapesParIsolation[ARoute.IdIsolation].insert(etape);
    }
  }
  if (FIsolation) FClesParIsolation[ARoute.IdIsolation].insert(AId);

  const IInterlocuteur* cible = ARoute.Cible.get();
  auto [c, nouvelle] = FCibles.try_emplace(cible);
  if (nouvelle) {
    c->second.Cible = ARoute.Cible;
    c->second.Proprietaire = cible == FProprietaire;
    if (!c->second.Proprietaire) {
      c->second.Origine = ARoute.Cible->GetIdInterlocuteurOrig();
      FCiblesParOrigine[c->second.Origine].insert(cible);
      if (!FRoutes.contains(c->second.Origine)) FCiblesSansOrigine.insert(cible);
      Inscrire(cible, this);
      if (!ARoute.Cible->EstActif()) FCiblesArretees.insert(cible);
      if (ARoute.Cible->EstImage()) ++FImagesParRoles[ARoute.Cible->GetRoles()];
      FChangements.Venir(ARoute.Cible);
    }
  }
  c->second.Cles.insert(AId);
  if (FIsolation) ++c->second.Isolations[ARoute.IdIsolation];
  if (c->second.Proprietaire && AId != FIdentifiant) FChangements.VenirImage(AId);
  if (FIsolation) EvaluerMelanges(cible, AId);
  if (FCiblesSansOrigine.empty()) return;
  if (const auto orphelines = FCiblesParOrigine.find(AId); orphelines != FCiblesParOrigine.end())
    for (const IInterlocuteur* orpheline : orphelines->second) FCiblesSansOrigine.erase(orpheline);
}

void TTableRoutageInterlocuteur::Desindexer(const TGUID& AId,
                                            const TypeInfoRoutageInterlocuteur& ARoute) {
  if (const IIntermediaire* etape = ARoute.Intermediaire.get()) {
    const bool indexee = FEtapes.contains(etape);
    auto& etapes = indexee ? FEtapes : FEtapesPartagees;
    const auto e = etapes.find(etape);
    --e->second.Nombre;
    e->second.Cles.erase(AId);
    if (FIsolation && ARoute.IdIsolation.EstVide()) {
      if (--e->second.SansIsolation == 0 && indexee) FEtapesSansIsolation.erase(etape);
    } else if (FIsolation) {
      const auto n = e->second.Isolations.find(ARoute.IdIsolation);
      if (--n->second == 0) {
        e->second.Isolations.erase(n);
        if (indexee) RetirerDe(FEtapesParIsolation, ARoute.IdIsolation, etape);
      }
    }
    if (e->second.Nombre == 0) etapes.erase(e);
  }
  if (FIsolation) RetirerDe(FClesParIsolation, ARoute.IdIsolation, AId);

  const IInterlocuteur* cible = ARoute.Cible.get();
  const auto c = FCibles.find(cible);
  c->second.Cles.erase(AId);
  if (FIsolation) Decompter(c->second.Isolations, ARoute.IdIsolation);
  if (c->second.Proprietaire && AId != FIdentifiant) FChangements.PartirImage(AId);
  if (c->second.Cles.empty()) {
    if (!c->second.Proprietaire) {
      RetirerDe(FCiblesParOrigine, c->second.Origine, cible);
      FCiblesSansOrigine.erase(cible);
      FCiblesArretees.erase(cible);
      Desinscrire(cible, this);
      if (ARoute.Cible->EstImage()) Decompter(FImagesParRoles, ARoute.Cible->GetRoles());
      FChangements.Partir(ARoute.Cible);
    }
    FCibles.erase(c);
  }
  if (FIsolation) EvaluerMelanges(cible, AId);
  if (const auto orphelines = FCiblesParOrigine.find(AId); orphelines != FCiblesParOrigine.end())
    FCiblesSansOrigine.insert(orphelines->second.begin(), orphelines->second.end());
}

void TTableRoutageInterlocuteur::EvaluerMelanges(const IInterlocuteur* ACible, const TGUID& AId) {
  const auto evaluer = [&](const IInterlocuteur* ACible) {
    bool melangee = false;
    if (const auto c = FCibles.find(ACible); c != FCibles.end() && !c->second.Proprietaire)
      if (const auto origine = FRoutes.find(c->second.Origine); origine != FRoutes.end()) {
        const std::map<TGUID, size_t>& isolations = c->second.Isolations;
        melangee =
            isolations.size() > 1 ||
            (isolations.size() == 1 && isolations.begin()->first != origine->second.IdIsolation);
      }
    if (melangee)
      FCiblesMelangees.insert(ACible);
    else
      FCiblesMelangees.erase(ACible);
  };
  evaluer(ACible);
  if (const auto cibles = FCiblesParOrigine.find(AId); cibles != FCiblesParOrigine.end())
    for (const IInterlocuteur* cible : cibles->second) evaluer(cible);
}

TGUID TTableRoutageInterlocuteur::OrigineDe(const IInterlocuteur* ACible) const {
  const auto it = FCibles.find(ACible);
  return it == FCibles.end() ? TGUID() : it->second.Origine;
}

std::vector<TGUID> TTableRoutageInterlocuteur::Identifiants() const {
  std::vector<TGUID> ids;
  ids.reserve(FRoutes.size());
  for (const auto& [id, route] : Routes()) ids.push_back(id);
  return ids;
}

const TTableRoutageInterlocuteur::TypeEtape* TTableRoutageInterlocuteur::Etape(
    const IIntermediaire* AEtape) const {
  if (const auto it = FEtapes.find(AEtape); it != FEtapes.end()) return &it->second;
  const auto it = FEtapesPartagees.find(AEtape);
  return it == FEtapesPartagees.end() ? nullptr : &it->second;
}

void TTableRoutageInterlocuteur::DefinirEtapePartagee(const IIntermediaire* AEtape,
                                                      bool APartagee) {
  auto& depuis = APartagee ? FEtapes : FEtapesPartagees;
  auto& vers = APartagee ? FEtapesPartagees : FEtapes;
  auto noeud = depuis.extract(AEtape);
  if (!noeud) return;
  const TypeEtape& etape = noeud.mapped();
  if (etape.SansIsolation > 0) {
    if (APartagee)
      FEtapesSansIsolation.erase(AEtape);
    else
      FEtapesSansIsolation.insert(AEtape);
  }
  for (const auto& [isolation, nombre] : etape.Isolations) {
    if (APartagee)
      RetirerDe(FEtapesParIsolation, isolation, AEtape);
    else
      FEtapesParIsolation[isolation].insert(AEtape);
  }
  vers.insert(std::move(noeud));
}

size_t TTableRoutageInterlocuteur::NombrePar(const IIntermediaire* AEtape) const {
  const TypeEtape* etape = Etape(AEtape);
  return etape ? etape->Nombre : 0;
}

std::unordered_map<const IIntermediaire*, TGUID> TTableRoutageInterlocuteur::PlusPetitesCles()
    const {
  std::unordered_map<const IIntermediaire*, TGUID> cles;
  cles.reserve(FEtapes.size());
  for (const auto& [etape, routes] : FEtapes) cles.emplace(etape, routes.Cles.PlusPetit());
  return cles;
}

const std::set<const IIntermediaire*>* TTableRoutageInterlocuteur::EtapesDeIsolation(
    const TGUID& AIdIsolation) const {
  const auto it = FEtapesParIsolation.find(AIdIsolation);
  return it == FEtapesParIsolation.end() ? nullptr : &it->second;
}

const TEnsembleTrie<TGUID>* TTableRoutageInterlocuteur::ClesDeIsolation(
    const TGUID& AIdIsolation) const {
  const auto it = FClesParIsolation.find(AIdIsolation);
  return it == FClesParIsolation.end() ? nullptr : &it->second;
}

const TEnsembleTrie<TGUID>* TTableRoutageInterlocuteur::ClesVers(
    const IInterlocuteur* ACible) const {
  const auto it = FCibles.find(ACible);
  return it == FCibles.end() ? nullptr : &it->second.Cles;
}

const std::map<TGUID, size_t>* TTableRoutageInterlocuteur::IsolationsVers(
    const IInterlocuteur* ACible) const {
  const auto it = FCibles.find(ACible);
  return it == FCibles.end() ? nullptr : &it->second.Isolations;
}

std::vector<IPtr<IInterlocuteur>> TTableRoutageInterlocuteur::Accessibles() const {
  std::vector<IPtr<IInterlocuteur>> accessibles;
  accessibles.reserve(FCibles.size());
  for (const auto& [adresse, cible] : FCibles)
    if (!cible.Proprietaire) accessibles.push_back(cible.Cible);
  std::sort(accessibles.begin(), accessibles.end(),
            [](const IPtr<IInterlocuteur>& A, const IPtr<IInterlocuteur>& B) {
              return std::less<const IInterlocuteur*>()(A.get(), B.get());
            });
  return accessibles;
}

size_t TTableRoutageInterlocuteur::NombreImagesAccessibles(int32_t AMasqueRoles) const {
  size_t nombre = 0;
  for (const auto& [roles, n] : FImagesParRoles)
    if (roles == 0 || (roles & AMasqueRoles) != 0) nombre += n;
  return nombre;
}

std::vector<TGUID> TTableRoutageInterlocuteur::IdentifiantsImages() const {
  std::vector<TGUID> ids;
  if (const auto it = FCibles.find(FProprietaire); it != FCibles.end() && it->second.Proprietaire)
    for (const TGUID& id : it->second.Cles)
      if (id != FIdentifiant) ids.push_back(id);
  return ids;
}

TypeChangementsRoutage TTableRoutageInterlocuteur::PrendreChangementsAccessibles() {
  TypeChangementsRoutage changements;
  changements.Partis.swap(FChangements.Partis);
  changements.Venus.swap(FChangements.Venus);
  return changements;
}

void TTableRoutageInterlocuteur::AjouterChangements(const TypeChangementsRoutage& AChangements) {
  for (const auto& [adresse, x] : AChangements.Partis) FChangements.Partir(x);
  for (const auto& [adresse, x] : AChangements.Venus) FChangements.Venir(x);
  for (const TGUID& id : AChangements.ImagesParties) FChangements.PartirImage(id);
  for (const TGUID& id : AChangements.ImagesVenues) FChangements.VenirImage(id);
}

TypeChangementsRoutage TTableRoutageInterlocuteur::PrendreChangementsImages() {
  TypeChangementsRoutage changements;
  changements.ImagesParties.swap(FChangements.ImagesParties);
  changements.ImagesVenues.swap(FChangements.ImagesVenues);
  return changements;
}

void TTableRoutageInterlocuteur::Vider() {
  // The image identifiers still routed leave with the table and remain to be told; what became
  // reachable or not is forgotten.
  for (const TGUID& id : IdentifiantsImages()) FChangements.PartirImage(id);
  TypeChangementsRoutage accessibles = PrendreChangementsAccessibles();
  TypeRoutes routes;
  routes.swap(FRoutes);
  FOrdreValide = false;
  std::unordered_map<const IInterlocuteur*, TypeCible> cibles;
  cibles.swap(FCibles);
  for (const auto& [adresse, cible] : cibles)
    if (!cible.Proprietaire) Desinscrire(adresse, this);
  if (!routes.empty()) SignalerArret();
  FCiblesArretees.clear();
  FImagesParRoles.clear();
  FEtapes.clear();
  FEtapesPartagees.clear();
  FEtapesSansIsolation.clear();
  FEtapesParIsolation.clear();
  FClesParIsolation.clear();
  FCiblesParOrigine.clear();
  FCiblesSansOrigine.clear();
  FCiblesMelangees.clear();
  cibles.clear();
  Liberer(routes);
}
