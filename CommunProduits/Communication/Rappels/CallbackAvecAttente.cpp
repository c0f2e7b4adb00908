/*
 * Records the outcome of an asynchronous operation and makes the caller wait for it. Attendre
 * gives this object to the IAttente as its end condition; EstAtteinte then ends the wait once a
 * signal has come, or itself turns an application stop, a user interruption or a timeout into a
 * failure, which Attendre raises as an Exception.
 */
#include "CommunProduits/Communication/Rappels/CallbackAvecAttente.h"

#include <utility>

#include "CommunProduits/Plateforme/Horloge.h"

namespace {

constexpr int64_t kDelaiAffichageProgression = 2000;

}  // namespace

void TCallbackAvecAttente::SignalerSucces() {
  FSucces = true;
  FEchec = false;
  FFait = true;
  FErreur.clear();
}

void TCallbackAvecAttente::SignalerCodeEchec(uint32_t ACode, const String& AErreur) {
  FSucces = false;
  FEchec = true;
  FFait = true;
  FCodeErreur = ACode;
  FErreur = AErreur;
}

void TCallbackAvecAttente::Attendre(const IPtr<IAttente>& AAttente,
                                    const IPtr<IProgression>& AProgression, int32_t ATimeOutMsec) {
  const int64_t maintenant = Horloge().Tick();
  FEcheance = maintenant + ATimeOutMsec;
  FMomentAffichage = maintenant + kDelaiAffichageProgression;
  FProgression = AProgression;
  try {
    AAttente->Attendre(ReferenceVers<IConditionFinDAttente>(this), 0);
    if (FEchec) throw Exception(FErreur);
  } catch (...) {
    // FProgression is emptied before Masquer runs, so the display is let go of even if Masquer
    // raises.
    if (const IPtr<IProgression> progression = std::exchange(FProgression, nullptr))
      progression->Masquer();
    throw;
  }
  if (const IPtr<IProgression> progression = std::exchange(FProgression, nullptr))
    progression->Masquer();
}

bool TCallbackAvecAttente::EstAtteinte(bool AArretDemande, bool AApresTraitements) {
  (void)AApresTraitements;
  if (FFait) return true;
  const int64_t maintenant = Horloge().Tick();
  // The order picks the code when several causes hold at once: a stop wins over an interruption,
  // and an interruption over the deadline.
  if (AArretDemande) {
    SignalerCodeEchec(kCodeEchecArretApplication, u"Arrêt de l'application en cours...");
  } else if (FProgression && FProgression->Interruption()) {
    FProgression->NettoyerInterruption();
    SignalerCodeEchec(kCodeEchecInterruptionUtilisateur, u"Interrompu par l'utilisateur");
  } else if (FEcheance < maintenant) {
    // The deadline itself still waits: started at tick 1000 with 500 ms, 1500 goes on and 1501
    // fails.
    SignalerCodeEchec(kCodeEchecDelaiDepasse, u"Délai d'attente dépassé");
  } else if (FProgression && !FProgression->GetVisible() && maintenant >= FMomentAffichage) {
    FProgression->Afficher();
  }
  return FFait;
}

void TCallbackAvecAttente::SurErreurServiceAsynchrone(bool AAbandon, const String& AMessage) {
  (void)AAbandon;
  if (!FFait) SignalerCodeEchec(kCodeEchecServiceAsynchrone, AMessage);
}

IPtr<ICallbackStatutOperationResult> CreerCallbackAvecAttente() {
  return CreerReference<ICallbackStatutOperationResult, TCallbackAvecAttente>();
}
