#pragma once

#include <cstdint>

// Auto-reset event on an eventfd: set from any thread; the wait that sees it set resets it. Sets
// made before a wait collapse into one, so a wake-up sent before the waiter sleeps is not lost.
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
  int FDescripteur;
  uint32_t FCodeErreurCreation;
};
