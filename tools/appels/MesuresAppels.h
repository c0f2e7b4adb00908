#pragma once

// Latency figures of the call measures, and the plain ping-pong they are compared with.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TStatistiques {
  double AppelsParSeconde = 0;
  double P50Us = 0;
  double P99Us = 0;
  double P999Us = 0;
};

// Of durations in microseconds; all zero for none.
TStatistiques Statistiques(std::vector<double> ADureesUs);

// The duration of each of ANombre calls, in microseconds.
std::vector<double> Chronometrer(int ANombre, const std::function<void()>& AAppel);

// ANombre round trips of ATaille bytes each way over two plain connected sockets: a Unix stream
// pair, or a TCP loopback connection without Nagle's delay. The echoing end runs in a child
// process when AAutreProcessus (on the core ACoeurEcho when it is not negative, else where the
// caller runs), else in a thread. Empty when the sockets could not be made.
std::vector<double> PingPongBrut(bool ATcp, size_t ATaille, int ANombre, bool AAutreProcessus,
                                 int ACoeurEcho = -1);

// What a process has cost the system so far, all its threads together: minor page faults (from
// /proc/<pid>/stat) and context switches, voluntary or not (each thread's /proc status). Zero
// for what cannot be read.
struct TCompteursProcessus {
  uint64_t FautesMineures = 0;
  uint64_t ChangementsContexte = 0;
};
TCompteursProcessus CompteursProcessus(pid_t APid);

// The cores a process may run on, as "0-1,4"-style text; empty when unknown.
std::string CoeursDe(pid_t APid);
