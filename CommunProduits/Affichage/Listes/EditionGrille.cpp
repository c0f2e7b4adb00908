// The grid's in-place edit state, its window's style and its share of drag and drop: the editing
// loop and the drag itself drive them.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include "CommunProduits/Affichage/Plateforme/Glisser.h"

void TVeskListe::CreateParams(TCreateParams& AParams) {
  TImplemente::CreateParams(AParams);
  AParams.Style |= WS_TABSTOP;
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
  FRectEditionEcran = OffsetRect(ARect, origine.X, origine.Y);
  Invalidate();
}

void TVeskListe::TerminerEditionCellule() {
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

void TVeskListe::Deposer(TDragObject* ADragObject, int32_t AKind) {
  TListCoord destination = FCibleGlisser;
  // A drop from another grid lands where that grid last pointed.
  if (ADragObject)
    if (auto* source = dynamic_cast<TDragControlObject*>(ADragObject))
      if (auto* liste = dynamic_cast<TVeskListe*>(source->GetControl()))
        destination = liste->FCibleGlisser;
  FListeHote->SurDepot(ADragObject, AKind, FSourceGlisser, destination);
  FListeHote->Reagencer();
}

void TVeskListe::InfosGlisser(TDragObject* ADragObject, int32_t AEtat) {
  FListeHote->SurInfosGlisser(ADragObject, AEtat, FCibleGlisser, FSourceGlisser);
}
