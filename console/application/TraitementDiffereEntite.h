#pragma once

#include <cstdint>

#include "console/application/EntiteAdministrable.h"

// Base of the deferred processings that work on an entity: it forgets its entity when the entity
// is destroyed, so that a processing still queued then does nothing and is dropped. Its
// subscription is a small object of its own, which the entity's invoker counts: the processing's
// life stays its queue's.
//
// Thread: main thread.
class TTraitementDiffereAbonneEntiteAdministrable : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereAbonneEntiteAdministrable, TTraitementDiffere)
  // AEntite may be null.
  explicit TTraitementDiffereAbonneEntiteAdministrable(TEntiteAdministrable* AEntite);
  ~TTraitementDiffereAbonneEntiteAdministrable() override;

  // Dropped once its entity is gone.
  uint8_t Etat(bool AArretEnCours) override;

  void AvantDestructionEntite(const IPtr<IInterface>& AEntite);
  // Null once the entity is gone.
  TEntiteAdministrable* GetEntite() const { return FEntite; }

 private:
  class TAbonne;

  void Desabonner();

  TEntiteAdministrable* FEntite;  // null once destroyed
  IPtr<IAbonneAvantDestructionEntiteAdministrable> FAbonne;
};

// A forced refresh of an entity's refresh service, repeated every AIntervalle ms while the tick is
// below AJusqua. Dropped when the application ends, when the service is off or when the entity is
// gone; waits until its earliest run time.
class TTraitementDiffereForcerActualisation final
    : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  KZ_CLASSE(TTraitementDiffereForcerActualisation, TTraitementDiffereAbonneEntiteAdministrable)
  // AExecutionAuPlusTot: a tick, 0 for at once.
  TTraitementDiffereForcerActualisation(TEntiteAdministrable& AEntite, bool APrioritaire,
                                        int64_t AJusqua, int64_t AIntervalle,
                                        int64_t AExecutionAuPlusTot);

  uint8_t Etat(bool AArretEnCours) override;
  // The refresh runs only when the service is not already refreshing; its exceptions are
  // swallowed. The next one is queued while the deadline is ahead.
  void Executer() override;

 private:
  IPtr<TServiceVeskActualisation> FService;
  bool FPrioritaire;
  int64_t FJusqua;
  int64_t FIntervalle;
  int64_t FExecutionAuPlusTot;
};
