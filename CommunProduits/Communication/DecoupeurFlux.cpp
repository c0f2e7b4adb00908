#include "CommunProduits/Communication/DecoupeurFlux.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace {

using EnTeteFlux::kTaille;

size_t Arrondir(size_t ATaille) {
  constexpr size_t k = TDecoupeurFlux::kTailleLecture;
  return (ATaille + k - 1) / k * k;
}

// The read-size rule: what is missing, raised to whole reads, but never more than what the message
// already holds (at least one read), so that memory follows the bytes really received.
size_t TailleBornee(size_t AManquant, size_t ADejaRecus) {
  return std::min(Arrondir(AManquant),
                  std::max<size_t>(TDecoupeurFlux::kTailleLecture, ADejaRecus));
}

}  // namespace

std::span<uint8_t> TDecoupeurFlux::ZoneLecture() {
  if (FCorpsEnCours) {
    if (FRecusCorps == FCorps.size()) {
      // Within the capacity reserved: the buffer stays where it is.
      const size_t manquant = FLongueurCorps - FRecusCorps;
      FCorps.resize(FRecusCorps +
                    std::min(manquant, TailleBornee(manquant, kTaille + FRecusCorps)));
    }
    return {FCorps.data() + FRecusCorps, FCorps.size() - FRecusCorps};
  }
  assert(!FAilleurs);
  PreparerTampon();
  return {FTampon.get() + FFin, std::min(FCapacite - FFin, FTailleSuivante)};
}

void TDecoupeurFlux::RecevoirAilleurs(std::span<const uint8_t> AOctets) {
  assert(Vide() && FDebut == 0);
  if (AOctets.empty()) return;
  FAilleurs = AOctets.data();
  FFin = AOctets.size();
}

void TDecoupeurFlux::Conserver() {
  if (!FAilleurs) return;
  const size_t retenus = Retenus();
  if (retenus > 0) {
    const size_t capacite = retenus + FTailleSuivante;
    if (FCapacite < capacite) {
      FTampon = std::make_unique_for_overwrite<uint8_t[]>(capacite);
      FCapacite = capacite;
    }
    std::memcpy(FTampon.get(), FAilleurs + FDebut, retenus);
  }
  FAilleurs = nullptr;
  FDebut = 0;
  FFin = retenus;
}

void TDecoupeurFlux::LibererTampon() {
  assert(Vide() && !FAilleurs);
  FTampon.reset();
  FCapacite = 0;
  FDebut = FFin = 0;
  FTailleSuivante = kTailleLecture;
}

void TDecoupeurFlux::PreparerTampon() {
  const size_t retenus = Retenus();
  // Moving what is left costs no more than the bytes cut since the last move.
  if (FCapacite - FFin < FTailleSuivante && FDebut > 0 && FDebut >= retenus) {
    std::memmove(FTampon.get(), FTampon.get() + FDebut, retenus);
    FDebut = 0;
    FFin = retenus;
  }
  if (FFin < FCapacite) return;
  const size_t capacite = retenus + FTailleSuivante;
  auto tampon = std::make_unique_for_overwrite<uint8_t[]>(capacite);
  if (retenus > 0) std::memcpy(tampon.get(), FTampon.get() + FDebut, retenus);
  FTampon = std::move(tampon);
  FCapacite = capacite;
  FDebut = 0;
  FFin = retenus;
}

void TDecoupeurFlux::Recevoir(size_t ANbOctets) {
  if (FCorpsEnCours) {
    assert(ANbOctets <= FCorps.size() - FRecusCorps);
    FRecusCorps += ANbOctets;
  } else {
    assert(ANbOctets <= FCapacite - FFin);
    FFin += ANbOctets;
  }
}

TDecoupeurFlux::TypeDecoupe TDecoupeurFlux::Extraire(TBytes& AMessage) {
  if (FCorpsEnCours) {
    if (FRecusCorps < FLongueurCorps) return TypeDecoupe::Incomplet;
    TerminerCorps(AMessage);
    return TypeDecoupe::Message;
  }
  const size_t retenus = Retenus();
  if (retenus <= kTaille) {
    Conserver();
    return TypeDecoupe::Incomplet;
  }
  const uint8_t* debut = Donnees() + FDebut;
  uint32_t longueur = 0;
  FRefus = LireEnTeteFlux(debut, longueur);
  if (FRefus == TypeControleEnTeteFlux::cefValide && longueur > FTailleMaxMessage)
    FRefus = TypeControleEnTeteFlux::cefLongueurIncorrecte;
  if (FRefus != TypeControleEnTeteFlux::cefValide) {
    // Kept for the refusal's text.
    Conserver();
    return TypeDecoupe::Refuse;
  }
  const size_t total = kTaille + longueur;
  if (retenus >= total) {
    AMessage.assign(debut + kTaille, debut + total);
    FDebut += total;
    if (FDebut == FFin) {
      FDebut = FFin = 0;
      FAilleurs = nullptr;
    }
    FTailleSuivante = kTailleLecture;
    return TypeDecoupe::Message;
  }
  if (longueur > kTailleLecture) {
    CommencerCorps(longueur);
  } else {
    FTailleSuivante = TailleBornee(total - retenus, retenus);
    Conserver();
  }
  return TypeDecoupe::Incomplet;
}

void TDecoupeurFlux::CommencerCorps(uint32_t ALongueur) {
  // The buffer holds this message's header and the start of its body, nothing else.
  const size_t recus = Retenus() - kTaille;
  const uint8_t* debut = Donnees() + FDebut + kTaille;
  FCorpsEnCours = true;
  FLongueurCorps = ALongueur;
  FRecusCorps = recus;
  FCorps.reserve(ALongueur);
  FCorps.assign(debut, debut + recus);
  FAilleurs = nullptr;
  FDebut = FFin = 0;
  FTailleSuivante = kTailleLecture;
  // A buffer grown for a previous message is not kept for the length of this one.
  if (FCapacite > kTailleLecture) {
    FTampon.reset();
    FCapacite = 0;
  }
}

void TDecoupeurFlux::TerminerCorps(TBytes& AMessage) {
  assert(FCorps.size() == FLongueurCorps);
  AMessage = std::exchange(FCorps, {});
  FCorpsEnCours = false;
  FLongueurCorps = 0;
  FRecusCorps = 0;
}

std::span<const uint8_t> TDecoupeurFlux::DebutRecu() const {
  return {Donnees() + FDebut, std::min(kTaille, Retenus())};
}

size_t TDecoupeurFlux::OctetsRetenus() const { return FCapacite + FCorps.size(); }
