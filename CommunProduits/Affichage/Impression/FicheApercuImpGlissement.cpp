// Panning the preview's page with the left button held: each move scrolls the box by as much.
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"

#include <algorithm>

void TFicheApercuImp::DebuterGlissement(TPoint AEcran) {
  FGlissementEnCours = true;
  FDernierPointSouris = AEcran;
}

void TFicheApercuImp::Glisser(TPoint AEcran) {
  if (!FGlissementEnCours) return;
  // Each position stays between 0 and its range; the bar keeps the page within the box.
  for (TControlScrollBar* barre : {SBApercu->GetHorzScrollBar(), SBApercu->GetVertScrollBar()}) {
    const bool horizontale = barre == SBApercu->GetHorzScrollBar();
    const int32_t mouvement =
        horizontale ? AEcran.X - FDernierPointSouris.X : AEcran.Y - FDernierPointSouris.Y;
    barre->SetPosition(std::clamp(barre->GetPosition() + mouvement, 0, barre->GetRange()));
  }
  FDernierPointSouris = AEcran;
}

void TFicheApercuImp::TerminerGlissement() { FGlissementEnCours = false; }
