#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"

// An in-memory completion port, for tests of what runs on a port: completions are posted by the
// test, at once or due at a tick of an injected clock. A wait that nothing ends moves that clock by
// its whole length and runs out (258); a wait without limit that nothing could ever end fails with
// the code of EDEADLK instead of blocking the test. Thread-safe.
class TPortTerminaisonMemoire final : public IPortTerminaison {
 public:
  explicit TPortTerminaisonMemoire(THorlogeManuelle& AHorloge) : FHorloge(AHorloge) {}

  uint32_t Attacher(THandle AHandle) override;
  void Signaler(TOverlapped* AOverlapped) override { Poster(AOverlapped, 0, 0); }
  void Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet) override;

  void Poster(TOverlapped* AOverlapped, uint32_t ACode, uint32_t ANbOctets);
  // Due when the clock reaches ATick; packets due at one tick come in the order they were posted.
  void PosterA(int64_t ATick, TOverlapped* AOverlapped, uint32_t ACode, uint32_t ANbOctets);

  // The time-out of every wait so far, in order.
  std::vector<uint32_t> Attentes() const;
  std::vector<THandle> HandlesAttaches() const;

 private:
  THorlogeManuelle& FHorloge;
  mutable std::mutex FVerrou;
  std::deque<TPaquetTerminaison> FPaquets;
  std::multimap<int64_t, TPaquetTerminaison> FPrevus;
  std::vector<uint32_t> FAttentes;
  std::vector<THandle> FHandles;
};
