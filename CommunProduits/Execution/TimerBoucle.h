#pragma once

#include <cstdint>
#include <exception>
#include <functional>

// A timer of the application's loop: while active with an interval above 0, its handler runs on
// the main thread every interval, fired by the loop that serves the timers (the console wait, the
// GUI loop). Periodic until disabled; a late timer fires once, then counts its interval from that
// firing. Deadlines are ticks of the injectable clock, so any interval is allowed.
//
// Thread: main thread only (debug builds check it). The owner keeps the timer; destroying it,
// even from another timer's handler, unregisters it.
class TTimerBoucle {
 public:
  explicit TTimerBoucle(std::function<void()> ASurTimer);
  ~TTimerBoucle();
  TTimerBoucle(const TTimerBoucle&) = delete;
  TTimerBoucle& operator=(const TTimerBoucle&) = delete;

  int64_t GetIntervalle() const { return FIntervalle; }
  // Restarts the period when the timer runs.
  void SetIntervalle(int64_t AIntervalle);
  bool GetActif() const { return FActif; }
  // Enabling starts a period from now.
  void SetActif(bool AActif);

  // For the loops: fires the handlers of the due timers, in arming order; a timer disabled or
  // destroyed by an earlier handler of the same round is not fired. An Exception or
  // std::exception of a handler goes to ASurErreur, dropped without one; the round and the timer
  // go on. Other exceptions propagate. True when a handler ran.
  static bool DeclencherEchus(
      const std::function<void(const std::exception& AErreur)>& ASurErreur = nullptr);
  // The earliest deadline of the running timers; false when none runs.
  static bool ProchaineEcheance(int64_t& AEcheance);

 private:
  void Armer();
  void Desarmer();

  std::function<void()> FSurTimer;
  int64_t FIntervalle = 0;
  bool FActif = false;
  int64_t FEcheance = 0;
  uint64_t FArmement = 0;  // number of the current arming; 0 while not running
};
