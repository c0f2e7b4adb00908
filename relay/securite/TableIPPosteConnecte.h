#pragma once

// The blacklist's two in-memory tables: its entries (the connected machines' table) and its
// declared events. Thread: the application's.

#include <cstdint>
#include <vector>

#include "CommunProduits/ServicesServeur/XiIPPosteConnecte.h"
#include "CommunProduits/Xi/Xi.h"

// A declared event: whether it counts for machine entries and for address entries, the points a
// failure adds and a success removes.
struct TypeBlackListageCSEvenement {
  String NomEvenement;
  bool Machine = false;
  bool Ip = false;
  uint32_t Malus = 0;
  uint32_t Bonus = 0;

  friend bool operator==(const TypeBlackListageCSEvenement&,
                         const TypeBlackListageCSEvenement&) = default;
};
KZ_DECRIRE_ENREGISTREMENT(TypeBlackListageCSEvenement, KZ_CHAMP(NomEvenement), KZ_CHAMP(Machine),
                          KZ_CHAMP(Ip), KZ_CHAMP(Malus), KZ_CHAMP(Bonus))

// One unique order on the name, without regard to case (user locale).
class TXiBlackListageCSEvenement final : public TXi<TypeBlackListageCSEvenement> {
 public:
  KZ_CLASSE(TXiBlackListageCSEvenement, TXi)
  TXiBlackListageCSEvenement();

  // The article number with AEvenement filled in; 0 when unknown.
  uint32_t Chercher(StringView ANom, TypeBlackListageCSEvenement& AEvenement);
  // Adds the event, or replaces the one of that name.
  void Declarer(const TypeBlackListageCSEvenement& AEvenement);

 private:
  TIndexComparaison_* FParNom;
};
