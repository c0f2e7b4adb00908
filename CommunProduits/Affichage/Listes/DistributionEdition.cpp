// The edit of one cell handed to its column object, a split cell element by element, and the
// rectangle of a one-line element in a cell.
#include <algorithm>

#include "CommunProduits/Affichage/Listes/GardeLiberation.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

// Each sub-cell after its own sub-cells, the cell itself last.
void AplatirCelluleScindee(TypeInfosCell& ACellule, std::vector<TypeInfosCell*>& AElements) {
  for (TypeInfosCell& sousCellule : ACellule.FSplittedCells)
    AplatirCelluleScindee(sousCellule, AElements);
  // The pointers lead into ACellule's own tree and hold only while its sub-cells stay in place. A
  // cell with two plain sub-cells gives them indexes 0 and 1 and takes 2 itself;
  // EditerSelonColonne stores these indexes, so the order must stay stable.
  AElements.push_back(&ACellule);
}

}  // namespace

void TVeskListe::ExecuterEditeurCellule(TAbstractInfoColonne* AColonne, int32_t ACol, int32_t ARow,
                                        TypeToucheDeValidation& AFin, bool& AContinuer,
                                        int32_t AMode, TPoint APoint) {
  // Without a column there is nothing to edit: the editing loop is told to stop and AFin is left
  // as it was.
  if (!AColonne) {
    AContinuer = false;
    return;
  }
  DistribuerEditionCellule(*AColonne, ACol, ARow, AFin, AContinuer, AMode, APoint, FElementsEdites);
}

void TVeskListe::DistribuerEditionCellule(TAbstractInfoColonne& AColonne, int32_t ACol,
                                          int32_t ARow, TypeToucheDeValidation& AResultat,
                                          bool& AContinuer, int32_t AMode, TPoint APoint,
                                          std::vector<int32_t>& AElements) {
  // The edit may free the grid with its host: then nothing of either is touched.
  const TGardeLiberation garde(this);
  THoteListe& hote = *FListeHote;
  TComponent* menu = hote.GetMenuContextuel();
  // The host has no context menu while the edit runs; the saved one is put back on the normal exit
  // and on an exception, unless the grid was freed meanwhile.
  hote.SetMenuContextuel(nullptr);
  try {
    EditerSelonColonne(AColonne, ACol, ARow, AResultat, AContinuer, AMode, APoint, AElements);
  } catch (...) {
    if (!garde.Liberee()) hote.SetMenuContextuel(menu);
    throw;
  }
  if (garde.Liberee()) return;
  hote.SetMenuContextuel(menu);
  Invalidate();
}

void TVeskListe::EditerSelonColonne(TAbstractInfoColonne& AColonne, int32_t ACol, int32_t ARow,
                                    TypeToucheDeValidation& AResultat, bool& AContinuer,
                                    int32_t AMode, TPoint APoint, std::vector<int32_t>& AElements) {
  FProcedures->OublierDocumentsHtmlDessines();
  // Becomes true once an edit procedure has accepted a cell record; otherwise the column's general
  // edit procedure takes over at the end.
  bool traitee = false;
  uint32_t article = 0;
  if (GetNumeroArticle(ARow, article, false)) {
    TypeInfosCell info;
    info.DefaultsProps(FRectEdition, {ACol, ARow});
    TListQovDrawState etat;
    if (AColonne.GetInfosCell(article, etat, info)) {
      if (info.FDrawCell != dwSplittedCell) {
        traitee = AColonne.AppliquerProcedureEditionInfosCell(article, info, AResultat, AContinuer);
      } else {
        const TRect rect = CellRect(ACol, ARow);
        // The split is laid out on the whole cell, not on FRectEdition, which the loop below
        // narrows to one element.
        info.DefaultsProps(rect, {ACol, ARow});
        std::vector<TRect> sousRects;
        DisposerSousCellules(rect, sousRects, info);
        std::vector<TypeInfosCell*> elements;
        AplatirCelluleScindee(info, elements);
        const TPoint origine{GetLeft(), GetTop()};
        for (int32_t i = 0; i < static_cast<int32_t>(elements.size()); ++i) {
          TypeInfosCell& element = *elements[static_cast<size_t>(i)];
          // Mode 1 edits the elements under APoint and appends their indexes to AElements without
          // clearing it; mode 2 edits just the indexes found there; any other mode offers all the
          // elements.
          if (AMode == 1) {
            if (!PtInRect(element.FCellRect, APoint)) continue;
            AElements.push_back(i);
          } else if (AMode == 2 &&
                     std::find(AElements.begin(), AElements.end(), i) == AElements.end()) {
            continue;
          }
          // The same element rectangle is set in grid, screen and host coordinates before the edit
          // procedure runs, because an editor such as EditerTexteCellule places itself from
          // GetRectEdition.
          FRectEdition = element.FCellRect;
          const TPoint ecran = GetClientOrigin();
          FRectEditionEcran = OffsetRect(FRectEdition, ecran.X, ecran.Y);
          FListeHote->SetRectEditionHote(OffsetRect(element.FCellRect, origine.X, origine.Y));
          // An element with a negative id is passed over. The loop goes on after an accepted edit,
          // so one call can edit several elements in turn.
          if (element.CustomIdEditionSplitted >= 0 &&
              AColonne.AppliquerProcedureEditionInfosCell(article, element, AResultat, AContinuer))
            traitee = true;
        }
      }
    }
  }
  if (!traitee) AColonne.AppliquerProcedureEdition(ACol, ARow, AResultat, AContinuer);
}

TRect TVeskListe::RectElementCellule(const TRect& ACellRect, int32_t AMarge) {
  if (AMarge <= 0) return ACellRect;
  const int32_t hauteur = CoteElement();
  TRect rect = ACellRect;
  // For an element side of 16 and a margin of 2, a cell 30 high centres the element 7 pixels down,
  // while one 18 high, within the limit of 20, starts it at the margin.
  if (ACellRect.Height() <= hauteur + 2 * AMarge)
    rect.Top += AMarge;
  else
    rect.Top += (ACellRect.Height() - hauteur) / 2;
  rect.Left += AMarge;
  rect.Right -= AMarge;
  rect.Bottom = rect.Top + hauteur;
  return rect;
}
