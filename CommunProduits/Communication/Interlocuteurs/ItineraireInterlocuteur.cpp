/*
 * Stores an itinerary as nodes linked from the last step back to the first, so that several
 * itineraries can hold the same beginning. Plus adds a node in front of that chain, and Etapes
 * walks it backwards to restore the order.
 */
#include "CommunProduits/Communication/Interlocuteurs/ItineraireInterlocuteur.h"

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

// Longueur counts this step and those before it, which spares a walk.
struct TItineraire::TNoeud {
  TypeInfoEtapeItineraire Etape;
  std::shared_ptr<TNoeud> Precedente;
  size_t Longueur = 0;
};

TItineraire::TItineraire(const std::vector<TypeInfoEtapeItineraire>& AEtapes) {
  for (const TypeInfoEtapeItineraire& etape : AEtapes) Ajouter(etape);
}

TItineraire::~TItineraire() {
  // Released from the end one node at a time: a long chain released by its own destructors would
  // recurse once per step.
  std::shared_ptr<TNoeud> noeud = std::move(FDerniere);
  // Stops at the first node held elsewhere: for steps A, B, C with B also ending another
  // itinerary, C is freed and B stays.
  while (noeud && noeud.use_count() == 1) {
    std::shared_ptr<TNoeud> precedente = std::move(noeud->Precedente);
    noeud = std::move(precedente);
  }
}

TItineraire TItineraire::Plus(const TypeInfoEtapeItineraire& AEtape) const {
  TItineraire suite;
  suite.FDerniere = std::make_shared<TNoeud>(TNoeud{AEtape, FDerniere, Longueur() + 1});
  return suite;
}

size_t TItineraire::Longueur() const { return FDerniere ? FDerniere->Longueur : 0; }

std::vector<TypeInfoEtapeItineraire> TItineraire::Etapes() const {
  std::vector<TypeInfoEtapeItineraire> etapes(Longueur());
  size_t i = etapes.size();
  for (const TNoeud* noeud = FDerniere.get(); noeud; noeud = noeud->Precedente.get())
    etapes[--i] = noeud->Etape;
  return etapes;
}
