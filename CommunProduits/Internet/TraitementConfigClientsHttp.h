#pragma once

#include <atomic>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/ConfigClientsHttp.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// A treatment queued on the configuration watcher thread (proxy resolution, detection, tests).
class ITraitementConfigClientsHttp : public IInterface {
 public:
  static constexpr TGUID IID{"{28E1B94F-5931-4E1F-8AE1-21CB2BA15FDC}"};
  using Parent = IInterface;

  // Watcher thread, under its lock, with its configuration: collects the treatment's progress
  // and may change the configuration. Never blocks.
  virtual void Traiter(TypeConfigClientsHttp& AConfig) = 0;
  // Any thread: done; a done treatment leaves the watcher's list.
  virtual bool GetAcheve() = 0;
  // Any thread: wakes whoever waits for the treatment.
  virtual void ReveillerAttente() = 0;
};

// The proxy of one request from a PAC file, or from one detected when the address is empty.
class ITraitementAutoProxy : public ITraitementConfigClientsHttp {
 public:
  static constexpr TGUID IID{"{6531AF96-4641-4B9F-BA30-1C1E578FBC43}"};
  using Parent = ITraitementConfigClientsHttp;

  virtual String GetUrl() = 0;
  virtual bool GetSucces() = 0;
  // The first proxy of the PAC file's answer; empty for direct or after a failure.
  virtual String GetProxy() = 0;
  virtual String GetTraces() = 0;
};

// Base of the treatments: the done flag, and the waiter's wake-up, shared across threads.
class TTraitementConfigClientsHttp
    : public TImplemente<TObjetInterfacableAtomique, ITraitementConfigClientsHttp> {
 public:
  KZ_CLASSE(TTraitementConfigClientsHttp, TObjetInterfacableAtomique)
  // AReveilThread, when given, lives until the treatment is done.
  explicit TTraitementConfigClientsHttp(const IPtr<IReveilThread>& AReveilThread);

  bool GetAcheve() override { return FAcheve.load(); }
  void ReveillerAttente() override;

 protected:
  // The treatment is done: its waiter is woken.
  void Achever();

 private:
  std::atomic<bool> FAcheve{false};
  // Not counted: the waiter's, which outlives its wait. The last reference to a treatment may be
  // dropped on the watcher thread, which must not count the waiting thread's objects.
  IReveilThread* const FReveilThread;
};

// A treatment that answers a derived interface I of ITraitementConfigClientsHttp.
template <class I>
class TTraitementConfigClientsHttpAvec : public TImplemente<TTraitementConfigClientsHttp, I> {
 public:
  using TImplemente<TTraitementConfigClientsHttp, I>::TImplemente;

  bool GetAcheve() override { return TTraitementConfigClientsHttp::GetAcheve(); }
  void ReveillerAttente() override { TTraitementConfigClientsHttp::ReveillerAttente(); }
};
