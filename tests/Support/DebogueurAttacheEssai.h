#pragma once

// A debugger attached to the test's process for the object's life: a child process seizes it
// (ptrace, which stops nothing) and passes on every signal that stops it, so that DebogueurPresent
// answers true; the child's end lets the process go.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

class TDebogueurAttacheEssai {
 public:
  TDebogueurAttacheEssai() {
    int attache[2];
    if (pipe(attache) != 0) {
      ADD_FAILURE() << "pipe";
      return;
    }
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t parent = getpid();
    FEnfant = fork();
    if (FEnfant == 0) {
      const bool saisi = ptrace(PTRACE_SEIZE, parent, nullptr, nullptr) == 0;
      (void)!write(attache[1], saisi ? "1" : "0", 1);
      if (!saisi) _exit(1);
      // Until killed: a signal stops the traced process, which goes on with it.
      for (int etat; waitpid(parent, &etat, __WALL) == parent;) {
        if (!WIFSTOPPED(etat)) _exit(0);
        const int signal = etat >> 16 == 0 ? WSTOPSIG(etat) : 0;
        ptrace(PTRACE_CONT, parent, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
      }
      _exit(0);
    }
    close(attache[1]);
    char reponse = '0';
    (void)!read(attache[0], &reponse, 1);
    close(attache[0]);
    EXPECT_EQ(reponse, '1') << "the process could not be seized";
  }
  ~TDebogueurAttacheEssai() {
    if (FEnfant <= 0) return;
    kill(FEnfant, SIGKILL);
    waitpid(FEnfant, nullptr, 0);
  }
  TDebogueurAttacheEssai(const TDebogueurAttacheEssai&) = delete;
  TDebogueurAttacheEssai& operator=(const TDebogueurAttacheEssai&) = delete;

 private:
  pid_t FEnfant = -1;
};
