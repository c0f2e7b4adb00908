#pragma once

// Processor time in seconds: benchmarks that share the machine report ratios of it, not of the
// wall clock.

#include <ctime>

inline double SecondesHorloge(clockid_t AHorloge) {
  timespec temps{};
  clock_gettime(AHorloge, &temps);
  return static_cast<double>(temps.tv_sec) + static_cast<double>(temps.tv_nsec) * 1e-9;
}

// The calling thread's.
inline double TempsProcesseurThread() { return SecondesHorloge(CLOCK_THREAD_CPUTIME_ID); }

// The whole process's, every thread included.
inline double TempsProcesseurProcessus() { return SecondesHorloge(CLOCK_PROCESS_CPUTIME_ID); }
