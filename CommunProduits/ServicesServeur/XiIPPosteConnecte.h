#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Xi/Xi.h"

// The client machines a server's connection security knows: one article per address (empty
// machine) and per address and machine, and four sorted views, kept up to date on each change so
// that the relay's blacklist never scans the table and the console lists it in any order. Main
// thread.

struct TypeIPPosteConnecte {
  TBytes IP;                  // 4 or 16 bytes; empty when the reported address was empty
  String IdentifiantMachine;  // "machine / Windows user"
  bool EnBlackListe = false;  // suspended
  uint32_t NombreSuspension = 0;
  uint32_t PointBlackList = 0;
  int64_t TickcountDernierEvenement = 0;  // MaintenantTick's

  friend bool operator==(const TypeIPPosteConnecte&, const TypeIPPosteConnecte&) = default;
};
KZ_DECRIRE_ENREGISTREMENT(TypeIPPosteConnecte, KZ_CHAMP(IP), KZ_CHAMP(IdentifiantMachine),
                          KZ_CHAMP(EnBlackListe), KZ_CHAMP(NombreSuspension),
                          KZ_CHAMP(PointBlackList), KZ_CHAMP(TickcountDernierEvenement))

using TArrayIPsPosteConnecte = std::vector<TypeIPPosteConnecte>;

// The views' orders, each on its first key then IP then machine (by address: IP then machine).
// ANiveau 1 compares the first key only, 2 the first two, any other value every key. Byte arrays
// compare by length first, strings in the user's locale, case-sensitive.
int ComparerParAdresse(const TypeIPPosteConnecte& A, const TypeIPPosteConnecte& B, int32_t ANiveau);
int ComparerParDernierEvenement(const TypeIPPosteConnecte& A, const TypeIPPosteConnecte& B,
                                int32_t ANiveau);
int ComparerParBlackListe(const TypeIPPosteConnecte& A, const TypeIPPosteConnecte& B,
                          int32_t ANiveau);
int ComparerParSuspensions(const TypeIPPosteConnecte& A, const TypeIPPosteConnecte& B,
                           int32_t ANiveau);

class TXiIPPosteConnecte final : public TXi<TypeIPPosteConnecte> {
 public:
  KZ_CLASSE(TXiIPPosteConnecte, TXi<TypeIPPosteConnecte>)
  // The view by address is unique: one article per address and machine.
  TXiIPPosteConnecte();

  // 1: by last event, 2: by address, 3: by blacklisting, 4: by suspensions; null otherwise.
  TIndexComparaison_* GetVueTriee(uint8_t ATri) const;

  // 0 when absent.
  uint32_t Chercher(const TBytes& AIp, StringView AIdentifiantMachine);
  // Raises EExceptionArticleInexistant for an unknown number.
  TypeIPPosteConnecte LireOuErreur(uint32_t ANumero) const;
  // The entry with the oldest last event (ties: smaller address, then machine); 0 when empty.
  uint32_t PlusAncien();
  std::vector<uint32_t> NumerosParAge();
  std::vector<uint32_t> NumerosSuspendus();
  // One copy of every entry, by address.
  TArrayIPsPosteConnecte Lister();

 private:
  TIndexComparaison_* FVueAdresse;
  TIndexComparaison_* FVueDernierEvenement;
  TIndexComparaison_* FVueBlackListe;
  TIndexComparaison_* FVueSuspensions;
};
