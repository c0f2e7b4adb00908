#pragma once

#include "relay/base/InterfacesPersonnalisationNetBase.h"

class TBaseXi;

// Told through the database's event dispatcher when its work session starts or ends.
using TSessionDeTravailChangeEvent = TDelegue<void(ISessionDeTravail& ASession)>;

// The indicator of unsaved work of one database: started when something must be saved, ended by
// the save. Belongs to its database.
class TNetSessionDeTravail : public TImplemente<TObjetInterfacable, ISessionDeTravail> {
 public:
  KZ_CLASSE(TNetSessionDeTravail, TObjetInterfacable)

  // Neither is owned: the database outlives its session.
  TNetSessionDeTravail(TBaseXi* AXiBase, TGestionnaireInvocateursMultiples& ADispatcheur);

  void Terminer() override;
  void Demarrer() override;
  bool EstDemarree() override { return FDemarree; }

 protected:
  // False while the database's changes are simulated.
  virtual bool PeutDemarrer();

 private:
  void NotifierChangement();

  TGestionnaireInvocateursMultiples& FDispatcheur;
  bool FDemarree = false;
  TBaseXi* FXiBase;
};
