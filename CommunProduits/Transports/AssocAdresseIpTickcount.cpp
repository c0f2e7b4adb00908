#include "CommunProduits/Transports/AssocAdresseIpTickcount.h"

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"

namespace {

// Pieces of the two operands fuse only where their ticks are equal.
class TArbitreTicks final : public TImplemente<TObjetInterfacable, IArbitreFusionBlocsIp> {
 public:
  TArbitreTicks(const std::vector<int64_t>& AGauche, const std::vector<int64_t>& ADroite)
      : TImplemente(true), FGauche(AGauche), FDroite(ADroite) {}

  int64_t Tick(int32_t AOrigine) const {
    return AOrigine >= 0 ? FGauche[static_cast<size_t>(AOrigine)]
                         : FDroite[static_cast<size_t>(-AOrigine - 1)];
  }
  bool PeutFusionner(int32_t AOrigine1, int32_t AOrigine2) override {
    return Tick(AOrigine1) == Tick(AOrigine2);
  }

 private:
  const std::vector<int64_t>& FGauche;
  const std::vector<int64_t>& FDroite;
};

}  // namespace

TypeAssocAdresseIpTickcount TypeAssocAdresseIpTickcount::CreerAssocSimple(
    std::vector<TypeBlocIp> ABlocs, int64_t ATickcount) {
  TypeAssocAdresseIpTickcount assoc;
  assoc.FTickcounts.assign(ABlocs.size(), ATickcount);
  assoc.FBlocs = std::move(ABlocs);
  return assoc;
}

TypeAssocAdresseIpTickcount operator*(const TypeAssocAdresseIpTickcount& AGauche,
                                      const TypeAssocAdresseIpTickcount& ADroite) {
  IPtr<TArbitreTicks> arbitre =
      CreerReference<TArbitreTicks>(AGauche.FTickcounts, ADroite.FTickcounts);
  std::vector<int32_t> origines;
  TypeAssocAdresseIpTickcount resultat;
  resultat.FBlocs =
      FusionnerBlocsIpAvecArbitre(AGauche.FBlocs, ADroite.FBlocs, arbitre.get(), origines);
  resultat.FTickcounts.reserve(origines.size());
  for (int32_t origine : origines) resultat.FTickcounts.push_back(arbitre->Tick(origine));
  return resultat;
}

bool TypeAssocAdresseIpTickcount::TryGetTickcount(const TBytes& AAdresseIp,
                                                  int64_t& ATickcount) const {
  const int32_t position =
      ChercherBlocIp(FBlocs, static_cast<int32_t>(FBlocs.size()) - 1, AAdresseIp);
  if (position < 0) return false;
  ATickcount = FTickcounts[static_cast<size_t>(position)];
  return true;
}

void TypeAssocAdresseIpTickcount::NettoyerSiNecessaire(int64_t& AProchainNettage) {
  if (FTickcounts.empty()) {
    AProchainNettage = kTickRefusPermanent;
    return;
  }
  const int64_t maintenant = MaintenantTick();
  if (maintenant < AProchainNettage) return;
  AProchainNettage = kTickRefusPermanent;
  // One compacting pass: removing pair by pair would move the tail once per expired block.
  size_t gardees = 0;
  for (size_t i = 0; i < FTickcounts.size(); ++i) {
    const int64_t tick = FTickcounts[i];
    if (tick > 0 && tick < maintenant) continue;
    if (tick > 0 && tick < AProchainNettage) AProchainNettage = tick;
    if (gardees != i) {
      FBlocs[gardees] = std::move(FBlocs[i]);
      FTickcounts[gardees] = tick;
    }
    ++gardees;
  }
  FBlocs.resize(gardees);
  FTickcounts.resize(gardees);
}

void TypeAssocAdresseIpTickcount::SupprimerPaire(size_t APosition) {
  FBlocs.erase(FBlocs.begin() + static_cast<ptrdiff_t>(APosition));
  FTickcounts.erase(FTickcounts.begin() + static_cast<ptrdiff_t>(APosition));
}
