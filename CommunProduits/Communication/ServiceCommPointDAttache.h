#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "CommunProduits/Communication/ServiceCommunication.h"
#include "CommunProduits/Communication/ThreadCommunication.h"
#include "CommunProduits/Transports/PointDAttacheCanauxCommunication.h"

// The communication service of one attach point: it owns the communication thread and the queue
// of the thread's events. Inactivity checks run for socket attach points only.
//
// Thread: application thread, except EmpilerAction, which the communication thread calls (and a
// thread that wrote a message straight to its socket, for its sent event). The events' chain is
// guarded by FSectionCritique, held only to append or to take the whole chain, never while an
// event runs.
class TServiceCommPointDAttache final : public TServiceCommunication {
 public:
  KZ_CLASSE(TServiceCommPointDAttache, TServiceCommunication)
  TServiceCommPointDAttache(const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
                            const IPtr<IAttente>& AAttente, bool AEncapsulerMessagesEnModeFlux);

  void Demarrer() override;
  void DemanderArret(bool AForcerFermeture) override;
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees, int32_t AIdEchange) override;
  void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite) override;
  // Joins the thread and reports its end exception, then the deactivation.
  void Arreter() override;
  void EmpilerAction(std::unique_ptr<TActionAbonneCommunication> AAction) override;
  std::shared_ptr<TControleFluxCanaux> ControleFlux() override {
    return FThread ? FThread->ControleFlux() : nullptr;
  }

 protected:
  // Stops the thread without waiting for the application loop, which no longer holds the
  // service: a forced stop, the thread joined and freed; events still queued are dropped.
  ~TServiceCommPointDAttache() override;

  // Runs the queued events in arrival order; an event whose subscriber raises is freed, the
  // others wait for the next turn. Also stops a thread that ended without its deactivation.
  void TraiterActions() override;
  bool ATraitementsEnAttente() override;

 private:
  struct TDetruireThread {
    void operator()(TThreadCommunication* AThread) const { Detruire(AThread); }
  };
  using PtrThread = std::unique_ptr<TThreadCommunication, TDetruireThread>;

  const IPtr<IPointDAttacheCanauxCommunication> FPointDAttache;
  const bool FEncapsulerMessagesEnModeFlux;
  PtrThread FThread;
  const IPtr<IReveilThread> FReveil;
  TPileObjetsEmpilables FPileInterne;  // application thread
  TPileObjetsEmpilables FPileExterne;  // guarded by FSectionCritique
  std::mutex FSectionCritique;
  // -1 after each transfer of the queued events, 0 as soon as one is queued; read without the
  // lock (a stale value costs one more turn, or one sleep that the wake-up ends).
  std::atomic<int32_t> FPileVideeMarqueur{-1};
};

// What connectors create.
IPtr<IServiceCommunication> CreerServiceCommPointDAttache(
    const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache, const IPtr<IAttente>& AAttente,
    bool AEncapsulerMessagesEnModeFlux);
