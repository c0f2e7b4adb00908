// Drags over the host: control drags over any of its parts reach the host's own drag events,
// with the host as the source of drags started inside it; file drags light the cell (or the
// creation row) under the pointer.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Glisser.h"

// Replaces the drag handlers of the controls owned at the time of the call, and goes down through
// window controls by ownership, not by parent. A component that is not a control is skipped with
// what it owns.
void TKzCustomSkinListe::BrancherGlisser(TComponent* AComposant) {
  if (AComposant == this) {
    // The grid is wired by name, so it does not depend on being met in the loop.
    FVeskListe->OnDragOver = TDragOverEvent(this, &TKzCustomSkinListe::RelaisDragOver);
    FVeskListe->OnDragDrop = TDragDropEvent(this, &TKzCustomSkinListe::RelaisDragDrop);
    FVeskListe->OnEndDrag = TEndDragEvent(this, &TKzCustomSkinListe::RelaisEndDrag);
  }
  for (int32_t i = 0; i < AComposant->GetComponentCount(); ++i) {
    TComponent* composant = AComposant->GetComponents(i);
    if (!composant->ClasseType().HeriteDe(TControl::Classe())) continue;
    auto* controle = static_cast<TControl*>(composant);
    controle->OnDragOver = TDragOverEvent(this, &TKzCustomSkinListe::RelaisDragOver);
    controle->OnDragDrop = TDragDropEvent(this, &TKzCustomSkinListe::RelaisDragDrop);
    controle->OnEndDrag = TEndDragEvent(this, &TKzCustomSkinListe::RelaisEndDrag);
    if (composant->ClasseType().HeriteDe(TWinControl::Classe())) BrancherGlisser(composant);
  }
}

// Climbs the parents of a source control: if the host is among them, or is the source itself, the
// host stands in for it. Null, other objects and outside controls come back unchanged.
TObject* TKzCustomSkinListe::SourceGlisser(TObject* ASource) {
  if (!ASource || !ASource->ClasseType().HeriteDe(TControl::Classe())) return ASource;
  for (const TControl* parent = static_cast<TControl*>(ASource); parent;
       parent = parent->GetParent())
    if (parent == this) return this;
  return ASource;
}

// Goes through screen coordinates, so the depth of nesting does not matter. For a control whose
// client area starts at (100, 40) in the host's, (5, 6) becomes (105, 46).
TPoint TKzCustomSkinListe::PointGlisser(TObject* ASender, int32_t AX, int32_t AY) const {
  if (!ASender || ASender == this || !ASender->ClasseType().HeriteDe(TControl::Classe()))
    return {AX, AY};
  return ScreenToClient(static_cast<TControl*>(ASender)->ClientToScreen({AX, AY}));
}

void TKzCustomSkinListe::RelaisDragOver(TObject* ASender, TObject* ASource, int32_t AX, int32_t AY,
                                        TDragState AState, bool& AAccept) {
  // Without a handler on the host the drag is refused outright, whatever the flag held on entry.
  if (!OnDragOver) {
    AAccept = false;
    return;
  }
  const TPoint point = PointGlisser(ASender, AX, AY);
  OnDragOver(this, SourceGlisser(ASource), point.X, point.Y, AState, AAccept);
}

void TKzCustomSkinListe::RelaisDragDrop(TObject* ASender, TObject* ASource, int32_t AX,
                                        int32_t AY) {
  if (!OnDragDrop) return;
  const TPoint point = PointGlisser(ASender, AX, AY);
  OnDragDrop(this, SourceGlisser(ASource), point.X, point.Y);
}

// Calls DoEndDrag rather than the event, so the host's own end-of-drag handling runs. The target
// goes on as received, without the mapping that sources get.
void TKzCustomSkinListe::RelaisEndDrag(TObject* ASender, TObject* ATarget, int32_t AX, int32_t AY) {
  const TPoint point = PointGlisser(ASender, AX, AY);
  DoEndDrag(ATarget, point.X, point.Y);
}

// Expects a point in the grid's coordinates; an empty rectangle means nothing to light.
TRect TKzCustomSkinListe::GetRectDragFichier(TPoint APoint) {
  TVeskListe& grille = *FVeskListe;
  const TListCoord cellule = grille.MouseCoord(APoint.X, APoint.Y);
  TRect rect;
  if (cellule.X >= 0 && cellule.Y >= 0) {
    rect = grille.CellRect(cellule.X, cellule.Y);
    // With 2 fixed rows and a creation row, row 1 is lit from the left edge to the end of the
    // columns or of the visible part, whichever comes first, while row 0 gets nothing.
    if (GetQovOptions().Contient(AvecCreation) && cellule.Y == GetFixedRows() - 1) {
      rect.Left = 0;
      rect.Right = std::min(grille.FDrawInfo.FullVisBoundaryX, grille.FDrawInfo.ListBoundaryX);
    } else if (cellule.Y < GetFixedRows()) {
      rect = {};
    }
  }
  // Called last, and also when no cell was found.
  if (OnFileCustomDrag) OnFileCustomDrag(this, APoint, rect);
  return rect;
}

bool TKzCustomSkinListe::DoFileDragEnter(TShiftState AShiftState, const TPoint& AMousePos,
                                         TDragCursor& ACursor) {
  const bool resultat = TImplemente::DoFileDragEnter(AShiftState, AMousePos, ACursor);
  // Forgets the previous drag's rectangle, so the first cell reached differs from it and is drawn.
  FRectDragFichier = {};
  return resultat;
}

bool TKzCustomSkinListe::DoFileDragOver(TShiftState AShiftState, const TPoint& AMousePos,
                                        TDragCursor& ACursor, bool& ADessinerZone) {
  const bool resultat = TImplemente::DoFileDragOver(AShiftState, AMousePos, ACursor, ADessinerZone);
  // The highlight is the grid's, on its window over the last frame.
  ADessinerZone = false;
  // The position comes in the host's coordinates: with the grid at (10, 30), (50, 70) becomes (40,
  // 40).
  const TRect rect =
      GetRectDragFichier({AMousePos.X - FVeskListe->GetLeft(), AMousePos.Y - FVeskListe->GetTop()});
  // Drawn on a change alone, as a translucent fill repeated over itself would thicken at each
  // move. The refresh takes the old highlight away first, also when the new rectangle is empty.
  if (rect != FRectDragFichier) {
    FVeskListe->RafraichirSurvol();
    if (!IsRectEmpty(rect))
      RemplirTranslucideSelonEtat(*FVeskListe->GetCanvas(), rect, resultat ? 1 : 0);
  }
  FRectDragFichier = rect;
  return resultat;
}

bool TKzCustomSkinListe::DoFileDrop(TShiftState AShiftState, const TPoint& AMousePos,
                                    TDragCursor& ACursor) {
  const bool resultat = TImplemente::DoFileDrop(AShiftState, AMousePos, ACursor);
  // The drop brings no further move to clear the highlight, so it is taken off here.
  FVeskListe->RafraichirSurvol();
  FRectDragFichier = {};
  return resultat;
}

bool TKzCustomSkinListe::DoFileDragLeave() {
  const bool resultat = TImplemente::DoFileDragLeave();
  // Same clearing as after a drop, for files that leave without being dropped.
  FVeskListe->RafraichirSurvol();
  FRectDragFichier = {};
  return resultat;
}
