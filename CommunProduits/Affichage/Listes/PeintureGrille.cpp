// A frame of the grid: the paint matrix filled from the stored layout (one meta cell per visible
// cell, its record asked once of its column), then painted into the off-screen bitmap with the
// empty areas, the title line, the sort marks and the selection's outline around it.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

// Upper bound for either side of the off-screen bitmap; PeindreListe clamps to it.
constexpr int32_t kTailleMaxTrame = 65535;

// Reads a quadrant's first and last matrix index. False means the quadrant is absent or empty;
// both outputs have been written even then, so callers must not use them.
bool LireCadran(const TypeDelimiteurCadranMatrix& ALimites, TypeCadranMatrix ACadran,
                int32_t& ADebut, int32_t& AFin) {
  ADebut = ALimites.GetLimite(ACadran, lDebut);
  AFin = ALimites.GetLimite(ACadran, lFin);
  return ADebut >= 0 && AFin >= ADebut;
}

}  // namespace

void TVeskListe::Paint() {
  // The new frame covers the hover layer; the next move draws it again.
  FSurvolDessine = false;
  ReinitialiserSurvol();
  bool defaut = true;
  // The handler may clear the flag at phase 0 to replace the whole default drawing, including what
  // the host paints over the list. Presenting the frame and drawing the search overlay take place
  // in either case.
  if (SurPhaseDessin) SurPhaseDessin(this, 0, defaut);
  if (defaut) {
    PeindreListe();
    FListeHote->PeindreSurListe();
    bool apres = true;
    if (SurPhaseDessin) SurPhaseDessin(this, 2, apres);
  }
  Presenter();
  // The overlay goes on the control's own canvas after the frame has been presented, so it is not
  // part of the off-screen bitmap.
  DessinerSurcoucheRecherche(*GetCanvas());
}

// The order matters: the borders and the paint structure are given the draw info computed first.
// Paint does not call this but works from the stored result, so a change of columns, rows or sizes
// must be followed by this step before the frame can show it.
void TVeskListe::StockerAgencement() {
  CalcDrawInfo(FDrawInfo);
  CalculerConsignesBordures(FDrawInfo);
  CalculerStructurePeinture(FStructPaint, FDrawInfo);
}

// Resets the style and size but neither the face nor the colour, which remain the caller's to set.
// Zoom levels up to 1 add nothing to the size given by the table, and level 3 adds 2.
void TVeskListe::SetPoliceStandard() {
  TFont& police = *GetCanvasDessin()->GetFont();
  police.SetStyle(0);
  police.SetSize(TaillePoliceSelonZoom(GetNiveauZoomPolice(), fontDefault) +
                 std::max(FNiveauZoom, 1) - 1);
}

void TVeskListe::SetPoliceGras() {
  SetPoliceStandard();
  GetCanvasDessin()->GetFont()->SetStyle(fsBold);
}

void TVeskListe::MesurerChiffre() {
  SetPoliceStandard();
  FTailleChiffre = GetCanvasDessin()->TextExtent(u"0");
}

// Works out the borders each displayed column starts with. A column with all its borders keeps
// them. Another one, if vertical lines are on for its part of the grid, also gives up the border
// it shares with a neighbour that has dropped its own side: when column 1 has no right border,
// column 2 loses its left one.
void TVeskListe::CalculerConsignesBordures(const TListQovDrawInfo&) {
  const int32_t nombre = FColonnesAffichees.Count();
  FTabConsignes.assign(static_cast<size_t>(nombre), kToutesBordures);
  for (int32_t i = 0; i < nombre; ++i) {
    TypeCellBorders bordures = FColonnesAffichees[i]->Borders;
    const bool ligne = FOptions.Contient(i < FFixedCols ? goFixedVertLine : goVertLine);
    if (bordures != kToutesBordures && ligne) {
      if (i > 0 && !FColonnesAffichees[i - 1]->Borders.Contient(cbRight)) bordures.Exclure(cbLeft);
      if (i + 1 < nombre && i + 1 < FColCount - 1 &&
          !FColonnesAffichees[i + 1]->Borders.Contient(cbLeft))
        bordures.Exclure(cbRight);
    }
    FTabConsignes[static_cast<size_t>(i)] = bordures;
  }
}

// Translates the layout into matrix indices. Columns run left fixed, scrolling, then the host's
// right ones; rows run top fixed, data, then the host's bottom ones. A quadrant with nothing to
// show keeps no limits, which LireCadran reports as false. The matrix is resized at the end, once
// both counts are known.
void TVeskListe::CalculerStructurePeinture(TypeStructPaint& P, const TListQovDrawInfo& I) {
  P.FCadranMatrice.Reinitialiser();
  // A column cut by the edge has a partial index beyond the last complete one, so the greater of
  // the two is the last column to paint.
  const int32_t dernierFixe =
      std::max(I.GetIndexCol(pcLeft, vComplete), I.GetIndexCol(pcLeft, vPartielle));
  const int32_t derniereColonne =
      std::max(I.GetIndexCol(pcLeftCenter, vComplete), I.GetIndexCol(pcLeftCenter, vPartielle));
  // If the fixed columns are themselves cut, there is no room left for scrolling ones and their
  // quadrant stays empty.
  const bool fixesEntieres = I.GetIndexCol(pcLeft, vComplete) == I.GetIndexCol(pcLeft, vPartielle);
  int32_t colonnes = dernierFixe + 1;
  if (dernierFixe >= 0) P.FCadranMatrice.SetLimites(cmLeftFixed, 0, dernierFixe);
  if (fixesEntieres && FColCount > FFixedCols && GetLeftCol() >= FFixedCols &&
      dernierFixe < derniereColonne && I.ListBoundaryX > I.FixedBoundaryX) {
    const int32_t derniere = ColonneVisuelle(derniereColonne);
    P.FCadranMatrice.SetLimites(cmHorzNormal, FFixedCols, derniere);
    colonnes = derniere + 1;
  }
  const int32_t dernierDroite =
      std::max(I.GetIndexCol(pcRight, vComplete), I.GetIndexCol(pcRight, vPartielle));
  if (dernierDroite >= 0) {
    P.FCadranMatrice.SetLimites(cmRightFixed, colonnes, colonnes + dernierDroite);
    colonnes += dernierDroite + 1;
  }
  P.FNBColsVisible = std::clamp(colonnes, 0, FListeHote->NombreColonnesFixesDroite() + FColCount);

  P.FListYToRow.clear();
  // Rows without height get no entry, so a matrix row index is not a grid row number. With row 0
  // fixed, the list scrolled to row 10 and row 11 hidden, the entries begin 0, 10, 12.
  for (int32_t r = 0; r < FFixedRows && r < FRowCount; ++r)
    if (GetHauteurLigne(r) > 0) P.FListYToRow.push_back(r);
  if (!P.FListYToRow.empty())
    P.FCadranMatrice.SetLimites(cmTopFixed, 0, static_cast<int32_t>(P.FListYToRow.size()) - 1);
  const int32_t derniereLigne = std::max(I.GetIndexRow(plTopFixedCenter, vComplete),
                                         I.GetIndexRow(plTopFixedCenter, vPartielle));
  const int32_t debutNormal = static_cast<int32_t>(P.FListYToRow.size());
  if (I.ListBoundaryY > I.FixedBoundaryY)
    for (int32_t r = std::max(GetTopRow(), FFixedRows); r <= derniereLigne && r < FRowCount; ++r)
      if (GetHauteurLigne(r) > 0) P.FListYToRow.push_back(r);
  if (static_cast<int32_t>(P.FListYToRow.size()) > debutNormal)
    P.FCadranMatrice.SetLimites(cmVertNormal, debutNormal,
                                static_cast<int32_t>(P.FListYToRow.size()) - 1);
  const int32_t dernierBas =
      std::max(I.GetIndexRow(plBottomFixed, vComplete), I.GetIndexRow(plBottomFixed, vPartielle));
  if (dernierBas >= 0) {
    const int32_t debut = static_cast<int32_t>(P.FListYToRow.size());
    // Bottom rows are stored under the host's own index from 0, which can equal a grid row number.
    // The entries may then read 0, 10, 12, 0, 1, and the quadrant alone tells the two zeros apart.
    for (int32_t k = 0; k <= dernierBas; ++k) P.FListYToRow.push_back(k);
    P.FCadranMatrice.SetLimites(cmBottomFixed, debut, debut + dernierBas);
  }
  P.FNbRowsVisible = static_cast<int32_t>(P.FListYToRow.size());
  P.Redimensionner(P.FNbRowsVisible, P.FNBColsVisible);
  if (P.FNBColsVisible > 0)
    for (int32_t i = 0; i < P.FNbRowsVisible; ++i)
      P.FMatricesInfosCells[static_cast<size_t>(i)].Row = P.FListYToRow[static_cast<size_t>(i)];
}

// The search ends with the data rows, so a bottom row that carries the same number is not mistaken
// for a grid row. The answer is a matrix index, or -1 for a row not on screen.
int32_t TVeskListe::IndexLigneVisible(int32_t ARow) const {
  const TypeDelimiteurCadranMatrix& L = FStructPaint.FCadranMatrice;
  const int32_t fin = std::max(L.GetLimite(cmTopFixed, lFin), L.GetLimite(cmVertNormal, lFin));
  for (int32_t i = 0; i <= fin && i < FStructPaint.FNbRowsVisible; ++i)
    if (FStructPaint.FListYToRow[static_cast<size_t>(i)] == ARow) return i;
  return -1;
}

// Counterpart of IndexLigneVisible for the host's bottom rows; ARow is the host's index there, not
// a grid row.
int32_t TVeskListe::IndexLigneVisibleBas(int32_t ARow) const {
  int32_t debut = 0, fin = 0;
  if (!LireCadran(FStructPaint.FCadranMatrice, cmBottomFixed, debut, fin)) return -1;
  for (int32_t i = debut; i <= fin; ++i)
    if (FStructPaint.FListYToRow[static_cast<size_t>(i)] == ARow) return i;
  return -1;
}

void TVeskListe::PreparerLignes(TMetaInfosCell& AMeta, const TListQovDrawInfo& I, bool AVerticale,
                                bool AHorizontale, TColor ACouleur) {
  TRect& r = AMeta.FCellRect;
  // A record keeps its borders between frames: a line turned off must not stay drawn.
  AMeta.FWidthVert = AMeta.FWidthHorz = 0;
  AMeta.FTabLeftVertPoints.clear();
  // The rectangle is a reference to the cell's own, so a list breaker's cell really becomes
  // narrower and its lines below follow the new right edge.
  if (AMeta.FInfoCol && AMeta.FInfoCol->GetIsListBreaker()) r.Right -= 2 * FMargeCellule;
  // EffectiveHorzLineWidth is the thickness taken along X, hence the width of the vertical line.
  // That line runs down past the cell by the other thickness, and the horizontal one runs right in
  // the same way, so the two meet at the corner.
  if (AVerticale && I.EffectiveHorzLineWidth > 0) {
    AMeta.FWidthVert = I.EffectiveHorzLineWidth;
    AMeta.FColorVert = ACouleur;
    AMeta.FTabRightVertPoints = {TPoint{r.Right, r.Top},
                                 TPoint{r.Right, r.Bottom + I.EffectiveVertLineWidth}};
  }
  if (AHorizontale && I.EffectiveVertLineWidth > 0) {
    AMeta.FWidthHorz = I.EffectiveVertLineWidth;
    AMeta.FColorHorz = ACouleur;
    AMeta.FTabHorzPoints = {TPoint{r.Left, r.Bottom},
                            TPoint{r.Right + I.EffectiveHorzLineWidth, r.Bottom}};
  }
}

// Fills a data cell, with the cumulative information of its row taken into account. If the column
// accepts that information, its level decides whether the column is still asked for the record;
// otherwise the cell is filled as an ordinary one. The default position and rectangle are set
// before and after the column answers, since it receives the whole record by reference.
void TVeskListe::RemplirInfosCellule(TMetaInfosCell& AMeta, const TRect& ARect, uint32_t AArticle,
                                     const TLigneMetaInfosCells& ALigne, int32_t ACol,
                                     int32_t ARow) {
  AMeta.FNumeroArticle = AArticle;
  TypeInfosCell& info = AMeta.FInfosCell;
  if (AMeta.FInfoCol && ALigne.CumulRempli) {
    AMeta.FInfosCumul = ALigne.InfosCumul;
    AMeta.FInfosCumul.Initialized = true;
    // A column that does not take part in the cumulation drops back to the ordinary path, and what
    // the attempt left in the record is cleared.
    if (!CompleterCumulPeinture(AMeta.FInfoCol, AMeta.FInfosCumul, info, ACol)) {
      AMeta.FInfosCumul.Initialized = false;
      if (info.Initialized()) info.Reinitialiser();
    }
  }
  info.DefaultsProps(ARect, {ACol, ARow});
  // Without a column or a record number there is nobody to ask, and the cell keeps its defaults.
  if (!AMeta.FInfoCol || AArticle == 0) return;
  const auto remplir = [&] {
    // The column works on a copy of the state. Of its changes, two are carried over: not editable,
    // which goes into the record, and deactivated, which goes into the cell's state.
    TListQovDrawState etat = AMeta.FState;
    const TypeCellBorders bordures = info.Borders;
    AMeta.FResultatGetInfosCell = AMeta.FInfoCol->GetInfosCell(AArticle, etat, info);
    // A column that answers false may already have touched the borders, so those assigned by the
    // layout are put back.
    if (!AMeta.FResultatGetInfosCell) info.Borders = bordures;
    info.DefaultsProps(ARect, {ACol, ARow});
    if (AMeta.FResultatGetInfosCell && !info.NonEditable)
      info.NonEditable = etat.Contient(TQovDrawState::gdNotEditable);
    // A column may deactivate its cell.
    if (AMeta.FResultatGetInfosCell && etat.Contient(TQovDrawState::gdDeactivate))
      AMeta.FState.Inclure(TQovDrawState::gdDeactivate);
  };
  const TypeInfoCumul& cumul = AMeta.FInfosCumul;
  if (cumul.Initialized) {
    TListQovDrawState& etat = AMeta.FState;
    // Rows below the maximum level have the first alternate shade, and their editing depends on
    // the cumulation's option rather than on the cell.
    if (cumul.FLevel < cumul.FLevelMax) {
      etat.Exclure(TQovDrawState::gdAlternate2);
      etat.Inclure(TQovDrawState::gdAlternate1);
    }
    const bool editable = cumul.FLevel < cumul.FLevelMax ? cumul.OptionsCumul.Contient(ocEditable)
                                                         : !info.NonEditable;
    if (editable)
      etat.Exclure(TQovDrawState::gdNotEditable);
    else
      etat.Inclure(TQovDrawState::gdNotEditable);
    etat.Exclure(TQovDrawState::gdFixed);
    // Rows below the maximum level stop here: their content is what CompleterCumulPeinture put in
    // the record.
    if (cumul.FLevel != cumul.FLevelMax) return;
    if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcLigneCustom ||
        cumul.DessinCumul == dcTitre) {
      // The record may have been filled already while the cumulation was completed; asking the
      // column again would overwrite it.
      if (!info.Initialized()) remplir();
    } else if (cumul.FCelluleCumul != ccRepetition) {
      if (cumul.CustomLastLevelOrRepetitionIndent <= 0) {
        // Without an indent the cell is emptied and filled afresh from the column. With one, the
        // record is kept and the column is asked only if it is still empty. A repetition cell
        // reaches neither branch.
        info.Reinitialiser();
        remplir();
      } else {
        EtatDessinInfos(info, etat);
        if (!info.Initialized()) remplir();
      }
    }
  } else {
    remplir();
  }
  if (AMeta.FResultatGetInfosCell) EtatDessinInfos(info, AMeta.FState);
}

// Places the matrix columns and rows in the frame, then fills one record per visible cell in three
// steps: content and state, then the cells that take over a missing line, then the host's right
// and bottom parts. It relies on PeindreListe having invalidated the records, because covered
// cells are recognised by not being initialised.
void TVeskListe::RemplirMatrice(const TListQovDrawInfo& I) {
  TypeStructPaint& P = FStructPaint;
  const int32_t ligneX = I.EffectiveHorzLineWidth;
  const int32_t ligneY = I.EffectiveVertLineWidth;
  const TypeDelimiteurCadranMatrix& L = P.FCadranMatrice;

  // Where each matrix column and row lies in the frame.
  std::vector<TypePlaceColonne> colonnes;
  int32_t debut = 0, fin = 0;
  int32_t x = 0;
  if (LireCadran(L, cmLeftFixed, debut, fin))
    for (int32_t j = debut; j <= fin; ++j) {
      // The drawn width is cut at the boundary while x advances by the full width, so a column
      // lying wholly beyond it comes out with width 0 rather than a negative one.
      const int32_t largeur = std::min(GetColWidths(j), I.FixedBoundaryX - x);
      colonnes.push_back({j, x, std::max(largeur, 0)});
      x += GetColWidths(j) + ligneX;
    }
  x = I.FixedBoundaryX;
  if (LireCadran(L, cmHorzNormal, debut, fin))
    for (int32_t j = debut; j <= fin; ++j) {
      // Turns a matrix index into a grid column. With one fixed column and the list scrolled to
      // column 5, matrix columns 1 to 4 are grid columns 5 to 8.
      const int32_t c = j - FFixedCols + GetLeftCol();
      const int32_t largeur = std::min(GetColWidths(c), I.ListBoundaryX - x);
      colonnes.push_back({c, x, std::max(largeur, 0)});
      x += GetColWidths(c) + ligneX;
    }
  std::vector<TypePlaceLigne> lignes;
  int32_t y = 0;
  if (LireCadran(L, cmTopFixed, debut, fin))
    for (int32_t i = debut; i <= fin && i < P.FNbRowsVisible; ++i) {
      const int32_t r = P.FListYToRow[static_cast<size_t>(i)];
      lignes.push_back({r, y, GetHauteurLigne(r)});
      y += GetHauteurLigne(r) + ligneY;
    }
  y = I.FixedBoundaryY;
  if (LireCadran(L, cmVertNormal, debut, fin))
    for (int32_t i = debut; i <= fin && i < P.FNbRowsVisible; ++i) {
      const int32_t r = P.FListYToRow[static_cast<size_t>(i)];
      // A data row is cut at the list's boundary here; PeindreCelluleMatrice works out its full
      // height again to lay out the text.
      lignes.push_back({r, y, std::max(std::min(GetHauteurLigne(r), I.ListBoundaryY - y), 0)});
      y += GetHauteurLigne(r) + ligneY;
    }

  // A structure older than the columns or rows paints only what both still hold.
  const int32_t nombreColonnes = std::min(static_cast<int32_t>(colonnes.size()), P.FNBColsVisible);
  const int32_t nombreLignesHaut = std::min(static_cast<int32_t>(lignes.size()), P.FNbRowsVisible);
  const int32_t premiereDonnee = L.GetLimite(cmVertNormal, lDebut);
  TQovDrawState alternance = TQovDrawState::gdAlternate1;
  const bool avecCreation = FQovOptions.Contient(AvecCreation);
  // -1 equals no grid row, so the comparisons with it below fail when there is no creation row.
  const int32_t ligneCreation = avecCreation ? FFixedRows - 1 : -1;
  for (int32_t i = 0; i < nombreLignesHaut; ++i) {
    const TypePlaceLigne& ligne = lignes[static_cast<size_t>(i)];
    TLigneMetaInfosCells& metaLigne = P.FMatricesInfosCells[static_cast<size_t>(i)];
    const bool donnee = premiereDonnee >= 0 && i >= premiereDonnee;
    // The row records are reused from frame to frame, so the number and the cumulation of the
    // former row are cleared first.
    metaLigne.NumeroArticle = 0;
    metaLigne.CumulRempli = false;
    metaLigne.InfosCumul = {};
    if (donnee && GetNumeroArticle(ligne.Row, metaLigne.NumeroArticle, false)) {
      metaLigne.InfosCumul.NumeroArticle = metaLigne.NumeroArticle;
      metaLigne.CumulRempli =
          FInterfaceur->GetInfosCumul(metaLigne.NumeroArticle, metaLigne.InfosCumul);
      // Set once more because GetInfosCumul receives the structure by reference and could have
      // changed the number.
      metaLigne.InfosCumul.NumeroArticle = metaLigne.NumeroArticle;
    }
    if (donnee) {
      // Shades alternate from the first data row on screen, and a row below the maximum level
      // restarts them. Three rows with such a one in the middle get shades 1, 1, 2.
      if (i > premiereDonnee)
        alternance = alternance == TQovDrawState::gdAlternate1 ? TQovDrawState::gdAlternate2
                                                               : TQovDrawState::gdAlternate1;
      if (metaLigne.CumulRempli && metaLigne.InfosCumul.FLevel < metaLigne.InfosCumul.FLevelMax)
        alternance = TQovDrawState::gdAlternate1;
    }
    for (int32_t j = 0; j < nombreColonnes; ++j) {
      const TypePlaceColonne& colonne = colonnes[static_cast<size_t>(j)];
      TMetaInfosCell& meta = metaLigne.Cellules[static_cast<size_t>(j)];
      const bool fixe = colonne.Col < FFixedCols;
      TRect rect{colonne.Gauche, ligne.Haut, colonne.Gauche + colonne.Largeur,
                 ligne.Haut + ligne.Hauteur};
      meta.FInitialized = true;
      meta.FInfoCol = GetInfoColonneAffichee(colonne.Col);
      meta.FLeftCol = meta.FRightCol = colonne.Col;
      meta.FCadran = cCentral;
      meta.FAlternance = alternance;
      int32_t colonneDebut = colonne.Col;
      if (donnee) {
        // Merged cells: the span's first shown cell takes the span; the others are covered.
        TypeSpanCellule span;
        int32_t visuelle = j;
        // A span stays within its own part: one that begins in the fixed columns ends with them at
        // the latest, and one in the scrolling columns stops at the last matrix column of the
        // grid, short of the host's right ones.
        const int32_t limite = fixe ? L.GetLimite(cmLeftFixed, lFin) : nombreColonnes - 1;
        if (FusionCellules && GetSpanPeinture(colonne.Col, ligne.Row, span, visuelle, limite) &&
            visuelle > j) {
          const TypePlaceColonne& derniere = colonnes[static_cast<size_t>(visuelle)];
          // The right edge is that of the last column shown, so the span also takes in the lines
          // between its columns.
          rect.Right = derniere.Gauche + derniere.Largeur;
          meta.FPropagateToJ = visuelle;
          meta.FRightCol = span.Derniere;
          // The span's first column may be scrolled out of view. Selection, position and content
          // all go by that column, not by the one the cell is drawn from.
          colonneDebut = span.Premiere;
        }
        meta.FState = {};
        if (fixe) {
          meta.FState.Inclure(TQovDrawState::gdFixed);
          meta.FState.Inclure(TQovDrawState::gdNotEditable);
        }
        meta.FState.Inclure(alternance);
        const TListCoord cellule{colonneDebut, ligne.Row};
        // In cell mode the cell itself is tested; in row mode the grid row is first converted to a
        // data row.
        const bool selectionnee =
            FOptions.Contient(goCellSelect)
                ? EstCelluleSelectionnee(cellule)
                : ligne.Row >= FFixedRows && EstLigneSelectionnee(LigneDonnees(ligne.Row));
        // The cell being edited is not shown as selected.
        if (!FQovOptions.Contient(SansSelection) && selectionnee &&
            !(FEnEdition && FCelluleEditee == cellule))
          meta.FState.Inclure(TQovDrawState::gdSelected);
        if (meta.FInfoCol && !meta.FInfoCol->GetEditable())
          meta.FState.Inclure(TQovDrawState::gdNotEditable);
      } else {
        meta.FState = {TQovDrawState::gdFixed, TQovDrawState::gdNotEditable};
      }
      meta.AssignPosCellRect(colonneDebut, ligne.Row, rect);
      // The borders are set before the cell is filled: RemplirInfosCellule saves them to restore
      // them if the column answers false, and a column that answers true may replace them. A
      // column beyond the table has all its borders.
      meta.FInfosCell.Borders = colonne.Col < static_cast<int32_t>(FTabConsignes.size())
                                    ? FTabConsignes[static_cast<size_t>(colonne.Col)]
                                    : kToutesBordures;
      if (donnee) {
        RemplirInfosCellule(meta, rect, metaLigne.NumeroArticle, metaLigne, colonneDebut,
                            ligne.Row);
      } else {
        meta.FResultatGetInfosCell = false;
        meta.FInfosCell.DefaultsProps(rect, {colonneDebut, ligne.Row});
      }
      meta.FBrushColor = CouleurEtat(meta.FState);
      meta.FFontColor = CouleurPoliceSelonTheme(meta.FState, clNone);
      const bool lignesFixes = fixe || !donnee;
      PreparerLignes(meta, I, FOptions.Contient(lignesFixes ? goFixedVertLine : goVertLine),
                     FOptions.Contient(lignesFixes ? goFixedHorzLine : goHorzLine),
                     lignesFixes ? FCouleurLignesFixes : FCouleurLignes);
      // A list breaker's cell was made narrower, so the line at its former right edge is drawn by
      // the following cell, as a left line. This must come after PreparerLignes, which clears
      // those points.
      if (j > 0 && colonnes[static_cast<size_t>(j - 1)].Col < FColonnesAffichees.Count() &&
          GetInfoColonneAffichee(colonnes[static_cast<size_t>(j - 1)].Col)->GetIsListBreaker())
        meta.FTabLeftVertPoints = {TPoint{rect.Left - ligneX, rect.Top},
                                   TPoint{rect.Left - ligneX, rect.Bottom + ligneY}};
      const int32_t couvertes = meta.FPropagateToJ;
      if (couvertes > j) {
        // The covered cells stay in the matrix, marked, and take the span's borders.
        for (int32_t k = j + 1; k <= couvertes; ++k) {
          // FInitialized is not set for a covered cell, and the passes that follow skip records
          // without it. The column -1 in its position marks it as having no place of its own.
          TMetaInfosCell& couverte = metaLigne.Cellules[static_cast<size_t>(k)];
          couverte.FPositionCell = {-1, ligne.Row};
          couverte.FInfoCol = GetInfoColonneAffichee(colonnes[static_cast<size_t>(k)].Col);
          couverte.FInfosCell.Borders = meta.FInfosCell.Borders;
          couverte.FNumeroArticle = metaLigne.NumeroArticle;
        }
        // Leaves j on the last covered column, and the loop's increment then moves past the span.
        j = couvertes;
      }
    }
  }

  // Over a missing line, the cell takes its place; then the title rows' colours.
  for (int32_t i = 0; i < nombreLignesHaut; ++i) {
    // A second pass is needed because a column's answer may have changed the borders while the
    // cells were being filled. It covers the grid's own cells only; the host's parts are filled
    // afterwards and keep their lines.
    TLigneMetaInfosCells& metaLigne = P.FMatricesInfosCells[static_cast<size_t>(i)];
    const bool titre = metaLigne.Row < FFixedRows && metaLigne.Row != ligneCreation;
    for (int32_t j = 0; j < nombreColonnes; ++j) {
      TMetaInfosCell& meta = metaLigne.Cellules[static_cast<size_t>(j)];
      if (!meta.FInitialized) continue;
      const TypeCellBorders& bordures = meta.FInfosCell.Borders;
      // With a line one pixel wide, a cell from 0 to 80 without a right border becomes 0 to 81,
      // and setting the width to 0 stops PeindreCelluleMatrice from drawing the line.
      if (!bordures.Contient(cbRight) && meta.FWidthVert > 0) {
        meta.FCellRect.Right += meta.FWidthVert;
        meta.FWidthVert = 0;
      }
      if (!bordures.Contient(cbBottom) && meta.FWidthHorz > 0) {
        meta.FCellRect.Bottom += meta.FWidthHorz;
        meta.FWidthHorz = 0;
      }
      // The record holds its own copy of the rectangle, which has to follow the enlarged one.
      meta.FInfosCell.DefaultsProps(meta.FCellRect, {meta.FPositionCell.X, meta.FPositionCell.Y});
      if (NiveauxEnColonnes && j == 0) {
        meta.FBrushColor = FCouleurFixe;
        meta.FWidthVert = 0;
      }
      if (metaLigne.Row == ligneCreation) meta.FBrushColor = FCouleurCreation;
      // The title colours come last, so they replace those chosen above. The creation row is
      // excluded although it is also a fixed row.
      if (titre) {
        meta.FBrushColor = FCouleurTitre;
        meta.FFontColor = GetCouleurTexte(true);
      }
    }
  }
  RemplirPartiesHote(I, colonnes, nombreColonnes, lignes, nombreLignesHaut);
}

// Fills one cell of the host's right or bottom parts, with ARemplir choosing which question the
// column is asked. A null column is not asked, and the cell keeps its default content but still
// gets a background and lines. The column's changes to the state are made on a copy and dropped.
void TVeskListe::RemplirCelluleHote(TMetaInfosCell& AMeta, const TListQovDrawInfo& I,
                                    TAbstractInfoColonne* AColonne, TypeCadran ACadran,
                                    TListCoord APosition, const TRect& ARect,
                                    TListQovDrawState AEtat, const TRemplirCelluleHote& ARemplir) {
  AMeta.FInitialized = true;
  AMeta.FInfoCol = AColonne;
  AMeta.FCadran = ACadran;
  AMeta.FLeftCol = AMeta.FRightCol = APosition.X;
  AMeta.AssignPosCellRect(APosition.X, APosition.Y, ARect);
  AMeta.FState = AEtat;
  AMeta.FInfosCell.DefaultInfoCell(ARect, {APosition.X, APosition.Y});
  TListQovDrawState etat = AEtat;
  AMeta.FResultatGetInfosCell = AColonne && ARemplir(*AColonne, etat, AMeta.FInfosCell);
  if (AMeta.FResultatGetInfosCell) {
    AMeta.FInfosCell.DefaultsProps(ARect, {APosition.X, APosition.Y});
    EtatDessinInfos(AMeta.FInfosCell, AMeta.FState);
  }
  AMeta.FBrushColor = CouleurEtat(AMeta.FState);
  AMeta.FFontColor =
      ACadran == cFooter ? FCouleurLignes : CouleurPoliceSelonTheme(AMeta.FState, clNone);
  PreparerLignes(AMeta, I, FOptions.Contient(goFixedVertLine), FOptions.Contient(goFixedHorzLine),
                 FCouleurLignesFixes);
}

// Fills the right columns beside the rows, then the bottom rows under the columns, and finally the
// corner where both meet. It runs at the end of RemplirMatrice because it reads the record numbers
// stored there for the rows.
void TVeskListe::RemplirPartiesHote(const TListQovDrawInfo& I,
                                    const std::vector<TypePlaceColonne>& AColonnes,
                                    int32_t ANombreColonnes,
                                    const std::vector<TypePlaceLigne>& ALignes,
                                    int32_t ANombreLignes) {
  TypeStructPaint& P = FStructPaint;
  const TypeDelimiteurCadranMatrix& L = P.FCadranMatrice;
  const int32_t ligneX = I.EffectiveHorzLineWidth;
  const int32_t ligneY = I.EffectiveVertLineWidth;
  const TListQovDrawState fixe{TQovDrawState::gdFixed, TQovDrawState::gdNotEditable};
  // The right columns from the right edge leftwards, as the layout places them; a right column
  // of index k is grid column ColCount + k.
  std::vector<TypePlaceColonne> droites;
  int32_t debutDroite = 0, finDroite = -1;
  if (LireCadran(L, cmRightFixed, debutDroite, finDroite)) {
    int32_t gauche = I.CoinFixeDroitX;
    const int32_t nombre = FListeHote->NombreColonnesFixesDroite();
    for (int32_t k = 0; k <= finDroite - debutDroite && k < nombre; ++k) {
      int32_t largeur = 0;
      if (!FListeHote->LargeurColonneFixeDroite(k, largeur)) largeur = 0;
      // The column ends where the previous one began, less a line. From a corner at 500, widths 60
      // and 40 with a line of 1 give 440 to 500 and 399 to 439. The last column takes off no line
      // after it.
      const int32_t droite = gauche;
      gauche -= largeur;
      // A column that would reach into the list's own area is cut at its boundary, down to width
      // 0.
      const int32_t bord = std::max(gauche, I.ListBoundaryX);
      droites.push_back({k, bord, std::max(droite - bord, 0)});
      if (k < nombre - 1) gauche -= ligneX;
    }
  }
  std::vector<TypePlaceLigne> bas;
  int32_t debutBas = 0, finBas = -1;
  if (LireCadran(L, cmBottomFixed, debutBas, finBas)) {
    int32_t y = I.ListBoundaryY;
    for (int32_t i = debutBas; i <= finBas && i < P.FNbRowsVisible; ++i) {
      const int32_t k = P.FListYToRow[static_cast<size_t>(i)];
      const int32_t hauteur = FListeHote->HauteurLigneFixeBas(k);
      bas.push_back({k, y, std::max(std::min(hauteur, I.CoinFixeDroitY - y), 0)});
      // A row without height keeps its matrix row, so that indices still match the host's, but
      // takes up neither space nor a line.
      if (hauteur > 0) y += hauteur + ligneY;
    }
  }
  const int32_t premiereDonnee = L.GetLimite(cmVertNormal, lDebut);
  for (size_t d = 0; d < droites.size(); ++d) {
    const TypePlaceColonne& droite = droites[d];
    const int32_t j = debutDroite + static_cast<int32_t>(d);
    TAbstractInfoColonne* colonne = FListeHote->ColonneFixeDroite(droite.Col);
    for (int32_t i = 0; i < ANombreLignes; ++i) {
      const TypePlaceLigne& ligne = ALignes[static_cast<size_t>(i)];
      TLigneMetaInfosCells& metaLigne = P.FMatricesInfosCells[static_cast<size_t>(i)];
      const TRect rect{droite.Gauche, ligne.Haut, droite.Gauche + droite.Largeur,
                       ligne.Haut + ligne.Hauteur};
      const bool donnee = premiereDonnee >= 0 && i >= premiereDonnee;
      // The number is 0 for title rows; those go to the title question, which does not use it.
      const uint32_t article = metaLigne.NumeroArticle;
      const int32_t k = droite.Col;
      RemplirCelluleHote(
          metaLigne.Cellules[static_cast<size_t>(j)], I, colonne, cRight,
          {FColCount + k, ligne.Row}, rect, fixe,
          [donnee, article, k](TAbstractInfoColonne& C, TListQovDrawState& E, TypeInfosCell& R) {
            return donnee ? C.GetFixedInfosCell(article, fckFixedRightCol, k, E, R)
                          : C.GetTitleInfosCellAtypique(k, E, R);
          });
    }
  }
  for (size_t b = 0; b < bas.size(); ++b) {
    const TypePlaceLigne& ligne = bas[b];
    TLigneMetaInfosCells& metaLigne =
        P.FMatricesInfosCells[static_cast<size_t>(debutBas + static_cast<int32_t>(b))];
    const int32_t k = ligne.Row;
    for (int32_t j = 0; j < ANombreColonnes; ++j) {
      const TypePlaceColonne& colonne = AColonnes[static_cast<size_t>(j)];
      TAbstractInfoColonne* objet = GetInfoColonneAffichee(colonne.Col);
      TListQovDrawState etat = fixe;
      // Under the scrolling columns a bottom cell is not in the fixed state, and it is marked not
      // editable only when its column is.
      if (colonne.Col >= FFixedCols)
        etat = objet && !objet->GetEditable() ? TListQovDrawState{TQovDrawState::gdNotEditable}
                                              : TListQovDrawState{};
      const TRect rect{colonne.Gauche, ligne.Haut, colonne.Gauche + colonne.Largeur,
                       ligne.Haut + ligne.Hauteur};
      RemplirCelluleHote(metaLigne.Cellules[static_cast<size_t>(j)], I, objet, cBottom,
                         {colonne.Col, k}, rect, etat,
                         [k](TAbstractInfoColonne& C, TListQovDrawState& E, TypeInfosCell& R) {
                           return C.GetFixedInfosCell(0, fckFixedBottomRow, k, E, R);
                         });
    }
    for (size_t d = 0; d < droites.size(); ++d) {
      const TypePlaceColonne& droite = droites[d];
      const TRect rect{droite.Gauche, ligne.Haut, droite.Gauche + droite.Largeur,
                       ligne.Haut + ligne.Hauteur};
      const int32_t index = droite.Col;
      RemplirCelluleHote(
          metaLigne.Cellules[static_cast<size_t>(debutDroite + static_cast<int32_t>(d))], I,
          FListeHote->ColonneFixeDroite(index), cFooter, {FColCount + index, k}, rect, fixe,
          [index](TAbstractInfoColonne& C, TListQovDrawState& E, TypeInfosCell& R) {
            return C.GetFixedInfosCell(0, fckFooter, index, E, R);
          });
    }
  }
}

// Draws a cell's lines, then its background, then its content. Records not initialised, such as
// cells covered by a span, are skipped.
void TVeskListe::PeindreCelluleMatrice(const TListQovDrawInfo& I, TMetaInfosCell& AMeta) {
  if (!AMeta.FInitialized) return;
  TCanvas& canvas = *GetCanvasDessin();
  if (AMeta.FWidthVert > 0) {
    canvas.GetPen()->SetWidth(AMeta.FWidthVert);
    canvas.GetPen()->SetColor(AMeta.FColorVert);
    canvas.MoveTo(AMeta.FTabRightVertPoints[0].X, AMeta.FTabRightVertPoints[0].Y);
    canvas.LineTo(AMeta.FTabRightVertPoints[1].X, AMeta.FTabRightVertPoints[1].Y);
    // The left line shares the pen of the right one, so it appears only in a cell whose right line
    // has a width.
    if (AMeta.FTabLeftVertPoints.size() == 2) {
      canvas.MoveTo(AMeta.FTabLeftVertPoints[0].X, AMeta.FTabLeftVertPoints[0].Y);
      canvas.LineTo(AMeta.FTabLeftVertPoints[1].X, AMeta.FTabLeftVertPoints[1].Y);
    }
  }
  if (AMeta.FWidthHorz > 0) {
    canvas.GetPen()->SetWidth(AMeta.FWidthHorz);
    canvas.GetPen()->SetColor(AMeta.FColorHorz);
    canvas.MoveTo(AMeta.FTabHorzPoints[0].X, AMeta.FTabHorzPoints[0].Y);
    canvas.LineTo(AMeta.FTabHorzPoints[1].X, AMeta.FTabHorzPoints[1].Y);
  }
  // The lines may have used a thicker pen; the content starts from a width of 1.
  canvas.GetPen()->SetWidth(1);
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(AMeta.FBrushColor);
  canvas.FillRect(AMeta.FCellRect);
  // A title painted before leaves the grid's own font: each cell starts from the zoomed one.
  SetPoliceStandard();
  canvas.GetFont()->SetColor(AMeta.FFontColor);
  // A row cut by the list's boundary is laid out in its full height and drawn only where it
  // shows: centred in its cut part, its text would climb over the row above.
  const TRect visible = AMeta.FCellRect;
  // Recovers the full bottom of a cut row: a row 20 high starting at 390 with the boundary at 400
  // shows 390 to 400 and is laid out down to 410. The host's bottom rows are left out because
  // their position holds the host's index, which GetHauteurLigne would take for a grid row.
  int32_t bas = visible.Bottom;
  if (AMeta.FCadran <= cRight && visible.Bottom >= I.ListBoundaryY &&
      visible.Top < I.ListBoundaryY && AMeta.FPositionCell.Y >= 0)
    bas = std::max(bas, visible.Top + GetHauteurLigne(AMeta.FPositionCell.Y));
  if (bas == visible.Bottom) {
    DessinerCellule(I, AMeta);
    return;
  }
  const TRect rectInfos = AMeta.FInfosCell.FCellRect;
  const HDC dc = canvas.GetHandle();
  const int sauve = SaveDC(dc);
  // The clipping keeps the full-height drawing inside the part that shows, so it does not run over
  // the rows below the list.
  IntersectClipRect(dc, visible.Left, visible.Top, visible.Right, visible.Bottom);
  // Both rectangles must return to the visible ones, also after an exception: the outlines and the
  // sort marks read FCellRect later in the frame.
  const auto retablir = [&] {
    AMeta.FCellRect = visible;
    AMeta.FInfosCell.FCellRect = rectInfos;
    if (sauve != 0) RestoreDC(dc, sauve);
  };
  AMeta.FCellRect.Bottom = bas;
  AMeta.FInfosCell.FCellRect.Bottom = std::max(rectInfos.Bottom, bas);
  try {
    DessinerCellule(I, AMeta);
  } catch (...) {
    retablir();
    throw;
  }
  retablir();
}

// Paints the filled matrix, first the grid's own columns row by row, then the host's right
// columns, then its bottom rows. The corner cells belong to the right columns' loop, which goes
// over all visible rows, so the last loop stops at the grid's last column.
void TVeskListe::PeindreMatrice(TypeStructPaint& P) {
  GetCanvasDessin()->GetFont()->Assign(*GetFont());
  SetPoliceStandard();
  const TypeDelimiteurCadranMatrix& L = P.FCadranMatrice;
  const int32_t derniereLigne =
      std::max(L.GetLimite(cmTopFixed, lFin), L.GetLimite(cmVertNormal, lFin));
  const int32_t derniereColonne =
      std::max(L.GetLimite(cmLeftFixed, lFin), L.GetLimite(cmHorzNormal, lFin));
  const int32_t premiereDonnee = L.GetLimite(cmVertNormal, lDebut);
  bool annonce = false;
  for (int32_t i = 0; i <= derniereLigne && i < P.FNbRowsVisible; ++i) {
    TLigneMetaInfosCells& ligne = P.FMatricesInfosCells[static_cast<size_t>(i)];
    // The host's sequential cursor moves with the rows: saved and put on the first data row, then
    // advanced once before each following one. Skipping a call would leave it out of step with the
    // row painted. Title rows do not move it, and the test on the last column protects the reading
    // of the first cell.
    if (premiereDonnee >= 0 && i >= premiereDonnee && derniereColonne >= 0) {
      const TListCoord premiere{ligne.Cellules[0].FPositionCell.X, ligne.Row};
      if (!annonce) {
        FListeHote->SurSauverPointeurs();
        FListeHote->SurAccederAuPremier(premiere);
        annonce = true;
      } else {
        FListeHote->SurAvancer(premiere);
      }
    }
    for (int32_t j = 0; j <= derniereColonne && j < P.FNBColsVisible; ++j)
      PeindreCelluleMatrice(FDrawInfo, ligne.Cellules[static_cast<size_t>(j)]);
  }
  // The host's right columns on every row, then its bottom rows under the grid's columns.
  int32_t debut = 0, fin = 0;
  if (LireCadran(L, cmRightFixed, debut, fin))
    for (int32_t i = 0; i < P.FNbRowsVisible; ++i)
      for (int32_t j = debut; j <= fin && j < P.FNBColsVisible; ++j)
        PeindreCelluleMatrice(
            FDrawInfo,
            P.FMatricesInfosCells[static_cast<size_t>(i)].Cellules[static_cast<size_t>(j)]);
  if (LireCadran(L, cmBottomFixed, debut, fin))
    for (int32_t i = debut; i <= fin && i < P.FNbRowsVisible; ++i)
      for (int32_t j = 0; j <= derniereColonne && j < P.FNBColsVisible; ++j)
        PeindreCelluleMatrice(
            FDrawInfo,
            P.FMatricesInfosCells[static_cast<size_t>(i)].Cellules[static_cast<size_t>(j)]);
  // The cursor is restored only if it was saved, which a frame without data rows does not do.
  if (annonce) FListeHote->SurRestaurerPointeurs();
}

// Builds a frame in the off-screen bitmap, or on a canvas set from outside. It refuses to run
// during a host callback or inside itself, invalidates the old records, sizes the bitmap, and then
// fills, paints and finishes around the cells. The ways out after FEnPeinture is set clear it
// again; left set, it would make later frames count as nested and paint nothing.
void TVeskListe::PeindreListe() {
  if (FDansRappelHote) return;
  // A paint asked for while one is running is counted but not carried out, since both would work
  // on the same matrix and canvas.
  if (FEnPeinture) {
    ++FPeinturesImbriquees;
    return;
  }
  // Records survive from one frame to the next, so they are invalidated before any is filled;
  // otherwise cells no longer filled could be painted with old content.
  for (TLigneMetaInfosCells& ligne : FStructPaint.FMatricesInfosCells)
    for (TMetaInfosCell& meta : ligne.Cellules) meta.Invalider();
  FEnPeinture = true;
  AppliquerJeuCouleurs(JeuCouleurs);
  const bool active = FEnEdition || Focused() || FListeHote->ListeActive();
  // The selection fades to a pastel when neither the grid, its editing nor the host's list is
  // active.
  FCouleurSelectionTrame = active ? GetCouleurSelection() : CouleurPastel(GetCouleurSelection());
  FHintsCellules.clear();
  FProcedures->OublierDocumentsHtmlDessines();

  const TListQovDrawInfo& I = FDrawInfo;
  FTrame.SetSize(
      std::clamp(std::max(I.ListWidth, GetLargeurColonnesVisibles(I)), 0, kTailleMaxTrame),
      std::clamp(I.ListHeight, 0, kTailleMaxTrame));
  // A list without room has nothing to draw, and an empty bitmap no painter.
  if (FTrame.GetWidth() == 0 || FTrame.GetHeight() == 0) {
    FEnPeinture = false;
    FPeinturesImbriquees = 0;
    return;
  }
  // The frame's bitmap unless a capture was set from outside.
  const bool surTrame = !FCanvasDessin;
  // A canvas lent for this frame is taken back on both ways out, whereas one set from outside is
  // left in place.
  if (surTrame) FCanvasDessin = FTrame.GetCanvas();
  TCanvas& canvas = *GetCanvasDessin();
  try {
    canvas.GetFont()->Assign(*GetFont());
    MesurerChiffre();
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(FCouleurFixe);
    canvas.FillRect({0, 0, FTrame.GetWidth(), FTrame.GetHeight()});
    bool cellules = true;
    // At phase 1 the handler may refuse the cells; the background is already there, and the veil
    // of a disabled list is still applied.
    if (SurPhaseDessin) SurPhaseDessin(this, 1, cellules);
    if (cellules) {
      // A capture onto another canvas leaves the cells' controls on screen as they are.
      if (surTrame) MasquerControlesCellules();
      RemplirMatrice(I);
      PeindreMatrice(FStructPaint);
      PeindreAutourDesCellules();
    }
  } catch (...) {
    if (surTrame) FCanvasDessin = nullptr;
    FEnPeinture = false;
    FPeinturesImbriquees = 0;
    throw;
  }
  FEnPeinture = false;
  FPeinturesImbriquees = 0;
  canvas.GetBrush()->SetColor(FCouleurFixe);
  // A list reduced to its creation row, the single fixed row, gets no veil.
  if (!GetEnabled() && VoileSiDesactive && !(FFixedRows == 1 && FQovOptions.Contient(AvecCreation)))
    canvas.FillRectAlpha({0, 0, I.ListWidth, I.ListHeight}, 0xC0C0C0, 80);
  if (surTrame) FCanvasDessin = nullptr;
}

// Completes the frame once the cells are painted: the empty areas, the boundary lines, the
// creation row, the title line, the sort marks, the selection and the highlights. The highlight
// comes last because it is translucent and tints what lies under it.
void TVeskListe::PeindreAutourDesCellules() {
  const TListQovDrawInfo& I = FDrawInfo;
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(FCouleurFixe);
  // The empty area on the right exists only if the last right column ends before the list does;
  // the next test does the same for the bottom.
  if (I.CoinFixeDroitX < I.ListWidth)
    canvas.FillRect({GetLargeurColonnesVisibles(I), 0, I.ListWidth, I.CoinFixeDroitY});
  if (I.CoinFixeDroitY < I.ListHeight)
    canvas.FillRect({0, I.CoinFixeDroitY + I.EffectiveVertLineWidth, I.ListWidth, I.ListHeight});
  canvas.GetPen()->SetColor(FCouleurLignes);
  canvas.GetPen()->SetWidth(1);
  if (FListeHote->NombreLignesFixesBas() > 0) {
    canvas.MoveTo(0, I.ListBoundaryY);
    canvas.LineTo(I.ListWidth, I.ListBoundaryY);
  }
  if (FListeHote->NombreColonnesFixesDroite() > 0) {
    canvas.MoveTo(I.ListBoundaryX, I.FixedBoundaryY);
    canvas.LineTo(I.ListBoundaryX, I.CoinFixeDroitY);
  }
  if (FQovOptions.Contient(AvecCreation)) PeindreLigneCreation();
  // Only the creation row above the cells: no titles, marks nor outline.
  if (FFixedRows == 1 && FQovOptions.Contient(AvecCreation)) return;
  if (FFixedRows > 0) {
    const int32_t y = GetHauteurBandeTitre(I);
    bool aucune = true;
    for (TAbstractInfoColonne* colonne : FColonnesAffichees) {
      const TRect& rect = colonne->GetDisplayRect();
      // An empty display rectangle means the column is not on screen, and it draws no part of the
      // title line.
      if (IsRectEmpty(rect)) continue;
      aucune = false;
      if (colonne->DrawTitleLine)
        FProcedures->DessinerLigneTitre(*this, rect.Left - I.EffectiveHorzLineWidth, y,
                                        rect.Right + I.EffectiveHorzLineWidth);
    }
    // With no column on screen, a single line across the visible columns' width takes the place of
    // the separate ones.
    if (aucune) FProcedures->DessinerLigneTitre(*this, 0, y, GetLargeurColonnesVisibles(I));
    DessinerMarquesTri();
  }
  if (!FQovOptions.Contient(SansSelection) && !FListeHote->ModeStatistiques())
    DessinerContoursSelection();
  DessinerMarquesSelection();
  for (TAbstractInfoColonne* colonne : FColonnesAffichees)
    if (colonne->Highlighted && !IsRectEmpty(colonne->GetDisplayRect()))
      RemplirTranslucide(canvas, 30, colonne->GetDisplayRect(), GetCouleurBleue(false),
                         GetCouleurBleue(false));
}

void TVeskListe::DessinerMarquesTri() {
  // The title row is the last fixed row, or the one above it when the creation row comes last:
  // with two fixed rows, row 1 without creation and row 0 with it. A negative result means there
  // is no title row to mark.
  const int32_t titre = FFixedRows - 1 - (FQovOptions.Contient(AvecCreation) ? 1 : 0);
  if (titre < 0) return;
  for (int32_t k = 1; k <= FListeHote->NombreTris(); ++k) {
    // Criteria count from 1 and refer to columns by name. A column that is not displayed, or whose
    // title cell is off screen, gets no mark.
    TAbstractInfoColonne* colonne =
        FColonnesAffichees.GetColonneParNom(FListeHote->NomColonneTri(k));
    if (!colonne) continue;
    const int32_t c = FColonnesAffichees.IndexOf(colonne);
    TMetaInfosCell* meta = GetCelluleMetaAuPoint({c, titre});
    if (!meta) continue;
    FProcedures->DessinerMarqueTri(*this, meta->FCellRect, k);
  }
}

// Outlines the selection from the painted matrix. In cell mode each selected cell has its own
// outline, and merged cells get one because the covered ones are not initialised. In row mode,
// neighbouring selected rows on screen share one.
void TVeskListe::DessinerContoursSelection() {
  const TypeDelimiteurCadranMatrix& L = FStructPaint.FCadranMatrice;
  int32_t debut = 0, fin = 0;
  if (!LireCadran(L, cmVertNormal, debut, fin)) return;
  const int32_t derniereColonne =
      std::max(L.GetLimite(cmLeftFixed, lFin), L.GetLimite(cmHorzNormal, lFin));
  if (derniereColonne < 0) return;
  if (FOptions.Contient(goCellSelect)) {
    for (int32_t i = debut; i <= fin; ++i)
      for (TMetaInfosCell& meta : FStructPaint.FMatricesInfosCells[static_cast<size_t>(i)].Cellules)
        if (meta.FInitialized && meta.FState.Contient(TQovDrawState::gdSelected))
          FProcedures->DessinerContourSelection(*this, meta.FCellRect);
    return;
  }
  // One outline around each run of selected rows.
  const int32_t droite = FStructPaint.FMatricesInfosCells[static_cast<size_t>(debut)]
                             .Cellules[static_cast<size_t>(derniereColonne)]
                             .FCellRect.Right;
  int32_t haut = -1, bas = -1;
  // The loop goes one step past the last row, where nothing counts as selected, to close a run
  // that reaches the end. With rows 1 to 4 and the last two selected, the run opens at 3, grows at
  // 4 and is drawn at 5.
  for (int32_t i = debut; i <= fin + 1; ++i) {
    const bool selectionnee =
        i <= fin &&
        EstLigneSelectionnee(LigneDonnees(FStructPaint.FListYToRow[static_cast<size_t>(i)]));
    if (selectionnee) {
      const TRect& rect =
          FStructPaint.FMatricesInfosCells[static_cast<size_t>(i)].Cellules[0].FCellRect;
      // The top is kept from the first row of the run while the bottom follows each further one;
      // -1 means that no run is open.
      if (haut < 0) haut = rect.Top;
      bas = rect.Bottom;
    } else if (haut >= 0) {
      FProcedures->DessinerContourSelection(*this, {0, haut, droite, bas});
      haut = -1;
    }
  }
}
