/*
 * Nested waits on the main thread share one sleep limit and one timer. Attendre tightens the
 * limit, pumps the loop's messages until its condition holds, then puts the former limit back. The
 * timer is never set directly: CalculerIntervalleTimer derives it from the limit, the count of
 * wake-up requests and the loop's termination.
 */
#include "CommunProduits/Application/AttenteApplicationVcl.h"

#include <cassert>

#include "CommunProduits/Application/ApplicationBoiteAOutils.h"
#include "CommunProduits/Execution/ReveilThreadPrincipal.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

TAttenteApplicationVcl::TAttenteApplicationVcl(IBouclePrincipale& ABoucle)
    : TImplemente(true), FBoucle(ABoucle), FTimer([] {}) {}

void TAttenteApplicationVcl::Reveiller(TObject* ASender) { ReveillerThreadPrincipal(ASender); }

void* TAttenteApplicationVcl::DesactiverFenetres() {
  IApplicationBoiteAOutils* boiteAOutils = FBoucle.GetApplicationBoiteAOutils();
  return boiteAOutils ? boiteAOutils->DesactiverFenetres() : nullptr;
}

void TAttenteApplicationVcl::ReactiverFenetres(void* AFenetres) {
  if (!AFenetres) return;
  if (IApplicationBoiteAOutils* boiteAOutils = FBoucle.GetApplicationBoiteAOutils())
    boiteAOutils->ReactiverFenetres(AFenetres);
}

// Requests are counted, so each one needs its own DesactiverReveilSurInactiviteLongue; only the
// first request and the last withdrawal can change the interval.
void TAttenteApplicationVcl::ActiverReveilSurInactiviteLongue() {
  assert(EstThreadPrincipal());
  if (++FCompteurActivationsReveilSurInactiviteLongue == 1) CalculerIntervalleTimer();
}

void TAttenteApplicationVcl::DesactiverReveilSurInactiviteLongue() {
  assert(EstThreadPrincipal());
  if (--FCompteurActivationsReveilSurInactiviteLongue == 0) CalculerIntervalleTimer();
}

// With no limit (0) and a wake-up requested, the interval is DelaiReveilSurInactiviteLongue; a
// shorter limit is kept as it is. Termination gives 0, which leaves the timer off.
void TAttenteApplicationVcl::CalculerIntervalleTimer() {
  int64_t intervalle = 0;
  if (!FBoucle.GetTerminaisonEnCours()) {
    intervalle = FDelaiMaxAvantVerif;
    if (FCompteurActivationsReveilSurInactiviteLongue > 0 &&
        (intervalle == 0 || intervalle > DelaiReveilSurInactiviteLongue))
      intervalle = DelaiReveilSurInactiviteLongue;
  }
  // Setting it again would restart its period.
  if (intervalle == FTimer.GetIntervalle() && FTimer.GetActif() == (intervalle > 0)) return;
  FTimer.SetActif(false);
  FTimer.SetIntervalle(intervalle);
  FTimer.SetActif(intervalle > 0);
}

void TAttenteApplicationVcl::Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                                      int64_t ADelaiMaxAvantVerif) {
  assert(EstThreadPrincipal());
  const int64_t delaiMaxSauve = FDelaiMaxAvantVerif;
  FDelaiMaxAvantVerif = DelaiMaxImbrique(FDelaiMaxAvantVerif, ADelaiMaxAvantVerif);
  CalculerIntervalleTimer();
  ++FCompteurAttentesEnCours;
  // Done in a destructor so that an exception thrown by a message or by the condition also
  // restores the count and the outer wait's limit.
  struct Restauration {
    TAttenteApplicationVcl& Attente;
    int64_t DelaiMax;
    ~Restauration() {
      --Attente.FCompteurAttentesEnCours;
      Attente.FDelaiMaxAvantVerif = DelaiMax;
      Attente.CalculerIntervalleTimer();
    }
  } restauration{*this, delaiMaxSauve};

  // Tested before the first message: a condition that already holds pumps nothing. Termination
  // does not end the wait by itself; the condition is told of it and decides.
  while (!ACondition->EstAtteinte(FBoucle.GetTerminaisonEnCours(), false)) {
    FBoucle.TraiterMessage(ACondition);
    // Terminating turns the timer off.
    CalculerIntervalleTimer();
  }
}
