#pragma once

// Latency figures of the call measures, and the plain ping-pong they are compared with.

#include <cstddef>
#include <functional>
#include <vector>

struct TStatistiques {
  double AppelsParSeconde = 0;
  double P50Us = 0;
  double P99Us = 0;
};

// Of durations in microseconds; all zero for none.
TStatistiques Statistiques(std::vector<double> ADureesUs);

// The duration of each of ANombre calls, in microseconds.
std::vector<double> Chronometrer(int ANombre, const std::function<void()>& AAppel);

// ANombre round trips of ATaille bytes each way over two plain connected sockets: a Unix stream
// pair, or a TCP loopback connection without Nagle's delay. The echoing end runs in a child
// process when AAutreProcessus, else in a thread. Empty when the sockets could not be made.
std::vector<double> PingPongBrut(bool ATcp, size_t ATaille, int ANombre, bool AAutreProcessus);
