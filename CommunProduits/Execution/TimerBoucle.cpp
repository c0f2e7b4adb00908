/*
 * Keeps the armed timers in one list and fires those whose deadline has passed when a loop calls
 * DeclencherEchus. Setting the interval or the active state goes through Armer, which leaves the
 * list and joins it again with a new deadline and arming number. ProchaineEcheance reads the same
 * list, so a loop can tell how long it may sleep.
 */
#include "CommunProduits/Execution/TimerBoucle.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>
#include <vector>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

// The running timers, in arming order.
std::vector<TTimerBoucle*> GTimers;
// Incremented before use, so the first number given is 1 and 0 stays free to mean not running.
uint64_t GDernierArmement = 0;

}  // namespace

TTimerBoucle::TTimerBoucle(std::function<void()> ASurTimer) : FSurTimer(std::move(ASurTimer)) {}

TTimerBoucle::~TTimerBoucle() { Desarmer(); }

void TTimerBoucle::SetIntervalle(int64_t AIntervalle) {
  assert(EstThreadPrincipal());
  FIntervalle = AIntervalle;
  Armer();
}

void TTimerBoucle::SetActif(bool AActif) {
  assert(EstThreadPrincipal());
  FActif = AActif;
  Armer();
}

void TTimerBoucle::Armer() {
  Desarmer();
  if (!FActif || FIntervalle <= 0) return;
  FEcheance = TickDans(FIntervalle);
  FArmement = ++GDernierArmement;
  GTimers.push_back(this);
}

void TTimerBoucle::Desarmer() {
  if (FArmement == 0) return;
  FArmement = 0;
  GTimers.erase(std::find(GTimers.begin(), GTimers.end(), this));
}

bool TTimerBoucle::DeclencherEchus(
    const std::function<void(const std::exception& AErreur)>& ASurErreur) {
  assert(EstThreadPrincipal());
  const int64_t maintenant = MaintenantTick();
  std::vector<std::pair<TTimerBoucle*, uint64_t>> echus;
  // Due timers are collected first, because handlers may arm or disarm timers and so change
  // GTimers.
  for (TTimerBoucle* timer : GTimers)
    if (timer->FEcheance <= maintenant) echus.emplace_back(timer, timer->FArmement);
  bool declenche = false;
  for (const auto& [timer, armement] : echus) {
    // The arming number tells a timer still running from one disabled, destroyed or replaced at
    // the same address by an earlier handler.
    if (std::find(GTimers.begin(), GTimers.end(), timer) == GTimers.end() ||
        timer->FArmement != armement)
      continue;
    // Counted from now: with an interval of 100, a deadline of 1000 served at 1250 gives about
    // 1350, with no catching up. Set before the handler, so an interval changed there prevails.
    timer->FEcheance = TickDans(timer->FIntervalle);
    declenche = true;
    try {
      timer->FSurTimer();
    } catch (const std::exception& e) {
      if (ASurErreur) ASurErreur(e);
    }
  }
  return declenche;
}

bool TTimerBoucle::ProchaineEcheance(int64_t& AEcheance) {
  assert(EstThreadPrincipal());
  if (GTimers.empty()) return false;
  AEcheance = (*std::min_element(GTimers.begin(), GTimers.end(), [](auto* A, auto* B) {
                return A->FEcheance < B->FEcheance;
              }))->FEcheance;
  return true;
}
