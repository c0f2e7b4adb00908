#pragma once

#include <atomic>
#include <cstdint>

// Time-out of a wait that never expires (all bits set, as the system's waits take it).
inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

// Milliseconds between 1601-01-01 and 1970-01-01, both UTC.
inline constexpr int64_t kEcartMs1601A1970 = 11644473600000;

// The program's two clocks. Every timer and time stamp reads them through Horloge(), so that tests
// replace them with a THorlogeManuelle instead of sleeping. Implementations are thread-safe.
class IHorloge {
 public:
  virtual ~IHorloge() = default;
  // Milliseconds since the machine started, suspended time included; monotonic.
  virtual int64_t Tick() const = 0;
  // Milliseconds since 1601-01-01 00:00 UTC; follows changes of the wall clock.
  virtual int64_t UTCMs() const = 0;
};

// CLOCK_BOOTTIME and CLOCK_REALTIME.
class THorlogeSysteme final : public IHorloge {
 public:
  int64_t Tick() const override;
  int64_t UTCMs() const override;
};

// A clock that moves only when told; may be read from any thread.
class THorlogeManuelle final : public IHorloge {
 public:
  THorlogeManuelle(int64_t ATick, int64_t AUTCMs) : FTick(ATick), FUTCMs(AUTCMs) {}

  int64_t Tick() const override { return FTick.load(); }
  int64_t UTCMs() const override { return FUTCMs.load(); }

  // Time passes: both clocks move by AMs.
  void Avancer(int64_t AMs) {
    FTick += AMs;
    FUTCMs += AMs;
  }
  // The wall clock is set: the tick does not move.
  void DefinirUTCMs(int64_t AUTCMs) { FUTCMs = AUTCMs; }

 private:
  std::atomic<int64_t> FTick;
  std::atomic<int64_t> FUTCMs;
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
