#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Execution/ServiceVesk.h"

// Base of services that run one long blocking operation on a worker thread and collect its result
// on the main thread at idle time. A descendant creates and starts its worker, hands it to
// Enregistrer, and reads the worker's results in TraiterFinThread. Freed at its last release.
//
// Deactivating the service (stopping dsiIdle does) blocks until the worker ends and drops its
// result. Thread: main thread, as every application service.
class TServiceTraitementLongBloquantThreadSecondaire
    : public TImplemente<TObjetInterfacable, IServiceVesk> {
 public:
  KZ_CLASSE(TServiceTraitementLongBloquantThreadSecondaire, TObjetInterfacable)
  TServiceTraitementLongBloquantThreadSecondaire() : TImplemente(true) {}

  // Takes the started worker, then registers the service at idle time, active.
  void Enregistrer(TKzThread* AThread);

  bool GetActif() override { return FThread != nullptr; }
  void SetActif(bool AActif) override;
  // Always True. Once the worker has ended: leaves the application services, runs
  // TraiterFinThread, frees the worker (also when TraiterFinThread raised), then runs
  // ApresTraitement (not when TraiterFinThread raised).
  bool Executer() override;
  bool EntrerNonReentrant() override;
  void SortirNonReentrant() override { --FCompteurReentrance; }

 protected:
  ~TServiceTraitementLongBloquantThreadSecondaire() override;

  // Main thread, after the worker has ended: read its results.
  virtual void TraiterFinThread() = 0;
  // After the worker was freed.
  virtual void ApresTraitement() {}

  // The worker under way, null when none.
  TKzThread* Thread() const { return FThread.get(); }

 private:
  struct TDetruireThread {
    void operator()(TKzThread* AThread) const { Detruire(AThread); }
  };

  std::unique_ptr<TKzThread, TDetruireThread> FThread;
  int32_t FCompteurReentrance = 0;
};
