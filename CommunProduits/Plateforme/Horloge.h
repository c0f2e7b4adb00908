#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "CommunProduits/Plateforme/Evenement.h"

struct pollfd;

// Time-out of a wait that never expires (all bits set, as the system's waits take it).
inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

// Milliseconds between 1601-01-01 and 1970-01-01, both UTC.
inline constexpr int64_t kEcartMs1601A1970 = 11644473600000;

// The program's two clocks, and the timed sleep measured against them. Every timer, time stamp and
// wait goes through Horloge(), so that tests replace it with a THorlogeManuelle instead of
// sleeping. Implementations are thread-safe.
class IHorloge {
 public:
  virtual ~IHorloge() = default;
  // Milliseconds since the machine started, suspended time included; monotonic.
  virtual int64_t Tick() const = 0;
  // Milliseconds since 1601-01-01 00:00 UTC; follows changes of the wall clock.
  virtual int64_t UTCMs() const = 0;
  // Sleeps until AEvenement is set (it is then reset: true) or until Tick() has passed its value
  // at the call plus ADelaiMs (false); 0 or less: no limit.
  virtual bool AttendreEvenement(TEvenement& AEvenement, int64_t ADelaiMs) = 0;
  // Sleeps until one of the descriptors is ready (poll's answer) or until Tick() has passed its
  // value at the call plus ADelaiMs (0); negative: no limit. Here a real poll, which suits the
  // clocks that move by themselves; a test clock may let the time pass instead.
  virtual int AttendreDescripteurs(pollfd* ADescripteurs, size_t ANombre, int64_t ADelaiMs);
};

// CLOCK_BOOTTIME and CLOCK_REALTIME.
class THorlogeSysteme final : public IHorloge {
 public:
  int64_t Tick() const override;
  int64_t UTCMs() const override;
  // Sleeps ADelaiMs + 1 ms: the tick counts whole milliseconds, so only then has it passed the
  // start + ADelaiMs that deadlines compare strictly against.
  bool AttendreEvenement(TEvenement& AEvenement, int64_t ADelaiMs) override;
};

// Raised by THorlogeManuelle for a sleep that nothing could end. Not an Exception: it is a fault
// of the test, which no handler of the code under test may swallow.
struct ESommeilSansFin {
  const char* Message;
};

// How THorlogeManuelle's timed sleeps pass. Instantane: the time passes at once, for code that
// sleeps on the caller's own thread. Bloquant: the sleep lasts until its event is set or Avancer
// moves the tick past its deadline, for a thread that another one drives (a writer, a watcher).
enum class TypeSommeilHorlogeManuelle : uint8_t { Instantane, Bloquant };

// A clock that moves only when told, or by the sleeps asked of it; may be used from any thread.
class THorlogeManuelle final : public IHorloge {
 public:
  THorlogeManuelle(int64_t ATick, int64_t AUTCMs,
                   TypeSommeilHorlogeManuelle ASommeil = TypeSommeilHorlogeManuelle::Instantane)
      : FTick(ATick), FUTCMs(AUTCMs), FSommeil(ASommeil) {}

  int64_t Tick() const override { return FTick.load(); }
  int64_t UTCMs() const override { return FUTCMs.load(); }
  // Records ADelaiMs. A set event ends the sleep at once. Otherwise, instantaneous: the time passes
  // (ADelaiMs + 1, as on the system clock), and a sleep without limit raises ESommeilSansFin, since
  // the test's own thread is the one that would have to wake it; blocking: the sleep waits for the
  // event, or for the tick to pass its value at the call plus ADelaiMs when ADelaiMs > 0.
  bool AttendreEvenement(TEvenement& AEvenement, int64_t ADelaiMs) override;
  // The sleeps asked so far, in order. A blocking sleep is recorded, with its deadline fixed, before
  // it waits: a test that sees it may then move the time.
  std::vector<int64_t> Sommeils() const;

  // Time passes: both clocks move by AMs, and the blocking sleeps look at their deadline again.
  void Avancer(int64_t AMs);
  // The wall clock is set: the tick does not move.
  void DefinirUTCMs(int64_t AUTCMs) { FUTCMs = AUTCMs; }

 private:
  bool AttendreBloquant(TEvenement& AEvenement, int64_t ADelaiMs);

  std::atomic<int64_t> FTick;
  std::atomic<int64_t> FUTCMs;
  const TypeSommeilHorlogeManuelle FSommeil;
  mutable std::mutex FVerrouSommeils;
  std::vector<int64_t> FSommeils;     // guarded by FVerrouSommeils
  std::vector<TEvenement*> FReveils;  // the blocking sleeps' own wake-ups; guarded likewise
};

// The process-wide current clock: the system clock unless replaced.
IHorloge& Horloge();

// Makes AHorloge the current clock (null: the system clock again) and returns the previous one,
// null when it was the system clock. AHorloge must outlive its use by every thread.
IHorloge* DefinirHorloge(IHorloge* AHorloge);

// Replaces the current clock for the lifetime of the object (a test's scope).
class TSubstitutionHorloge {
 public:
  explicit TSubstitutionHorloge(IHorloge& AHorloge) : FPrecedente(DefinirHorloge(&AHorloge)) {}
  ~TSubstitutionHorloge() { DefinirHorloge(FPrecedente); }
  TSubstitutionHorloge(const TSubstitutionHorloge&) = delete;
  TSubstitutionHorloge& operator=(const TSubstitutionHorloge&) = delete;

 private:
  IHorloge* FPrecedente;
};

// Local time of the process's time zone (TZ, else /etc/localtime), as wall-clock milliseconds
// counted like UTC milliseconds since 1601.
int64_t UTCMsEnHeureLocale(int64_t AUTCMs);
// The UTC instant of a local wall-clock time. A time repeated when clocks go back is taken as
// standard time (the later instant); a time skipped when they go forward is read with the offset
// in force before the change.
int64_t HeureLocaleEnUTCMs(int64_t AHeureLocaleMs);
