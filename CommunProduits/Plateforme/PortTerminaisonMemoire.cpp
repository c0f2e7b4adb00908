#include "CommunProduits/Plateforme/PortTerminaisonMemoire.h"

#include <cerrno>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

uint32_t TPortTerminaisonMemoire::Attacher(THandle AHandle) {
  std::lock_guard verrou(FVerrou);
  FHandles.push_back(AHandle);
  return 0;
}

void TPortTerminaisonMemoire::Poster(TOverlapped* AOverlapped, uint32_t ACode, uint32_t ANbOctets) {
  std::lock_guard verrou(FVerrou);
  FPaquets.push_back({AOverlapped, ACode, ANbOctets});
}

void TPortTerminaisonMemoire::PosterA(int64_t ATick, TOverlapped* AOverlapped, uint32_t ACode,
                                      uint32_t ANbOctets) {
  std::lock_guard verrou(FVerrou);
  FPrevus.emplace(ATick, TPaquetTerminaison{AOverlapped, ACode, ANbOctets});
}

void TPortTerminaisonMemoire::Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet) {
  std::lock_guard verrou(FVerrou);
  FAttentes.push_back(AAttenteMs);
  const int64_t maintenant = FHorloge.Tick();
  // What is due by now joins the queue first, in order.
  while (!FPrevus.empty() && FPrevus.begin()->first <= maintenant) {
    FPaquets.push_back(FPrevus.begin()->second);
    FPrevus.erase(FPrevus.begin());
  }
  if (!FPaquets.empty()) {
    APaquet = FPaquets.front();
    FPaquets.pop_front();
    return;
  }
  const bool infinie = AAttenteMs == INFINITE;
  if (!FPrevus.empty() && (infinie || FPrevus.begin()->first - maintenant <= AAttenteMs)) {
    FHorloge.Avancer(FPrevus.begin()->first - maintenant);
    APaquet = FPrevus.begin()->second;
    FPrevus.erase(FPrevus.begin());
    return;
  }
  if (infinie) {
    APaquet = {nullptr, CodeErreurDepuisErrno(EDEADLK), 0};
    return;
  }
  FHorloge.Avancer(AAttenteMs);
  APaquet = {nullptr, CodesErreur::DelaiDepasse, 0};
}

std::vector<uint32_t> TPortTerminaisonMemoire::Attentes() const {
  std::lock_guard verrou(FVerrou);
  return FAttentes;
}

std::vector<THandle> TPortTerminaisonMemoire::HandlesAttaches() const {
  std::lock_guard verrou(FVerrou);
  return FHandles;
}
