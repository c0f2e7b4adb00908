#pragma once

// The blacklist's two in-memory tables: its entries, one per address and one per (address,
// machine), and its declared events. Every order is kept up to date on each change, so that
// lookups by key, the oldest entry and the suspended entries never scan the table.
// Thread: the application's.

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Xi/Xi.h"

// One entry. An empty machine identity makes it an address entry; the tick is MaintenantTick's.
struct TypeIPPosteConnecte {
  TBytes IP;                  // 4 or 16 bytes; empty when the reported address was empty
  String IdentifiantMachine;  // "machine / Windows user"
  bool EnBlackListe = false;  // suspended
  uint32_t NombreSuspension = 0;
  uint32_t PointBlackList = 0;
  int64_t TickcountDernierEvenement = 0;

  friend bool operator==(const TypeIPPosteConnecte&, const TypeIPPosteConnecte&) = default;
};
KZ_DECRIRE_ENREGISTREMENT(TypeIPPosteConnecte, KZ_CHAMP(IP), KZ_CHAMP(IdentifiantMachine),
                          KZ_CHAMP(EnBlackListe), KZ_CHAMP(NombreSuspension),
                          KZ_CHAMP(PointBlackList), KZ_CHAMP(TickcountDernierEvenement))

using TArrayIPsPosteConnecte = std::vector<TypeIPPosteConnecte>;

// Orders: main (IP, machine), unique; by age, by state and by suspensions, each their field then
// (IP, machine). Addresses compare by length then bytes, machines with the user locale,
// case-sensitive.
class TXiIPPosteConnecte final : public TXi<TypeIPPosteConnecte> {
 public:
  KZ_CLASSE(TXiIPPosteConnecte, TXi)
  TXiIPPosteConnecte();

  // 0 when absent.
  uint32_t Chercher(const TBytes& AIp, StringView AIdentifiantMachine);
  // Raises EExceptionArticleInexistant for an unknown number.
  TypeIPPosteConnecte LireOuErreur(uint32_t ANumero) const;
  // The entry with the oldest last event (ties: smaller address, then machine); 0 when empty.
  uint32_t PlusAncien();
  std::vector<uint32_t> NumerosParAge();
  std::vector<uint32_t> NumerosSuspendus();
  // One copy of every entry, in the main order.
  TArrayIPsPosteConnecte Lister();

 private:
  TIndexComparaison_* FPrincipal;
  TIndexComparaison_* FAge;
  TIndexComparaison_* FEtat;
  TIndexComparaison_* FSuspensions;
};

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
