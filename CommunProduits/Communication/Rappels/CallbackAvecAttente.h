#pragma once

// The caller's side of an asynchronous service: the status callback it passes, on which it then
// waits. The calls back reach it while the wait runs the application. Thread: the application's.

#include "CommunProduits/Communication/Rappels/InterfacesCallbackStatut.h"

// Failure codes set here; the called side's SignalerCodeEchec may give any other.
inline constexpr uint32_t kCodeEchecSignale = 1;
inline constexpr uint32_t kCodeEchecServiceAsynchrone = 2;
inline constexpr uint32_t kCodeEchecArretApplication = 3;
inline constexpr uint32_t kCodeEchecInterruptionUtilisateur = 4;
inline constexpr uint32_t kCodeEchecDelaiDepasse = 5;

// Pending until a signal; a later signal still overwrites the outcome (the last one wins), while
// the end condition and the asynchronous-failure report act only while pending.
class TCallbackAvecAttente : public TImplemente<TObjetInterfacable, ICallbackStatutOperationResult,
                                                IConditionFinDAttente, ICallbackServiceAsynchrone> {
 public:
  KZ_CLASSE(TCallbackAvecAttente, TObjetInterfacable)

  TCallbackAvecAttente() : TImplemente(true) {}

  void SignalerSucces() override;
  void SignalerEchec(const String& AErreur) override {
    SignalerCodeEchec(kCodeEchecSignale, AErreur);
  }
  void SignalerCodeEchec(uint32_t ACode, const String& AErreur) override;

  bool EstUnSucces() override { return FSucces; }
  bool EstUnEchec() override { return FEchec; }
  bool EstFait() override { return FFait; }
  String Erreur() override { return FErreur; }
  uint32_t CodeErreur() override { return FCodeErreur; }
  // The progress display is shown only once the wait has lasted 2000 ms, and is hidden and let
  // go of when the wait ends, however it ends.
  void Attendre(const IPtr<IAttente>& AAttente, const IPtr<IProgression>& AProgression,
                int32_t ATimeOutMsec) override;

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;

  void SurErreurServiceAsynchrone(bool AAbandon, const String& AMessage) override;

 private:
  bool FSucces = false;
  bool FEchec = false;
  bool FFait = false;
  uint32_t FCodeErreur = 0;
  String FErreur;
  int64_t FEcheance = 0;
  int64_t FMomentAffichage = 0;
  IPtr<IProgression> FProgression;  // only during Attendre
};

IPtr<ICallbackStatutOperationResult> CreerCallbackAvecAttente();
