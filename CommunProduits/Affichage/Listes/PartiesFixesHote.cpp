/*
 * Holds the sizes of the host's fixed bottom rows and right columns and the state of its free text
 * zone. Sizes are worked out on reading, and a change has the host place its parts again.
 */
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"

#include <cmath>

#include "CommunProduits/Objets/Texte/Decoupage.h"

int32_t TKzCustomSkinListe::TypeFixedBottomRow::GetRowHeight() const {
  const TVeskListe& grille = *FSkinListe.GetListe();
  // The default height is scaled and rounded on each reading, so it follows the zoom.
  if (FDefaultRowHeight)
    return static_cast<int32_t>(
        std::nearbyint(grille.GetDefaultRowHeight() * grille.GetRatioZoomV()));
  return grille.ValeurZoomee(FRowHeight);
}

void TKzCustomSkinListe::TypeFixedBottomRow::SetRowHeight(int32_t AValeur) {
  FDefaultRowHeight = false;
  FRowHeight = AValeur;
  FSkinListe.AjusterPositions();
}

int32_t TKzCustomSkinListe::TypeFixedRightCol::GetColWidth() const {
  return FDefaultColWidth ? FSkinListe.GetDefaultColWidth() : FColWidth;
}

void TKzCustomSkinListe::TypeFixedRightCol::SetColWidth(int32_t AValeur) {
  FDefaultColWidth = false;
  FColWidth = AValeur;
  FSkinListe.AjusterPositions();
}

void TInfosZoneLibre::SetVisible(bool AValeur) {
  if (AValeur == FVisible) return;
  FVisible = AValeur;
  Reagencer();
}

void TInfosZoneLibre::SetCaption(StringView AValeur) {
  // Trimming comes before the comparison, so a change of outer spaces alone causes no new layout.
  const StringView rogne = Rogner(AValeur);
  if (rogne == FCaption) return;
  FCaption = String(rogne);
  Reagencer();
}

void TInfosZoneLibre::Reagencer() {
  // Without a visible window the new value is merely stored.
  if (FSkinListe.HandleAllocated() && FSkinListe.GetVisible()) FSkinListe.AjusterPositions();
}
