// The creation row: its label after a plus in a circle, where a click starts the entry of a new
// line, and that entry along the creation sequence of columns.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Listes/GardeLiberation.h"

// APosition counts from 1. A position outside the existing sequence is ignored; the sequence never
// grows here.
void TVeskListe::SetOrdreCreation(int32_t ANumero, int32_t APosition) {
  if (APosition >= 1 && APosition <= static_cast<int32_t>(FOrdreCreation.size()))
    FOrdreCreation[static_cast<size_t>(APosition - 1)] = ANumero;
}

// Gives the label's left edge, or 0 when the column it should start at is not on screen or nothing
// has been painted yet.
int32_t TVeskListe::GetDebutLibelleCreation() {
  if (NiveauxEnColonnes && PremiereColonneCreation < 2) {
    const bool premiereMontree = FFixedCols > 0 || FTopLeft.X <= FFixedCols;
    return premiereMontree ? GetColWidths(0) + FListLineWidth : 0;
  }
  const bool defilanteVisible =
      FDrawInfo.FTabIndexCol[pcLeftCenter][vPartielle] >= FTopLeft.X && FTopLeft.X < FColCount;
  if (PremiereColonneCreation < 1 || PremiereColonneCreation >= FColCount || !defilanteVisible)
    return 0;
  int32_t colonne = PremiereColonneCreation;
  // A creation column scrolled off to the left gives way to the first scrolling column shown:
  // column 3 becomes 5 when FTopLeft.X is 5.
  if (colonne >= FFixedCols && colonne < FTopLeft.X) colonne = FTopLeft.X;
  if (FStructPaint.FMatricesInfosCells.empty() || FStructPaint.FNbRowsVisible == 0) return 0;
  const TLigneMetaInfosCells& premiere = FStructPaint.FMatricesInfosCells.front();
  for (int32_t j = 0; j < FStructPaint.FNBColsVisible; ++j) {
    const TMetaInfosCell& meta = premiere.Cellules[static_cast<size_t>(j)];
    if (meta.FPositionCell.X == colonne) return meta.FCellRect.Left;
  }
  return 0;
}

TRect TVeskListe::GetRectLibelleCreation() {
  const int32_t ligne = FFixedRows - 1;
  const int32_t visible = IndexLigneVisible(ligne);
  TRect rect = CellRect(FTopLeft.X, ligne);
  // The cell as last painted is preferred to CellRect. Only its top and bottom matter, as the left
  // and right are replaced below.
  if (visible >= 0 && visible < FStructPaint.FNbRowsVisible && FStructPaint.FNBColsVisible > 0)
    rect = FStructPaint.FMatricesInfosCells[static_cast<size_t>(visible)].Cellules[0].FCellRect;
  rect.Left = GetDebutLibelleCreation();
  rect.Right = FDrawInfo.ListBoundaryX;
  return rect;
}

String TVeskListe::LibelleCreationAffiche(int32_t ALargeur) {
  const String long_ = FListeHote->LibelleCreation(true);
  // The long label must be strictly narrower than the space; otherwise the short one is used,
  // whether it fits or not.
  if (!long_.empty() && GetCanvasDessin()->TextWidth(long_) < ALargeur) return long_;
  return FListeHote->LibelleCreation(false);
}

void TVeskListe::DessinerLigneCreation() {
  if (FListeHote->LibelleCreation(true).empty() && FListeHote->LibelleCreation(false).empty())
    return;
  const TRect rect = GetRectLibelleCreation();
  if (rect.Height() <= 0) return;
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(FCouleurCreation);
  canvas.FillRect(rect);
  canvas.GetBrush()->SetStyle(bsClear);
  if (PremiereColonneCreation > (NiveauxEnColonnes ? 1 : 0)) {
    canvas.GetPen()->SetColor(FCouleurLignes);
    canvas.MoveTo(rect.Left, rect.Top);
    canvas.LineTo(rect.Left, rect.Bottom);
  }
  // Set before LibelleCreationAffiche, whose choice of label measures text with the canvas's
  // current font.
  SetPoliceStandard();
  canvas.GetFont()->SetColor(GetCouleurTexte(GetEnabled()));
  const int32_t hauteur = rect.Height();
  const String texte = LibelleCreationAffiche(rect.Width());
  const int32_t y = rect.Top + (hauteur - canvas.TextHeight(u"0")) / 2;
  int32_t x = rect.Left + MargeCelluleZoomee();
  {
    canvas.GetBrush()->SetStyle(bsSolid);
    const std::unique_ptr<TGPGraphics> graphics = CreerGraphicsAntiAlias(canvas);
    DessinerCerclePlus(*graphics, canvas, JeuCouleurs.GetCouleur(fcFoncee),
                       {x, rect.Top, x + hauteur, rect.Bottom});
  }
  // The circle is as wide as the row is high, so a row of 20 moves the text by 28 and leaves 8
  // between them.
  x += static_cast<int32_t>(1.4 * hauteur);
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.TextRect(rect, x, y, texte);
  canvas.GetFont()->SetStyle(0);
}

void TVeskListe::PeindreLigneCreation() {
  // Kept up to date even in mode 4, when an entry is under way and the label is not drawn.
  FRectClicCreation = GetRectLibelleCreation();
  if (FModeInteraction != 4) DessinerLigneCreation();
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(FCouleurFixe);
  if (PremiereColonneCreation > 0 || NiveauxEnColonnes) {
    const int32_t gauche = FRectClicCreation.Left - FDrawInfo.EffectiveHorzLineWidth;
    if (gauche > 0) canvas.FillRect({0, FRectClicCreation.Top, gauche, FRectClicCreation.Bottom});
    // The click area also takes in the grid line before the label, without going below 0.
    FRectClicCreation.Left = std::max(gauche, 0);
  }
}

// A refused request ends as a plain click. Without a creation sequence, the cell becomes current
// in mode 4 and the click goes on from there. With one, each turn of the outer loop enters a line,
// until an editor or the host stops it.
void TVeskListe::SaisirNouvelleLigne(int32_t ACol) {
  const TListCoord creation{ACol, FFixedRows - 1};
  if (!RequeteCreation(creation)) {
    Click();
    return;
  }
  if (FOrdreCreation.empty()) {
    ViderSelectionEtLigneCourante();
    FModeInteraction = 4;
    SetCelluleCourante(creation);
    Click();
    return;
  }
  const TListCoord sauvee{std::min(ACol, FColCount - 1), std::min(creation.Y, FRowCount - 1)};
  // Editors and host handlers may free the grid, so the guard is checked after them, before any
  // member is touched again.
  const TGardeLiberation garde(this);
  FModeInteraction = 4;
  FSaisieNouvelleLigne = true;
  const auto montrer = [this](TListCoord ACell) {
    if (ACell.X < FColCount - 1 && FOptions.Contient(goColSizing)) {
      RendreCelluleVisible(ACell);
      FListeHote->Reagencer();
    }
  };
  bool continuer = true;
  while (continuer) {
    ViderSelectionEtLigneCourante();
    bool uneEditee = false;
    const int32_t nombre = static_cast<int32_t>(FOrdreCreation.size());
    // k moves by the step ContinuerEdition returns, backwards too. Leaving the sequence at either
    // end finishes the line and hands it to SurTerminerCreation.
    for (int32_t k = 0; k >= 0 && k < nombre && continuer;) {
      const int32_t numero = FOrdreCreation[static_cast<size_t>(k)];
      if (numero < 1 || numero > FColonnesCreation.Count()) break;
      TAbstractInfoColonne* colonne = FColonnesAffichees.GetColonneParNumero(numero);
      // A column that is hidden or not editable is passed over.
      if (!colonne || !colonne->EditableAvecProcedureEdition()) {
        ++k;
        continue;
      }
      uneEditee = true;
      const TListCoord cellule{FColonnesAffichees.IndexOf(colonne), creation.Y};
      FCelluleCourante.X = cellule.X;
      montrer(cellule);
      CommencerEditionCellule(cellule);
      TypeToucheDeValidation fin = tvAucune;
      try {
        ExecuterEditeurCellule(colonne, cellule.X, cellule.Y, fin, continuer, 0, {-1, -1});
      } catch (...) {
        // The edit is closed before the exception goes on, unless the grid has gone.
        if (!garde.Liberee()) TerminerEditionCellule();
        throw;
      }
      if (garde.Liberee()) return;
      TerminerEditionCellule();
      if (!continuer) break;
      const TPoint deplacement = ContinuerEdition(cellule, fin);
      if (garde.Liberee()) return;
      // A nil move would run the same editor again, without end for one that returns at once:
      // the entry ends, as the in-place edit loop does.
      if (deplacement.X == 0) {
        continuer = false;
        break;
      }
      k += deplacement.X;
    }
    // With no editable column the next turn would do the same, so the entry stops here.
    if (!uneEditee) break;
    if (continuer) continuer = FListeHote->SurTerminerCreation();
    if (garde.Liberee()) return;
    FCelluleCourante = sauvee;
    montrer(sauvee);
  }
  TerminerEdition();
  if (garde.Liberee()) return;
  FModeInteraction = 0;
  FSaisieNouvelleLigne = false;
  Invalidate();
}
