#include "CommunProduits/Communication/ControleFluxCanaux.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

thread_local const TReceptionEnCours* gReceptionCourante = nullptr;

}  // namespace

bool TControleFluxCanaux::Ajouter(uint64_t ACanal, size_t AOctets) {
  std::lock_guard verrou(FVerrou);
  TEtatCanal& etat = FCanaux[ACanal];
  etat.Octets += AOctets;
  if (etat.Octets <= FCapacite) return false;
  // A tick of 0 would read as "not saturated".
  if (etat.DebutSaturation == 0) etat.DebutSaturation = std::max<int64_t>(MaintenantTick(), 1);
  return true;
}

void TControleFluxCanaux::Retirer(uint64_t ACanal, size_t AOctets) {
  std::vector<TSourceSuspendue> sources;
  {
    std::lock_guard verrou(FVerrou);
    const auto it = FCanaux.find(ACanal);
    if (it == FCanaux.end()) return;
    TEtatCanal& etat = it->second;
    etat.Octets -= std::min(AOctets, etat.Octets);
    if (etat.Octets <= FCapacite) etat.DebutSaturation = 0;
    if (etat.Octets <= FCapacite / 2) sources = std::exchange(etat.Sources, {});
    EffacerSiInutile(it);
  }
  // Outside the lock: a source may be this very controller.
  ReprendreSources(sources);
}

size_t TControleFluxCanaux::OctetsEnAttente(uint64_t ACanal) const {
  std::lock_guard verrou(FVerrou);
  const auto it = FCanaux.find(ACanal);
  return it == FCanaux.end() ? 0 : it->second.Octets;
}

bool TControleFluxCanaux::SuspendreSource(uint64_t ACanal,
                                          const std::shared_ptr<TControleFluxCanaux>& ASource,
                                          uint64_t ACanalSource) {
  {
    std::lock_guard verrou(FVerrou);
    const auto it = FCanaux.find(ACanal);
    if (it == FCanaux.end() || it->second.Octets <= FCapacite) return false;
    std::vector<TSourceSuspendue>& sources = it->second.Sources;
    const bool dejaSuspendue =
        std::ranges::any_of(sources, [&](const TSourceSuspendue& ASuspendue) {
          return ASuspendue.Controle == ASource && ASuspendue.Canal == ACanalSource;
        });
    if (dejaSuspendue) return true;
    sources.push_back({ASource, ACanalSource});
  }
  // Outside the lock: the resume may already have run, which the count allows for.
  ASource->Suspendre(ACanalSource);
  return true;
}

void TControleFluxCanaux::Suspendre(uint64_t ACanal) {
  std::lock_guard verrou(FVerrou);
  const auto it = FCanaux.try_emplace(ACanal).first;
  ++it->second.Suspensions;
  EffacerSiInutile(it);
}

void TControleFluxCanaux::Reprendre(uint64_t ACanal) {
  {
    std::lock_guard verrou(FVerrou);
    const auto it = FCanaux.try_emplace(ACanal).first;
    const bool derniere = it->second.Suspensions-- == 1;
    EffacerSiInutile(it);
    if (!derniere) return;
  }
  // Outside the counts' lock: waking takes the thread's command lock, under which its writes
  // are counted here.
  std::lock_guard verrou(FVerrouReveil);
  if (FReveil) FReveil();
}

bool TControleFluxCanaux::LectureSuspendue(uint64_t ACanal) const {
  std::lock_guard verrou(FVerrou);
  const auto it = FCanaux.find(ACanal);
  return it != FCanaux.end() && it->second.Suspensions > 0;
}

void TControleFluxCanaux::Oublier(uint64_t ACanal) {
  std::vector<TSourceSuspendue> sources;
  {
    std::lock_guard verrou(FVerrou);
    const auto it = FCanaux.find(ACanal);
    if (it == FCanaux.end()) return;
    sources = std::move(it->second.Sources);
    FCanaux.erase(it);
  }
  ReprendreSources(sources);
}

std::vector<uint64_t> TControleFluxCanaux::SaturesDepuis(int64_t ATick) const {
  std::vector<uint64_t> canaux;
  std::lock_guard verrou(FVerrou);
  for (const auto& [canal, etat] : FCanaux)
    if (etat.DebutSaturation != 0 && etat.DebutSaturation <= ATick) canaux.push_back(canal);
  return canaux;
}

bool TControleFluxCanaux::AucunSature() const {
  std::lock_guard verrou(FVerrou);
  return std::ranges::none_of(FCanaux,
                              [](const auto& AEtat) { return AEtat.second.DebutSaturation != 0; });
}

void TControleFluxCanaux::SetReveil(std::function<void()> AReveil) {
  std::lock_guard verrou(FVerrouReveil);
  FReveil = std::move(AReveil);
}

void TControleFluxCanaux::ReprendreSources(const std::vector<TSourceSuspendue>& ASources) {
  for (const TSourceSuspendue& source : ASources) source.Controle->Reprendre(source.Canal);
}

void TControleFluxCanaux::EffacerSiInutile(
    std::unordered_map<uint64_t, TEtatCanal>::iterator AEtat) {
  const TEtatCanal& etat = AEtat->second;
  if (etat.Octets == 0 && etat.Suspensions == 0 && etat.Sources.empty()) FCanaux.erase(AEtat);
}

TReceptionEnCours::TReceptionEnCours(std::shared_ptr<TControleFluxCanaux> AControle,
                                     uint64_t ACanal)
    : FControle(std::move(AControle)), FCanal(ACanal), FPrecedente(gReceptionCourante) {
  gReceptionCourante = this;
}

TReceptionEnCours::~TReceptionEnCours() { gReceptionCourante = FPrecedente; }

const TReceptionEnCours* TReceptionEnCours::Courante() { return gReceptionCourante; }
