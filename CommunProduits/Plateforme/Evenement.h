#pragma once

#include <atomic>
#include <cstdint>

// Auto-reset event on an eventfd: set from any thread; the wait that sees it set resets it. Sets
// made before a wait collapse into one, so a wake-up sent before the waiter sleeps is not lost.
// The state lives in memory and the descriptor is written only while the waiter sleeps: a set
// while the waiter is awake (a thread waking itself, or a burst of sets) costs no system call.
// One thread waits on an event at a time.
class TEvenement {
 public:
  // Never raises: a failed creation leaves an unusable event whose CodeErreurCreation() says why
  // (the caller raises with its own message).
  TEvenement();
  ~TEvenement();
  TEvenement(const TEvenement&) = delete;
  TEvenement& operator=(const TEvenement&) = delete;

  // 0 when the event exists, else the Windows code of the failure.
  uint32_t CodeErreurCreation() const { return FCodeErreurCreation; }

  // Any thread.
  void Signaler();
  // Resets the event without waiting; true when it was set.
  bool Consommer();
  // Sleeps until the event is set (then resets it and returns true) or ADelaiMs have passed; 0 or
  // less: no limit. A signal delivered to the thread ends the sleep as a time-out does.
  bool Attendre(int64_t ADelaiMs);
  // Sleeps without limit until this event or AAutre is set, and resets the one found set (this one
  // first); true when it was this one.
  bool AttendreCeluiCiOu(TEvenement& AAutre);

 private:
  enum TypeEtat : int {
    kLibre,    // not set, the waiter awake
    kSignale,  // set
    kEndormi,  // not set, the waiter asleep on the descriptor (or about to be): a set writes it
  };

  // Moves from kLibre to kEndormi before a sleep; false when the event was set meanwhile.
  bool AnnoncerSommeil();
  // Back from a sleep: the event set meanwhile is reset (true), else the waiter is awake again.
  bool Reveiller();
  // Takes a write that came while the waiter slept, so that it does not end the next sleep.
  void Vider();

  std::atomic<int> FEtat{kLibre};
  int FDescripteur;
  uint32_t FCodeErreurCreation;
};
