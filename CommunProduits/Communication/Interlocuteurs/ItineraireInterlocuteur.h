#pragma once

// The itinerary a route keeps: its steps from the destination to here. Each hop that passes a
// route on adds its own step, so a route learnt through a hop shares every step before its own
// with the route it came from: a copy costs one reference, an added step one node, whatever the
// length. Immutable once made; thread: the application's.

#include <cstddef>
#include <memory>
#include <vector>

struct TypeInfoEtapeItineraire;

class TItineraire {
 public:
  TItineraire() = default;
  // The steps in order, first the destination's.
  TItineraire(const std::vector<TypeInfoEtapeItineraire>& AEtapes);  // NOLINT: read as its steps
  TItineraire(const TItineraire&) = default;
  TItineraire(TItineraire&&) noexcept = default;
  TItineraire& operator=(const TItineraire&) = default;
  TItineraire& operator=(TItineraire&&) noexcept = default;
  ~TItineraire();

  // This itinerary followed by AEtape; this one is unchanged.
  TItineraire Plus(const TypeInfoEtapeItineraire& AEtape) const;
  void Ajouter(const TypeInfoEtapeItineraire& AEtape) { *this = Plus(AEtape); }
  size_t Longueur() const;
  bool EstVide() const { return !FDerniere; }
  // The steps in order, first the destination's.
  std::vector<TypeInfoEtapeItineraire> Etapes() const;

 private:
  struct TNoeud;
  // The last step, which holds those before it.
  std::shared_ptr<TNoeud> FDerniere;
};
