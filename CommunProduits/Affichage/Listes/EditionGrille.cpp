// The grid's in-place edit state and its window's style: the editing loop drives them.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

void TVeskListe::CreateParams(TCreateParams& AParams) {
  TImplemente::CreateParams(AParams);
  AParams.Style |= WS_TABSTOP;
  // Windows sends double-click messages only to window classes that have this style.
  AParams.ClassStyle |= CS_DBLCLKS;
}

void TVeskListe::CommencerEditionCellule(TListCoord ACell) {
  TRect rect = CellRect(ACell.X, ACell.Y);
  FListeHote->RectEditionPersonnalise(ACell.X, ACell.Y, rect);
  CommencerEditionRect(ACell, rect);
}

void TVeskListe::CommencerEditionRect(TListCoord ACell, const TRect& ARect) {
  FEnEdition = true;
  FEnValidation = false;
  FCelluleEditee = ACell;
  FRectEdition = ARect;
  const TPoint origine = GetClientOrigin();
  // Computed once from the window's position at the start of the edit; it does not follow a window
  // moved later.
  FRectEditionEcran = OffsetRect(ARect, origine.X, origine.Y);
  Invalidate();
}

void TVeskListe::TerminerEditionCellule() {
  // A repeated call does nothing. No repaint is asked for here, so a caller that needs one uses
  // AnnulerEditionCellule or invalidates the grid itself.
  if (!FEnEdition && !FEnValidation && !FSaisieNouvelleLigne) return;
  FEnEdition = false;
  FEnValidation = false;
  FSaisieNouvelleLigne = false;
  FCelluleEditee = {-1, -1};
  FRectEdition = {};
  FRectEditionEcran = {};
}

void TVeskListe::AnnulerEditionCellule() {
  TerminerEditionCellule();
  Invalidate();
}
