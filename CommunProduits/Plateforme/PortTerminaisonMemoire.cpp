#include "CommunProduits/Plateforme/PortTerminaisonMemoire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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

TPaquetTerminaison TPortTerminaisonMemoire::Livrer(const TReception& AReception,
                                                   const TDatagramme& ADatagramme) {
  const auto taille =
      static_cast<uint32_t>(std::min<size_t>(ADatagramme.Octets.size(), AReception.Taille));
  if (taille > 0) std::memcpy(AReception.Tampon, ADatagramme.Octets.data(), taille);
  *AReception.Source = ADatagramme.Adresse;
  const uint32_t code =
      ADatagramme.Octets.size() > AReception.Taille ? CodesErreur::WsaMessageTropLong : 0;
  return {AReception.Overlapped, code, taille};
}

uint32_t TPortTerminaisonMemoire::RecevoirDe(THandle AHandle, void* ATampon, uint32_t ATaille,
                                             TAdresseSocket& ASource, TOverlapped* AOverlapped,
                                             uint32_t& ANbOctets) {
  std::lock_guard verrou(FVerrou);
  ANbOctets = 0;
  if (FNbEchecsReception > 0) {
    --FNbEchecsReception;
    return FCodeEchecReception;
  }
  const TReception reception{AHandle, static_cast<uint8_t*>(ATampon), ATaille, &ASource,
                             AOverlapped};
  auto depose = std::find_if(FDeposes.begin(), FDeposes.end(),
                             [AHandle](const auto& ADepose) { return ADepose.first == AHandle; });
  if (depose == FDeposes.end()) {
    FReceptions.push_back(reception);
    return CodesErreur::EnCours;
  }
  const TPaquetTerminaison paquet = Livrer(reception, depose->second);
  FDeposes.erase(depose);
  ANbOctets = paquet.NbOctets;
  return paquet.Code;
}

uint32_t TPortTerminaisonMemoire::EnvoyerA(THandle, const void* ADonnees, uint32_t ATaille,
                                           const TAdresseSocket& ADestination, TOverlapped*,
                                           uint32_t& ANbOctets) {
  std::lock_guard verrou(FVerrou);
  const auto* octets = static_cast<const uint8_t*>(ADonnees);
  FEnvois.push_back({std::vector<uint8_t>(octets, octets + ATaille), ADestination});
  ANbOctets = ATaille;
  return 0;
}

void TPortTerminaisonMemoire::Annuler(THandle AHandle) {
  std::lock_guard verrou(FVerrou);
  std::erase_if(FReceptions, [&](const TReception& AReception) {
    if (AReception.Handle != AHandle) return false;
    FPaquets.push_back({AReception.Overlapped, CodesErreur::OperationAnnulee, 0});
    return true;
  });
}

void TPortTerminaisonMemoire::Deposer(THandle AHandle, TDatagramme ADatagramme) {
  std::lock_guard verrou(FVerrou);
  auto reception = std::find_if(
      FReceptions.begin(), FReceptions.end(),
      [AHandle](const TReception& AReception) { return AReception.Handle == AHandle; });
  if (reception == FReceptions.end()) {
    FDeposes.emplace_back(AHandle, std::move(ADatagramme));
    return;
  }
  FPaquets.push_back(Livrer(*reception, ADatagramme));
  FReceptions.erase(reception);
}

void TPortTerminaisonMemoire::FaireEchouerReceptions(uint32_t ACode, uint32_t ANombre) {
  std::lock_guard verrou(FVerrou);
  FCodeEchecReception = ACode;
  FNbEchecsReception = ANombre;
}

std::vector<TPortTerminaisonMemoire::TDatagramme> TPortTerminaisonMemoire::Envois() const {
  std::lock_guard verrou(FVerrou);
  return FEnvois;
}

size_t TPortTerminaisonMemoire::NbReceptionsEnAttente() const {
  std::lock_guard verrou(FVerrou);
  return FReceptions.size();
}
