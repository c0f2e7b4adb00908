#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"

// Processes known by a pidfd: a descriptor that names one process for as long as it is open, so
// that a signal or a wait never reaches another process that has taken its number since.

// Starts AProgramme with the argument vector AArguments (argv[0] first), in ADossierTravail unless
// it is empty, looked up in PATH when AChercherDansPath and the name holds no "/". Never through a
// shell. The child starts with an empty signal mask, SIGTERM, SIGINT, SIGHUP and SIGPIPE at their
// default actions (the loop blocks the first three, and a child keeping them blocked would outlive
// every stop), and descriptors 0 to 2 only. Returns the child's pidfd (close-on-exec), or -1 with
// errno set (an exec failure included).
int DemarrerProcessus(StringView AProgramme, const std::vector<String>& AArguments,
                      StringView ADossierTravail, bool AChercherDansPath);
// The same, the child leading a process group of its own: what a terminal sends to the caller's
// group (Ctrl+C) does not reach it.
int DemarrerProcessusGroupePropre(StringView AProgramme, const std::vector<String>& AArguments,
                                  StringView ADossierTravail, bool AChercherDansPath);

// The same, the child's descriptors 0 to 2 on /dev/null: a program left to run on its own (the
// desktop's opener, which may fall back to a text-mode browser) neither reads nor writes this
// process's terminal or pipes.
int DemarrerProcessusDetache(StringView AProgramme, const std::vector<String>& AArguments,
                             StringView ADossierTravail, bool AChercherDansPath);

// SIGTERM and SIGKILL through the pidfd: 0, or errno (ESRCH once the process has ended, EPERM when
// the kernel does not let this process signal it).
int DemanderArretProcessus(int APidfd);
int TuerProcessus(int APidfd);

// Waits until the process has ended (the pidfd becomes readable), at most ADelaiMs ms (negative:
// no limit). Any process, a child or not. True when it has ended.
bool AttendreFinProcessus(int APidfd, int64_t ADelaiMs);

// How a child ended.
struct TFinProcessus {
  bool Terminee = false;
  // Its exit status; killed by signal N: 128 + N, as shells show it.
  uint32_t CodeSortie = 0;
};

// Reaps a child of this process (waitid on its pidfd), waiting for its end when AAttendre; a
// running child, without AAttendre, gives Terminee false. A child is reaped once: later calls
// fail. 0, or errno.
int RecolterProcessus(int APidfd, bool AAttendre, TFinProcessus& AFin);

// The number of the process (its Pid in /proc/self/fdinfo); -1 when unknown.
int NumeroProcessus(int APidfd);

// The pidfds of the other processes whose executable is the file AChemin: the same file (device
// and inode), or, for a process that started from a file since replaced, the text AChemin followed
// by " (deleted)". Each identity is checked after its pidfd is open and while it still runs, so
// a number reused meanwhile cannot slip in. Processes that this one may not inspect are left
// out; this process never counts. The caller closes the pidfds.
std::vector<int> OuvrirProcessusDuProgramme(StringView AChemin);

// What a program run to its end wrote on its standard output and error (each kept up to a bound,
// the rest read and dropped), and how it ended.
struct TSortiesProcessus {
  TFinProcessus Fin;
  std::string Sortie;
  std::string Erreurs;
};

// What a captured run may add to the start.
struct TOptionsCapture {
  // Written to the child's standard input, which then ends; none: the input is inherited.
  std::optional<std::string> Entree;
  // "NAME=value" entries, the whole environment of the child; none: the parent's.
  std::optional<std::vector<String>> Environnement;
  // Milliseconds of the monotonic clock after which the child is killed; negative: no limit.
  int64_t DelaiMs = -1;
};

// Starts the program as DemarrerProcessus does, but with its standard output and error on pipes,
// reads both to their end, keeping at most AMaxOctets of each, and reaps it. 0, or errno (the
// start's, or ENOENT when the program was not found).
int ExecuterProcessusCapture(StringView AProgramme, const std::vector<String>& AArguments,
                             bool AChercherDansPath, size_t AMaxOctets, TSortiesProcessus& ASorties,
                             const TOptionsCapture& AOptions = {});
