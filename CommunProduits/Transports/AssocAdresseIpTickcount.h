#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "CommunProduits/Transports/AdresseIp.h"

// IP blocks sorted by address without overlaps, each with the tick (MaintenantTick) until which
// its addresses are refused: 0 or a past tick lets them through, kTickRefusPermanent never does.
// A value: copies are deep, and no copy is shared between threads.
class TypeAssocAdresseIpTickcount {
 public:
  static constexpr int64_t kTickRefusPermanent = std::numeric_limits<int64_t>::max();

  // The blocks are taken as given: sorted and apart.
  static TypeAssocAdresseIpTickcount CreerAssocSimple(std::vector<TypeBlocIp> ABlocs,
                                                      int64_t ATickcount);

  // The overlay of two associations: where they overlap, the right operand's tick wins; pieces of
  // equal ticks join, then every range is cut again into blocks.
  friend TypeAssocAdresseIpTickcount operator*(const TypeAssocAdresseIpTickcount& AGauche,
                                               const TypeAssocAdresseIpTickcount& ADroite);

  // Binary search for the block holding a 4- or 16-byte address.
  bool TryGetTickcount(const TBytes& AAdresseIp, int64_t& ATickcount) const;
  // Once the tick reaches AProchainNettage: drops the pairs whose positive tick has passed and
  // sets AProchainNettage to the earliest tick still ahead (kTickRefusPermanent for none).
  void NettoyerSiNecessaire(int64_t& AProchainNettage);

  size_t GetNombrePaires() const { return FBlocs.size(); }
  const TypeBlocIp& Bloc(size_t APosition) const { return FBlocs[APosition]; }
  int64_t Tickcount(size_t APosition) const { return FTickcounts[APosition]; }
  void SupprimerPaire(size_t APosition);

 private:
  std::vector<TypeBlocIp> FBlocs;
  std::vector<int64_t> FTickcounts;  // one per block
};
