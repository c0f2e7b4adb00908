#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Xi/Xi.h"

// The client machines a server's connection security knows, as the console shows them: one
// article per machine, and four sorted views. Main thread.

struct TypeIPPosteConnecte {
  TBytes IP;
  String IdentifiantMachine;
  bool EnBlackListe = false;
  uint32_t NombreSuspension = 0;
  uint32_t PointBlackList = 0;
  int64_t TickcountDernierEvenement = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeIPPosteConnecte, KZ_CHAMP(IP), KZ_CHAMP(IdentifiantMachine),
                          KZ_CHAMP(EnBlackListe), KZ_CHAMP(NombreSuspension),
                          KZ_CHAMP(PointBlackList), KZ_CHAMP(TickcountDernierEvenement))

// The views' orders, each on its first key then IP then machine (by address: IP then machine).
// ANiveau 1 compares the first key only, 2 the first two, any other value every key. Byte arrays
// compare by length first, strings in the user's locale, case-sensitive.
int ComparerParAdresse(const TypeIPPosteConnecte& A, const TypeIPPosteConnecte& B,
                       int32_t ANiveau);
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

 private:
  TIndexComparaison_* FVueAdresse;
  TIndexComparaison_* FVueDernierEvenement;
  TIndexComparaison_* FVueBlackListe;
  TIndexComparaison_* FVueSuspensions;
};
