#pragma once

#include <algorithm>
#include <vector>

#include "CommunProduits/Objets/Modele/Interfaces.h"

// The subscribers of one interface, held counted and called in the order they were added. A call
// walks a snapshot, so a subscriber may add or remove subscribers meanwhile; the first exception
// stops the call and propagates. One thread.
template <class I>
class TListeAbonnes {
 public:
  // False when already subscribed.
  bool Ajouter(const IPtr<I>& AAbonne) {
    if (std::find(FAbonnes.begin(), FAbonnes.end(), AAbonne) != FAbonnes.end()) return false;
    FAbonnes.push_back(AAbonne);
    return true;
  }
  // False when not subscribed.
  bool Retirer(const IPtr<I>& AAbonne) {
    auto position = std::find(FAbonnes.begin(), FAbonnes.end(), AAbonne);
    if (position == FAbonnes.end()) return false;
    // Released once the list is consistent: the subscriber's destructor may come back here.
    const IPtr<I> retire = std::move(*position);
    FAbonnes.erase(position);
    return true;
  }
  bool EstVide() const { return FAbonnes.empty(); }

  // Calls AAppel(I&) on every subscriber.
  template <class F>
  void Invoquer(F&& AAppel) const {
    if (FAbonnes.size() == 1) {
      const IPtr<I> seul = FAbonnes.front();
      AAppel(*seul);
      return;
    }
    const std::vector<IPtr<I>> instantane = FAbonnes;
    for (const IPtr<I>& abonne : instantane) AAppel(*abonne);
  }

 private:
  std::vector<IPtr<I>> FAbonnes;
};
