#pragma once

// A manual clock whose limited descriptor waits (the folder watch's) answer at once: a ready
// descriptor ends them, otherwise their whole time passes on the clock, as the manual clock's own
// limited sleeps do. The other sleeps are the manual clock's.

#include <poll.h>

#include <mutex>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"

class THorlogeAttentesInstantanees final : public IHorloge {
 public:
  explicit THorlogeAttentesInstantanees(THorlogeManuelle& AHorloge) : FHorloge(AHorloge) {}

  int64_t Tick() const override { return FHorloge.Tick(); }
  int64_t UTCMs() const override { return FHorloge.UTCMs(); }
  bool AttendreEvenement(TEvenement& AEvenement, int64_t ADelaiMs) override {
    return FHorloge.AttendreEvenement(AEvenement, ADelaiMs);
  }
  // Without limit it polls for real: another thread may make a descriptor ready.
  int AttendreDescripteurs(pollfd* ADescripteurs, size_t ANombre, int64_t ADelaiMs) override {
    if (ADelaiMs < 0) return IHorloge::AttendreDescripteurs(ADescripteurs, ANombre, ADelaiMs);
    const int prets = poll(ADescripteurs, ANombre, 0);
    if (prets != 0) return prets;
    {
      std::lock_guard verrou(FVerrou);
      FAttentes.push_back(ADelaiMs);
    }
    FHorloge.Avancer(ADelaiMs + 1);
    return 0;
  }

  // The descriptor waits whose time passed, in order.
  std::vector<int64_t> Attentes() const {
    std::lock_guard verrou(FVerrou);
    return FAttentes;
  }

 private:
  THorlogeManuelle& FHorloge;
  mutable std::mutex FVerrou;
  std::vector<int64_t> FAttentes;
};
