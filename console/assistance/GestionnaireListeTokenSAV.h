#pragma once

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class TTableAffTokenSAV;

// The owner of the support accesses: where they come from, how they are granted and revoked. The
// console supplies none; a caller of the assistance request may. Main thread.
class IGestionnaireListeTokenSAV : public IInterface {
 public:
  static constexpr TGUID IID{"{AA3AF4F6-681B-423D-9E85-857E78E80193}"};
  using Parent = IInterface;

  // The rows to show: the accesses granted (revocation mode), else those one may grant.
  virtual void RemplirTable(TTableAffTokenSAV& ATable, bool AModeRevocation) = 0;
  // Revokes the checked accesses, or grants new ones for the table's ticket and days.
  virtual bool AppliquerChoix(TTableAffTokenSAV& ATable) = 0;
  virtual bool AvecAccesAProposer() = 0;
};
