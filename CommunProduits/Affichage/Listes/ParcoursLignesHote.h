#pragma once

#include "CommunProduits/Affichage/Listes/HoteListe.h"

// A walk over a list's data rows for a host that reads them through a sequential cursor: the
// cursor is saved and put on the first row walked, moved to each next one, and restored when the
// walk ends, also when it raises (a cursor left behind shows as a wrong row or the hourglass).
class TParcoursLignesHote {
 public:
  explicit TParcoursLignesHote(THoteListe& AHote) : FHote(AHote) {}
  ~TParcoursLignesHote() {
    if (!FOuvert) return;
    try {
      FHote.SurRestaurerPointeurs();
    } catch (...) {
      // Already unwinding from the walk's own error, which goes on.
    }
  }
  TParcoursLignesHote(const TParcoursLignesHote&) = delete;
  TParcoursLignesHote& operator=(const TParcoursLignesHote&) = delete;

  // Before the first row: the cursor saved.
  void Ouvrir() {
    if (FOuvert) return;
    FOuvert = true;
    FHote.SurSauverPointeurs();
  }
  // Before reading ACell's row: the first row reached, else the next.
  void Acceder(TListCoord ACell) {
    Ouvrir();
    if (FPremierAtteint) {
      FHote.SurAvancer(ACell);
    } else {
      FPremierAtteint = true;
      FHote.SurAccederAuPremier(ACell);
    }
  }
  void Fermer() {
    if (!FOuvert) return;
    FOuvert = false;
    FHote.SurRestaurerPointeurs();
  }

 private:
  THoteListe& FHote;
  bool FOuvert = false;
  bool FPremierAtteint = false;
};
