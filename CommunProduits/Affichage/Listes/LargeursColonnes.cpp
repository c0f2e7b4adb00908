/*
 * Finds the width that fits one column of the grid and can apply it. The host list is asked first,
 * then the column's own type, and only if both leave the width at zero are the column's cells and
 * footer rows painted on a capture canvas, where the widest one counts. The result is then held
 * between bounds counted in digit widths, widened by the cell margins, and either returned or
 * written as the column's new width.
 */
#include <algorithm>

#include "CommunProduits/Affichage/Listes/CaptureOuverte.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/ParcoursLignesHote.h"

void TVeskListe::AjusterLargeurColonne(int32_t ACol) { CalculerLargeurOptimale(ACol, true); }

// Returns 0 for a column out of range. When the host clears autorise, its width goes back as it
// stands, neither bounded nor applied.
int32_t TVeskListe::CalculerLargeurOptimale(int32_t ACol, bool AAppliquer) {
  if (ACol < 0 || ACol >= FColCount) return 0;
  int32_t largeur = 0;
  bool autorise = true;
  int32_t maximum = GetClientWidth();
  FListeHote->CalculerLargeurColonne(ACol, largeur, autorise);
  if (!autorise) return largeur;
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  if (largeur == 0 && colonne) colonne->GetLargeurChaineTypeCol(largeur);
  if (largeur == 0) {
    TListQovDrawInfo geometrie;
    CalcDrawInfoCapture(geometrie);
    TCaptureOuverte capture(*this, meCalcSize);
    TParcoursLignesHote parcours(*FListeHote);
    const int32_t largeurColonne = GetColWidths(ACol);
    int32_t haut = 0;
    for (int32_t ligne = 0; ligne < FRowCount; ++ligne) {
      const int32_t hauteur = GetHauteurLigne(ligne);
      const TRect rect{0, haut, largeurColonne, haut + hauteur};
      // Advanced before the merged-cell test below, so a skipped row still takes up its height and
      // later cells keep their vertical place.
      haut = rect.Bottom + geometrie.EffectiveVertLineWidth;
      const bool donnee = ligne >= FFixedRows || FFixedRows == 0;
      TypeSpanCellule span;
      // A merged cell is measured in the column it starts from.
      if (donnee && FusionCellules && GetSpanCellule({ACol, ligne}, span, true) &&
          span.Premiere != ACol)
        continue;
      if (donnee) parcours.Acceder({ACol, ligne});
      PeindreCelluleCapture(geometrie, ACol, ligne, rect);
      largeur = std::max(largeur, GetLargeurCapturee());
    }
    // Footer cells widen the same largeur, and maximum may come back changed for the final limit.
    MesurerColonneLignesBas(capture.Canvas(), colonne, ACol, largeur, maximum);
    parcours.Fermer();
  }
  if (largeur <= 0) return largeur;
  largeur = BornerLargeurColonne(ACol, largeur) + 2 * MargeCelluleZoomee();
  const int32_t hauteurLigne = GetDefaultRowHeight();
  // Without applying, the client width is no limit, so this value can exceed the one the same
  // column would be given.
  if (!AAppliquer) return std::max(largeur, hauteurLigne);
  // The upper limit comes last and wins over the row height: with a client width of 400 and rows
  // of 20, a measured 500 becomes 380.
  largeur = std::min(std::max(largeur, hauteurLigne), maximum - hauteurLigne);
  if (largeur == GetColWidths(ACol))
    Invalidate();
  else
    SetColWidths(ACol, largeur);
  return largeur;
}

void TVeskListe::MesurerColonneLignesBas(TCanvasExportCSV& ACanvas, TAbstractInfoColonne* AColonne,
                                         int32_t ACol, int32_t& ALargeurMax,
                                         int32_t& ALargeurDispo) {
  // Comes before the early return, so the caller's maximum is settled even without a column or
  // footer row.
  FListeHote->LargeurDisponibleColonnes(ALargeurDispo);
  const int32_t nombre = FListeHote->NombreLignesFixesBas();
  if (!AColonne || nombre <= 0) return;
  const TListQovDrawState etat = ACol < FFixedCols
                                     ? TListQovDrawState{TQovDrawState::gdFixed,
                                                         TQovDrawState::gdNotEditable}
                                     : TListQovDrawState{};
  TListQovDrawInfo geometrie;
  CalcDrawInfoCapture(geometrie);
  for (int32_t k = 0; k < nombre; ++k) {
    // One shared record serves every footer cell, hence the reset at each turn before it is filled
    // again.
    TMetaInfosCell& meta = FMetaExport;
    meta.Invalider();
    const TRect rect{0, 0, GetColWidths(ACol), FListeHote->HauteurLigneFixeBas(k)};
    ACanvas.PrepareNextCellExportCSV(rect);
    // Placed as the frame places a footer cell.
    meta.FInitialized = true;
    meta.FInfoCol = AColonne;
    meta.FCadran = cBottom;
    meta.FLeftCol = meta.FRightCol = ACol;
    meta.AssignPosCellRect(ACol, k, rect);
    meta.FState = etat;
    meta.FInfosCell.DefaultInfoCell(rect, {ACol, k});
    // The column works on its own copy, so meta.FState keeps the state set above for the drawing.
    TListQovDrawState etatColonne = etat;
    meta.FResultatGetInfosCell =
        AColonne->GetFixedInfosCell(0, fckFixedBottomRow, k, etatColonne, meta.FInfosCell);
    if (meta.FResultatGetInfosCell) {
      meta.FInfosCell.DefaultsProps(rect, {ACol, k});
      EtatDessinInfos(meta.FInfosCell, meta.FState);
    }
    DessinerCellule(geometrie, meta);
    ALargeurMax = std::max(ALargeurMax, ACanvas.GetWidth());
  }
}

int32_t TVeskListe::BornerLargeurColonne(int32_t ACol, int32_t ALargeur) {
  // Has to run before FTailleChiffre is read, since all the bounds below are multiples of the
  // digit width.
  MesurerChiffre();
  const int32_t zero = FTailleChiffre.cx;
  const int32_t marge = MargeCelluleZoomee();
  TAbstractInfoColonne* colonne =
      ACol >= 0 && ACol < FColonnesAffichees.Count() ? FColonnesAffichees[ACol] : nullptr;
  int32_t minimum = 3 * zero;
  int32_t maximum = 100 * zero;
  if (colonne) {
    int32_t echantillon = 0;
    // A sample text gives the bounds when the type has one: a sample of 60 with margins of 2
    // allows 64 to 120. Otherwise the character counts do: 5 to 20 characters of 7 pixels allow 39
    // to 144.
    if (colonne->GetLargeurChaineTypeCol(echantillon)) {
      minimum = echantillon;
      maximum = 2 * echantillon;
    } else {
      minimum = colonne->NombreMinChar * zero;
      maximum = colonne->NombreMaxChar * zero + 2 * marge;
    }
    minimum += 2 * marge;
    // The title's buttons and picture, each after a title gap.
    const int32_t ecart = ValeurZoomee(3);
    int32_t extras = 0;
    for (TDrawButton* bouton : {colonne->GetBtnTitlePopupMenu(), colonne->GetBtnTitleParametre(),
                                colonne->GetBtnTitleAction()})
      if (bouton) extras += ecart + bouton->GetWidth();
    if (colonne->GetImage())
      extras += ecart + colonne->GetImage()->GetWidth();
    else if (colonne->GetPlimFontTitre().Initialized())
      extras += ecart + zero;
    if (extras > 0) {
      // Both bounds rise, or the maximum could cut the title's extras off. With gaps of 3, two
      // buttons of 16 make extras 38, so neither bound stays under 41.
      minimum = std::max(minimum, ecart + extras);
      maximum = std::max(maximum, ecart + extras);
    }
  }
  if (ALargeur < minimum) ALargeur = minimum;
  if (ALargeur > maximum) ALargeur = maximum;
  return ALargeur;
}
