/*
 * Sets up the flat image button of a list and, when asked at creation, hands the focus back to the
 * grid after a click.
 */
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

TKzSkinListeBoutonImage::TKzSkinListeBoutonImage(TCleComposant ACle, TComponent* AOwner,
                                                 THoteListe* AHote, bool ARendreFocus)
    : TKzFlatBoutonImage(ACle, AOwner), FHote(AHote), FRendreFocus(ARendreFocus) {
  SetDrawButtonFace(false);
  SetAutosize(false);
}

// The inherited click runs first, so the focus moves after the action; a grid still loading is
// left alone.
void TKzSkinListeBoutonImage::Click() {
  TKzFlatBoutonImage::Click();
  if (!FRendreFocus || !FHote) return;
  if (TVeskListe* grille = FHote->Grille(); grille && !(grille->GetComponentState() & csLoading))
    FocaliserControle(grille);
}
