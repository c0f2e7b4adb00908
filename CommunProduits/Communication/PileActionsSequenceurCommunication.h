#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Communication/AbonneCommunication.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/PileObjetsEmpilables.h"

// Commands from the application thread to the communication thread: each request becomes an
// object queued for the thread, which runs them in the order they were made.

class TControleFluxCanaux;
class TSequenceurCommunication;

// One command. Made on the application thread, run (or cancelled) once, then freed.
class TActionSequenceurCommunication : public TObjetEmpilable {
 public:
  KZ_CLASSE(TActionSequenceurCommunication, TObjetEmpilable)

  // Communication thread.
  virtual void Executer(TSequenceurCommunication& ASequenceur) = 0;
  // Application thread, for a command the thread will never run.
  virtual void Annuler(IAbonneCommunication& AAbonne) { (void)AAbonne; }
};

// What queues commands: the communication thread. Any thread.
class IAvecPileActionsSequenceurCommunication : public IInterface {
 public:
  static constexpr TGUID IID{"{6DC48223-469D-4CB8-A918-DE549CB091DF}"};
  using Parent = IInterface;

  virtual void EmpilerAction(std::unique_ptr<TActionSequenceurCommunication> AAction) = 0;
};

// The command that sends ADonnees on ACanal, less its first ADejaEcrits bytes (header included)
// already sent. With AControleFlux, the bytes count in the channel's queue from now on: a sender
// faster than the thread is paused by what waits in the commands too.
std::unique_ptr<TActionSequenceurCommunication> CreerActionEnvoiDonnees(
    uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange, size_t ADejaEcrits,
    std::shared_ptr<TControleFluxCanaux> AControleFlux = nullptr);

// The command that reads again the channels whose pause ended.
std::unique_ptr<TActionSequenceurCommunication> CreerActionRelancerLectures();

// Turns the requests of a communication service into commands. Texts and arrays are copied into
// the command (or moved, when the caller gives its array up): nothing is shared with the thread.
class TProxySequenceurCommunication {
 public:
  explicit TProxySequenceurCommunication(
      const IPtr<IAvecPileActionsSequenceurCommunication>& AAvecPile)
      : FAvecPile(AAvecPile) {}

  void DemanderEnvoiDonnees(uint64_t ACanal, const TBytes& ADonnees, int32_t AIdEchange);
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees, int32_t AIdEchange);
  void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite);
  void DemanderArret(bool AForcerFermeture);

 private:
  const IPtr<IAvecPileActionsSequenceurCommunication> FAvecPile;
};
