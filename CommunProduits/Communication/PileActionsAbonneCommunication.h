#pragma once

#include <memory>

#include "CommunProduits/Communication/AbonneCommunication.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/PileObjetsEmpilables.h"

// Events from the communication thread to the application thread: each call of the sequencer's
// subscriber becomes an object queued for the application, which replays them in order.

// One event. Made on the communication thread, replayed once on the application thread, then
// freed.
class TActionAbonneCommunication : public TObjetEmpilable {
 public:
  KZ_CLASSE(TActionAbonneCommunication, TObjetEmpilable)

  virtual void Executer(IAbonneCommunication& AAbonne) = 0;
};

// What queues events: the communication service. Any thread.
class IAvecPileActionsAbonneCommunication : public IInterface {
 public:
  static constexpr TGUID IID{"{3BC6D91C-C638-40FE-82B7-E5975B530B39}"};
  using Parent = IInterface;

  virtual void EmpilerAction(std::unique_ptr<TActionAbonneCommunication> AAction) = 0;
};

// The subscriber that the communication thread calls: every event is queued through AAvecPile.
// Texts are copied into the event, received arrays moved into it (the caller's array is left
// empty). Counted atomically: made on the application thread, called on the communication thread.
IPtr<IAbonneCommunication> CreerProxyAbonneCommunication(
    const IPtr<IAvecPileActionsAbonneCommunication>& AAvecPile);
