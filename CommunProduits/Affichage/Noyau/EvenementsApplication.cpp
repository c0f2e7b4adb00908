/*
 * Passes the application's idle and message events to every living component of this kind.
 * Construction and destruction keep the shared list up to date, and both dispatchers walk a copy
 * of it.
 */
#include "CommunProduits/Affichage/Noyau/EvenementsApplication.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TApplicationEvents*> GEvenements;  // in creation order, not owned

}  // namespace

TApplicationEvents::TApplicationEvents(TCleComposant ACle, TComponent* AOwner)
    : TComponent(ACle, AOwner) {
  GEvenements.push_back(this);
}

TApplicationEvents::~TApplicationEvents() { std::erase(GEvenements, this); }

// Nothing stops this round: each handler receives the ADone left by the previous one, and the last
// to write it decides.
void TApplicationEvents::ExecuterSurInactivite(bool& ADone) {
  // A copy: a handler may free a component.
  for (TApplicationEvents* evenements : std::vector(GEvenements))
    if (std::find(GEvenements.begin(), GEvenements.end(), evenements) != GEvenements.end() &&
        evenements->OnIdle)
      evenements->OnIdle(evenements, ADone);
}

void TApplicationEvents::ExecuterSurMessage(TMsg& AMessage, bool& AHandled) {
  for (TApplicationEvents* evenements : std::vector(GEvenements)) {
    if (AHandled) return;
    // The copy may hold a component freed by an earlier handler, so it is looked up in the live
    // list before being dereferenced.
    if (std::find(GEvenements.begin(), GEvenements.end(), evenements) != GEvenements.end() &&
        evenements->OnMessage)
      evenements->OnMessage(AMessage, AHandled);
  }
}
