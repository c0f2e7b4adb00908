#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/Objet.h"

// Waiting on the main thread without blocking the application: IAttente keeps the application
// services running until an end condition holds; other threads wake the waiter through
// IReveilThread.

class IConditionFinDAttente : public IInterface {
 public:
  static constexpr TGUID IID{"{3A396640-40FE-44EA-BF9E-1BBC07562A9B}"};
  using Parent = IInterface;

  // AArretDemande: the application is terminating. AApresTraitements: the check follows a round
  // of processing, just before the waiter would sleep. Called on the waiting thread.
  virtual bool EstAtteinte(bool AArretDemande, bool AApresTraitements) = 0;
};

class IReveilThread : public IInterface {
 public:
  static constexpr TGUID IID{"{7A54F219-AD74-47D7-8DFD-568CED38C47A}"};
  using Parent = IInterface;

  // Any thread: ends the current or next sleep of the waiting thread. ASender (the asking thread
  // or object, may be null) is informative only.
  virtual void Reveiller(TObject* ASender) = 0;
  // Main thread: one more (one less) request that the waiter wakes at least every
  // DelaiReveilSurInactiviteLongue ms even when nothing wakes it.
  virtual void ActiverReveilSurInactiviteLongue() = 0;
  virtual void DesactiverReveilSurInactiviteLongue() = 0;
};

class IAttente : public IReveilThread {
 public:
  static constexpr TGUID IID{"{6D833844-7B19-415A-8A8E-41181CDF1B18}"};
  using Parent = IReveilThread;

  // Main thread. Returns when ACondition holds; meanwhile runs the application and sleeps at most
  // ADelaiMaxAvantVerif ms (0: no limit) between two checks. Waits nest.
  virtual void Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                        int64_t ADelaiMaxAvantVerif) = 0;
  virtual bool GetAttenteEnCours() = 0;
  // Disables the top-level windows for a modal wait; null where there are none.
  virtual void* DesactiverFenetres() = 0;
  virtual void ReactiverFenetres(void* AFenetres) = 0;
};

// The limit between two checks of a nested wait: it may shorten the enclosing wait's, never
// lengthen it (0: none).
inline int64_t DelaiMaxImbrique(int64_t AEnglobant, int64_t AImbrique) {
  return AImbrique != 0 && (AEnglobant == 0 || AEnglobant > AImbrique) ? AImbrique : AEnglobant;
}

// The longest sleep while a long-inactivity wake-up is requested.
inline constexpr int64_t DelaiReveilSurInactiviteLongue = 60000;
