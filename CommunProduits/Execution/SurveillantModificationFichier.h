#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "CommunProduits/Execution/KzThread.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Plateforme/EmpreinteFichier.h"
#include "CommunProduits/Plateforme/SurveillanceDossier.h"

// Notices, on the main thread, that another process rewrote a file: a worker thread waits on the
// change notifications of the file's folder and compares the file's stamp; an application service
// reports at idle time, and restarts a failed worker a minute later.

class ITraitementSurModificationFichier : public IInterface {
 public:
  static constexpr TGUID IID{"{F9C0B44C-F326-4FCD-92A9-3C487FFD629D}"};
  using Parent = IInterface;

  // The watched file's stamp changed.
  virtual void SurModificationFichier(StringView ANomFichier) = 0;
  // The worker failed; AException lives for the call only.
  virtual void SurEchecSurveillance(StringView ANomFichier, const Exception& AException) = 0;
};

class IServiceVeskSurveillantModificationFichier : public IServiceVesk {
 public:
  static constexpr TGUID IID{"{FD275EEC-342D-4AD1-BDD2-385D62B09594}"};
  using Parent = IServiceVesk;

  // Releases the handler: from then on the service does nothing.
  virtual void OublierGestionnaire() = 0;
};

// The worker: sets FFichierModifie and wakes the main thread each time a notification finds the
// stamp changed. The first notification of its life always counts.
class TThreadNotificationsFichier : public TKzThread {
 public:
  KZ_CLASSE(TThreadNotificationsFichier, TKzThread)
  // Raises the "Erreur interne" exception of "eventfd" when the stop cannot be made.
  TThreadNotificationsFichier(StringView ANomFichier, uint32_t AFlagNotifications);

  // Any thread but the worker's: stops the worker and waits for its end.
  void Arreter();
  // Set by the worker, taken by the main thread.
  bool PrendreFichierModifie() { return FFichierModifie.exchange(false); }

 protected:
  void AvantDestruction() override;
  void Execute() override;

 private:
  const String FNomFichier;
  TSurveillanceDossier FSurveillance;
  std::atomic<bool> FFichierModifie{false};
  std::optional<TEmpreinteFichier> FLastWriteTime;  // worker only; none before the first notice
  const uint32_t FFlagNotifications;
  uint32_t FErreurSurveillance = 0;
  StringView FAppelSurveillance;
};

// Registered by its creator (the settings files: at idle time, psiIndifferent, active). Main
// thread.
class TSurveillantModificationFichier
    : public TImplemente<TServiceVeskNonReentrant, IServiceVeskSurveillantModificationFichier> {
 public:
  KZ_CLASSE(TSurveillantModificationFichier, TServiceVeskNonReentrant)
  static constexpr int64_t kDelaiRedemarrageMs = 60000;

  // Starts the worker; raises as its constructor.
  TSurveillantModificationFichier(StringView ANomFichier,
                                  IPtr<ITraitementSurModificationFichier> AGestionnaire,
                                  uint32_t AFlagNotifications);

  // One state behind both IServiceVesk views.
  bool GetActif() override { return TServiceVeskNonReentrant::GetActif(); }
  void SetActif(bool AActif) override { TServiceVeskNonReentrant::SetActif(AActif); }
  bool EntrerNonReentrant() override { return TServiceVeskNonReentrant::EntrerNonReentrant(); }
  void SortirNonReentrant() override { TServiceVeskNonReentrant::SortirNonReentrant(); }

  // Always true: reports a change or a failure, or restarts the worker when due.
  bool Executer() override;
  void OublierGestionnaire() override { FGestionnaire.Vider(); }

 protected:
  ~TSurveillantModificationFichier() override;

 private:
  struct TDetruireThread {
    void operator()(TThreadNotificationsFichier* AThread) const;
  };
  void Demarrer();

  std::unique_ptr<TThreadNotificationsFichier, TDetruireThread> FThread;
  IPtr<ITraitementSurModificationFichier> FGestionnaire;
  const String FNomFichier;
  int64_t FProchainRedemarrage = 0;
  const uint32_t FFlagNotifications;
};
