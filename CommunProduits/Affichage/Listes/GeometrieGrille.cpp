// The grid's layout, hit tests and scrolling: a layout walks only the columns and rows that fit,
// from the top-left position.
#include <algorithm>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"

// Lays out the whole client area in mode 2. This also rewrites the display rectangles of the
// columns, so even a simple position query made through here refreshes them.
void TVeskListe::CalcDrawInfo(TListQovDrawInfo& ADrawInfo) {
  CalcDrawInfoXY(ADrawInfo, GetClientWidth(), GetClientHeight(), 2);
}

// An index past the shown columns is ignored. The rectangle spans the full client height, not just
// the title.
void TVeskListe::AffecterRectColonne(int32_t ACol, int32_t AGauche, int32_t ADroite) {
  if (ACol < FColonnesAffichees.Count())
    FColonnesAffichees[ACol]->SetDisplayRect({AGauche, 0, ADroite, GetClientHeight()});
}

// Measures the fixed parts: line widths, the host's right columns, then the fixed columns and
// rows. A width of 0 stands for the client width, and mode 0 computes without touching the
// columns' rectangles.
void TVeskListe::CalcFixedInfo(TListQovDrawInfo& I, int32_t AWidth, int32_t AMode) {
  if (AWidth == 0) AWidth = GetClientWidth();
  const bool lignesVerticales = FOptions.Contient(goFixedVertLine) || FOptions.Contient(goVertLine);
  const bool lignesHorizontales =
      FOptions.Contient(goFixedHorzLine) || FOptions.Contient(goHorzLine);
  // Horz here means the thickness added along X, so it follows the options for vertical lines; the
  // other field does the reverse.
  I.EffectiveHorzLineWidth = lignesVerticales ? FListLineWidth : 0;
  I.EffectiveVertLineWidth = lignesHorizontales ? FListLineWidth : 0;
  const int32_t ligneX = I.EffectiveHorzLineWidth;
  const int32_t ligneY = I.EffectiveVertLineWidth;

  I.FSumFixedRight = 0;
  const int32_t nombreDroite = FListeHote->NombreColonnesFixesDroite();
  if (nombreDroite > 0) {
    for (int32_t k = 0; k < nombreDroite; ++k) {
      int32_t largeur = 0;
      if (FListeHote->LargeurColonneFixeDroite(k, largeur)) I.FSumFixedRight += largeur;
    }
    // Lines are counted between the right columns and not after the last: widths 50 and 60 with a
    // line of 1 make 111.
    I.FSumFixedRight += ligneX * (nombreDroite - 1);
  }
  I.ReinitialiserColonnes();
  I.ReinitialiserRows();

  // Right columns wider than the client leave the grid's columns no room, not less than none.
  const int32_t utile = std::max(AWidth - I.FSumFixedRight, 0);
  I.FixedBoundaryX = 0;
  for (int32_t c = 0; c < FFixedCols; ++c) {
    const int32_t fin = I.FixedBoundaryX + GetColWidths(c) + ligneX;
    // The first fixed column that does not fit ends the fixed part at the edge of the room. With
    // 100 pixels, two columns of 60 and a line of 1, the first ends at 61; the second would end at
    // 122, so it is shown in part from 61 to 100.
    if (fin > utile) {
      if (ligneX < utile - I.FixedBoundaryX) {
        I.FTabIndexCol[pcLeft][vPartielle] = c;
        if (AMode != 0) AffecterRectColonne(c, I.FixedBoundaryX, utile);
      }
      I.FixedBoundaryX = utile;
      break;
    }
    if (AMode != 0) AffecterRectColonne(c, I.FixedBoundaryX, fin - ligneX);
    I.FixedBoundaryX = fin;
    // A column that fits sets both indices, and a cut one moves only the partial index. Two
    // different values therefore mean a cut column, which CalcDrawInfoXY tests before it lays out
    // the scrolling columns.
    I.FTabIndexCol[pcLeft] = {c, c};
    I.FullVisBoundaryX = fin;
  }
  I.FTabIndexCol[pcLeftCenter][vPartielle] = I.FTabIndexCol[pcLeft][vPartielle];

  I.FixedBoundaryY = 0;
  for (int32_t r = 0; r < FFixedRows; ++r) {
    const int32_t hauteur = GetHauteurLigne(r);
    // A row without height takes no line either.
    if (hauteur > 0) I.FixedBoundaryY += hauteur + ligneY;
  }
  // Fixed rows are not cut here: the last one is the index for both, or -1 without fixed rows.
  I.FTabIndexRow[plTopFixed] = {FFixedRows - 1, FFixedRows - 1};
}

// The steps build on one another: fixed parts, scrolling columns, right columns placed from the
// list's boundary, then rows and bottom rows. Any mode but 0 writes the columns' display
// rectangles, and mode 2 also puts the bottom rows at the foot.
void TVeskListe::CalcDrawInfoXY(TListQovDrawInfo& I, int32_t AWidth, int32_t AHeight,
                                int32_t AMode) {
  if (AMode != 0) {
    // Emptied first because the walks below set only the columns they reach; one scrolled out of
    // view would otherwise keep its old place and still be found by GetColonneAX.
    for (TAbstractInfoColonne* colonne : FColonnesAffichees) colonne->SetDisplayRect({});
    for (int32_t k = 0; k < FListeHote->NombreColonnesFixesDroite(); ++k)
      if (TAbstractInfoColonne* colonne = FListeHote->ColonneFixeDroite(k))
        colonne->SetDisplayRect({});
  }
  CalcFixedInfo(I, AWidth, AMode);
  if (AWidth == 0) AWidth = GetClientWidth();
  const int32_t ligneX = I.EffectiveHorzLineWidth;
  const int32_t ligneY = I.EffectiveVertLineWidth;
  I.ListHeight = AHeight;
  I.ListWidth = AWidth;
  I.ListBoundaryX = I.FixedBoundaryX;
  // Back to zero after the fixed columns: from here these bounds move only for scrolling columns
  // and rows that fit whole.
  I.FullVisBoundaryX = 0;
  I.FullVisBoundaryY = 0;
  // Starts at the first scrolling column even if that one does not fit, so RendreCelluleVisible
  // takes a column wider than the view as already shown.
  I.FTabIndexCol[pcLeftCenter][vComplete] = FTopLeft.X;

  // Scrolling columns, unless a fixed column was cut.
  if (I.FTabIndexCol[pcLeft][vComplete] == I.FTabIndexCol[pcLeft][vPartielle]) {
    const int32_t utile = std::max(AWidth - I.FSumFixedRight, 0);
    for (int32_t c = FTopLeft.X; c < FColCount; ++c) {
      const int32_t fin = I.ListBoundaryX + GetColWidths(c) + ligneX;
      // The line after the column counts too: from 40, a width of 60 and a line of 1 end at 101,
      // so in a room of 100 the column is marked partial.
      if (utile < fin) {
        if (ligneX < utile - I.ListBoundaryX) {
          I.FTabIndexCol[pcLeftCenter][vPartielle] = c;
          if (AMode != 0) AffecterRectColonne(c, I.ListBoundaryX, utile);
        }
        I.ListBoundaryX = utile;
        break;
      }
      if (AMode != 0) AffecterRectColonne(c, I.ListBoundaryX, fin - ligneX);
      I.ListBoundaryX = fin;
      I.FTabIndexCol[pcLeftCenter] = {c, c};
      I.FullVisBoundaryX = fin;
    }
  }

  // The host's right columns, from the right edge leftwards. Wider than the room left to them,
  // they start at the client's right edge, so that the one crossing the list's boundary shows
  // in part.
  I.CoinFixeDroitX = std::min(I.ListBoundaryX + I.FSumFixedRight, AWidth);
  const int32_t nombreDroite = FListeHote->NombreColonnesFixesDroite();
  int32_t gauche = I.CoinFixeDroitX;
  for (int32_t k = 0; k < nombreDroite; ++k) {
    int32_t largeur = 0;
    if (!FListeHote->LargeurColonneFixeDroite(k, largeur)) continue;
    const int32_t droite = gauche;
    gauche -= largeur;
    if (AMode != 0)
      if (TAbstractInfoColonne* colonne = FListeHote->ColonneFixeDroite(k))
        colonne->SetDisplayRect({std::max(gauche, I.ListBoundaryX), 0, droite, GetClientHeight()});
    if (k < nombreDroite - 1) gauche -= ligneX;
    if (gauche < I.ListBoundaryX) {
      if (ligneY < I.ListBoundaryX - gauche) I.FTabIndexCol[pcRight][vPartielle] = k;
      break;
    }
    I.FTabIndexCol[pcRight] = {k, k};
  }

  // Scrolling rows.
  I.ListBoundaryY = I.FixedBoundaryY;
  I.FTabIndexRow[plTopFixedCenter][vComplete] = FTopLeft.Y;
  const int32_t nombreBas = FListeHote->NombreLignesFixesBas();
  I.FSumFixedBottom = 0;
  if (nombreBas > 0) {
    for (int32_t k = 0; k < nombreBas; ++k) I.FSumFixedBottom += FListeHote->HauteurLigneFixeBas(k);
    I.FSumFixedBottom += ligneY * (nombreBas - 1);
  }
  // The bottom rows take their height first; without any room left, no scrolling row is laid out.
  const int32_t utileY = std::max(AHeight - I.FSumFixedBottom, 0);
  if (utileY > 0) {
    for (int32_t r = FTopLeft.Y; r < FRowCount; ++r) {
      const int32_t hauteur = GetHauteurLigne(r);
      int32_t bas = I.ListBoundaryY;
      if (hauteur > 0) {
        // The last row needs no line below it when no bottom row follows, so a row of 20 fits
        // exactly in 20 pixels.
        const bool sansLigne = r == FRowCount - 1 && nombreBas == 0;
        bas += hauteur + (sansLigne ? 0 : ligneY);
      }
      if (utileY < bas) {
        if (ligneY < I.ListHeight - I.ListBoundaryY)
          I.FTabIndexRow[plTopFixedCenter][vPartielle] = r;
        I.ListBoundaryY = utileY;
        break;
      }
      // A row without height leaves the boundary in place yet still moves the indices, so the walk
      // passes over hidden rows.
      I.ListBoundaryY = bas;
      I.FTabIndexRow[plTopFixedCenter] = {r, r};
      I.FullVisBoundaryY = bas;
    }
  }

  // The host's bottom rows, at the foot of the client area in mode 2.
  if (nombreBas == 0) {
    I.CoinFixeDroitY = I.ListBoundaryY;
    return;
  }
  // The boundary is pushed down over the empty space under short lists: rows ending at 66, a
  // height of 300 and bottom rows of 40 put it at 260. FullVisBoundaryY still tells where the rows
  // themselves end. In the other modes the bottom rows follow the last row directly.
  if (AMode == 2) I.ListBoundaryY = std::max(AHeight - I.FSumFixedBottom, I.ListBoundaryY);
  const int32_t limite = std::min(I.ListBoundaryY + I.FSumFixedBottom, AHeight);
  int32_t bas = I.ListBoundaryY;
  for (int32_t k = 0; k < nombreBas; ++k) {
    const int32_t precedent = bas;
    const int32_t hauteur = FListeHote->HauteurLigneFixeBas(k);
    if (hauteur > 0) bas += hauteur + (k < nombreBas - 1 ? ligneY : 0);
    if (bas > limite + ligneY) {
      if (ligneY < I.ListHeight - precedent) I.FTabIndexRow[plBottomFixed][vPartielle] = k;
      bas = limite;
      break;
    }
    I.FTabIndexRow[plBottomFixed] = {k, k};
  }
  I.CoinFixeDroitY = bas;
}

// Adds up widths and heights from the start of the zone the point is in, fixed or scrolling, until
// the edge passes the point. Both axes must hit, otherwise the answer is {-1, -1}.
TListCoord TVeskListe::CalcCoordFromPoint(int32_t AX, int32_t AY, const TListQovDrawInfo& I) const {
  int32_t colonne = -1;
  if (AX >= 0 && AX <= I.ListBoundaryX) {
    const bool fixe = AX < I.FixedBoundaryX;
    int32_t bord = fixe ? 0 : I.FixedBoundaryX;
    const int32_t fin = fixe ? FFixedCols : FColCount;
    for (int32_t c = fixe ? 0 : FTopLeft.X; c < fin; ++c) {
      bord += GetColWidths(c) + I.EffectiveHorzLineWidth;
      // The strict test gives the line to the column before it: from 41, a width of 60 and a line
      // of 1 hold the points 41 to 101, and 102 falls in the next column.
      if (bord > AX) {
        colonne = c;
        break;
      }
    }
  }
  int32_t ligne = -1;
  if (AY >= 0 && AY <= I.ListHeight) {
    const bool fixe = AY < I.FixedBoundaryY;
    int32_t bord = fixe ? 0 : I.FixedBoundaryY;
    const int32_t fin = fixe ? FFixedRows : FRowCount;
    for (int32_t r = fixe ? 0 : FTopLeft.Y; r < fin; ++r) {
      const int32_t hauteur = GetHauteurLigne(r);
      // A hidden row cannot be hit, and its missing line must not shift the rows after it.
      if (hauteur <= 0) continue;
      bord += hauteur + I.EffectiveVertLineWidth;
      if (bord > AY) {
        ligne = r;
        break;
      }
    }
  }
  if (colonne < 0 || ligne < 0) return {-1, -1};
  return {colonne, ligne};
}

TListCoord TVeskListe::MouseCoord(int32_t AX, int32_t AY) {
  TListQovDrawInfo info;
  CalcDrawInfo(info);
  return CalcCoordFromPoint(AX, AY, info);
}

// Left edge of a column. The answer is 0 for a column scrolled off to the left and, with
// AVisibleOnly, for one past the list's boundary. Grid column 0 also starts at 0, so callers must
// tell the cases apart.
int32_t TVeskListe::PositionColonne(int32_t ACol, const TListQovDrawInfo& I,
                                    bool AVisibleOnly) const {
  int32_t position = 0;
  if (ACol < FFixedCols) {
    for (int32_t c = 0; c < ACol; ++c) position += GetColWidths(c) + I.EffectiveHorzLineWidth;
  } else if (ACol >= FTopLeft.X) {
    position = I.FixedBoundaryX;
    for (int32_t c = FTopLeft.X; c < ACol; ++c)
      position += GetColWidths(c) + I.EffectiveHorzLineWidth;
  }
  return AVisibleOnly && position > I.ListBoundaryX ? 0 : position;
}

// Top edge of a row, with the same meaning of 0 as PositionColonne; the visible limit is the whole
// list height.
int32_t TVeskListe::PositionLigne(int32_t ARow, const TListQovDrawInfo& I,
                                  bool AVisibleOnly) const {
  const auto ajouter = [&](int32_t ADebut, int32_t AFin, int32_t AOrigine) {
    for (int32_t r = ADebut; r < AFin; ++r) {
      const int32_t hauteur = GetHauteurLigne(r);
      if (hauteur > 0) AOrigine += hauteur + I.EffectiveVertLineWidth;
    }
    return AOrigine;
  };
  int32_t position = 0;
  if (ARow < FFixedRows)
    position = ajouter(0, ARow, 0);
  else if (ARow >= FTopLeft.Y)
    position = ajouter(FTopLeft.Y, ARow, I.FixedBoundaryY);
  return AVisibleOnly && position > I.ListHeight ? 0 : position;
}

TRect TVeskListe::BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                          bool AVisibleOnly) {
  TListQovDrawInfo info;
  CalcDrawInfo(info);
  return BoxRectSur(ALeft, ATop, ARight, ABottom, info, AVisibleOnly);
}

// Pixel rectangle of a block of cells, both corners included. The block is first cut down to what
// can have a position, then its edges are measured. A reversed block, or one lying wholly in the
// scrolled-off part, gives an empty rectangle.
TRect TVeskListe::BoxRectSur(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                             const TListQovDrawInfo& I, bool AVisibleOnly) const {
  if (ARight < ALeft || ABottom < ATop) return {};
  const int32_t derniereColonne = I.FTabIndexCol[pcLeftCenter][vComplete];
  const int32_t derniereLigne = I.FTabIndexRow[plTopFixedCenter][vComplete];
  // One past the last whole column or row is let through, since that one may show in part.
  if (AVisibleOnly && (ALeft > derniereColonne + 1 || ATop > derniereLigne + 1)) return {};
  // A start in the scrolled-off columns moves to the first one shown: with one fixed column and
  // the view at column 5, a block from 2 to 7 becomes 5 to 7, and one from 2 to 4 is empty.
  if (ALeft >= FFixedCols && ALeft < FTopLeft.X) {
    if (ARight < FTopLeft.X) return {};
    ALeft = FTopLeft.X;
  }
  if (ATop >= FFixedRows && ATop < FTopLeft.Y) {
    if (ABottom < FTopLeft.Y) return {};
    ATop = FTopLeft.Y;
  }
  if (ARight > derniereColonne) {
    ARight = derniereColonne < FColCount - 1 ? derniereColonne + 1 : derniereColonne;
    // A position of 0 means that the following column does not show at all, so the block ends one
    // column earlier.
    if (PositionColonne(ARight, I, AVisibleOnly) == 0) --ARight;
  }
  if (AVisibleOnly && ABottom > derniereLigne) {
    ABottom = derniereLigne < FRowCount - 1 ? derniereLigne + 1 : derniereLigne;
    if (PositionLigne(ABottom, I, AVisibleOnly) == 0) --ABottom;
  }
  TRect rect;
  rect.Left = PositionColonne(ALeft, I, AVisibleOnly);
  const int32_t droite = PositionColonne(ARight, I, AVisibleOnly);
  // With 0 for the right column, the width of the left one is used. This also serves grid column
  // 0, whose true position is 0: a width of 40 gives a rectangle from 0 to 40.
  rect.Right = droite != 0 ? droite + GetColWidths(ARight) : rect.Left + GetColWidths(ALeft);
  rect.Top = PositionLigne(ATop, I, AVisibleOnly);
  const int32_t bas = PositionLigne(ABottom, I, AVisibleOnly);
  rect.Bottom = bas != 0 ? bas + GetHauteurLigne(ABottom) : rect.Top + GetHauteurLigne(ATop);
  if (AVisibleOnly) {
    // A column or row shown in part is clipped to the list area.
    rect.Bottom = std::min(rect.Bottom, I.ListHeight);
    rect.Right = std::min(rect.Right, I.ListWidth);
  }
  return rect;
}

TRect TVeskListe::CellRect(int32_t ACol, int32_t ARow, bool AVisibleOnly) {
  TListQovDrawInfo info;
  CalcDrawInfo(info);
  return CellRectSur(ACol, ARow, info, AVisibleOnly);
}

TRect TVeskListe::CellRectSur(int32_t ACol, int32_t ARow, const TListQovDrawInfo& ADrawInfo,
                              bool AVisibleOnly) const {
  // The {-1, -1} of a missed hit test can thus be passed on and yields an empty rectangle.
  if (ACol == -1 || ARow == -1) return {};
  return BoxRectSur(ACol, ARow, ACol, ARow, ADrawInfo, AVisibleOnly);
}

TRect TVeskListe::CellRectEcran(int32_t ACol, int32_t ARow, bool AVisibleOnly) {
  const TPoint origine = GetClientOrigin();
  return OffsetRect(CellRect(ACol, ARow, AVisibleOnly), origine.X, origine.Y);
}

// Walks back from ACoord to the furthest top-left that still shows that cell whole. A cell too
// large for the view becomes the top-left itself, and a coordinate in the fixed part comes back
// unchanged.
TListCoord TVeskListe::CalcMaxTopLeft(TListCoord ACoord, const TListQovDrawInfo& I) const {
  TListCoord resultat = ACoord;
  if (ACoord.X >= FFixedCols) {
    // The list width less the right columns, plus one line because nothing needs to follow the
    // last column. With 401 to spend, a fixed part of 41 and columns of 100 with a line of 1,
    // column 9 leaves 300, then 199 and 98; the next step falls below 41, so the answer is column
    // 7.
    int32_t reste = I.ListWidth + I.ListBoundaryX + I.EffectiveHorzLineWidth - I.CoinFixeDroitX;
    for (int32_t c = ACoord.X; c >= FFixedCols; --c) {
      reste -= GetColWidths(c) + I.EffectiveHorzLineWidth;
      if (reste < I.FixedBoundaryX) break;
      resultat.X = c;
    }
  }
  if (ACoord.Y >= FFixedRows) {
    int32_t reste = I.ListHeight + I.ListBoundaryY + I.EffectiveVertLineWidth - I.CoinFixeDroitY;
    for (int32_t r = ACoord.Y; r >= FFixedRows; --r) {
      const int32_t hauteur = GetHauteurLigne(r);
      // Hidden rows cost nothing and are walked through.
      if (hauteur > 0) reste -= hauteur + I.EffectiveVertLineWidth;
      if (reste < I.FixedBoundaryY) break;
      resultat.Y = r;
    }
  }
  return resultat;
}

// Scrolls only the axis that needs it: a cell before the view becomes the first one shown, a cell
// after it becomes the last whole one. A cell in view causes no change and no repaint.
void TVeskListe::RendreCelluleVisible(TListCoord ACoord) {
  // Fixed cells do not scroll, so a fixed column or row is taken as the first scrolling one, which
  // brings that axis back to its start.
  const TListCoord cible{std::max(ACoord.X, FFixedCols), std::max(ACoord.Y, FFixedRows)};
  TListQovDrawInfo info;
  CalcDrawInfo(info);
  const int32_t derniereColonne = info.FTabIndexCol[pcLeftCenter][vComplete];
  const int32_t derniereLigne = info.FTabIndexRow[plTopFixedCenter][vComplete];
  if (cible.X >= FTopLeft.X && cible.X <= derniereColonne && cible.Y >= FTopLeft.Y &&
      cible.Y <= derniereLigne)
    return;
  const TListCoord ancien = FTopLeft;
  const TListCoord max = CalcMaxTopLeft(cible, info);
  // A paint still pending is run with the old position before the top-left changes.
  if (HandleAllocated()) Update();
  if (cible.X < FTopLeft.X)
    FTopLeft.X = cible.X;
  else if (cible.X > derniereColonne)
    FTopLeft.X = max.X;
  if (cible.Y < FTopLeft.Y)
    FTopLeft.Y = cible.Y;
  else if (cible.Y > derniereLigne)
    FTopLeft.Y = max.Y;
  TopLeftMoved(ancien);
}

// Moves to the given position without checking its range, so the caller passes valid indices. The
// host hears of the move while the old position still stands.
void TVeskListe::MoveTopLeft(int32_t ALeft, int32_t ATop) {
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  FListeHote->AvantTopLeftChanged(FTopLeft, {ALeft, ATop});
  const TListCoord ancien = FTopLeft;
  FTopLeft = {ALeft, ATop};
  TopLeftMoved(ancien);
}

// FTopLeft must already hold the new position; AOld is the one just left.
void TVeskListe::TopLeftMoved(TListCoord AOld) {
  TopLeftChanged(AOld, FTopLeft);
  Invalidate();
  MettreAJourAscenseurs();
}

// Goes back to the first scrolling cell. The search is reset even when the view is already there,
// but the current cell is moved only when the view was elsewhere. Nothing happens during
// destruction.
void TVeskListe::ReinitialiserTopLeft() {
  if (GetComponentState() & csDestroying) return;
  ReinitialiserRecherche();
  const TListCoord origine{FFixedCols, FFixedRows};
  if (FTopLeft == origine) return;
  FTopLeft = origine;
  FCelluleCourante = origine;
  MettreAJourAscenseurs();
}

// Reads the stored layout FDrawInfo rather than computing one, so it answers for the last layout
// kept there. A point exactly on a boundary belongs to the list's side.
TypeCadran TVeskListe::GetCadranPoint(TPoint APoint) const {
  const bool droite = APoint.X > FDrawInfo.ListBoundaryX;
  const bool bas = APoint.Y > FDrawInfo.ListBoundaryY;
  if (droite) return bas ? cFooter : cRight;
  return bas ? cBottom : cCentral;
}

// Answers at least 1 each way, even when no whole column or row fits.
TSize TVeskListe::GetCellulesVisibles(const TListQovDrawInfo& I) const {
  const int32_t colonnes = I.FTabIndexCol[pcLeftCenter][vComplete] - FTopLeft.X;
  const int32_t derniereLigne = I.FTabIndexRow[plTopFixedCenter][vComplete];
  return {colonnes > 0 ? colonnes : 1,
          derniereLigne >= FTopLeft.Y ? derniereLigne - FTopLeft.Y + 1 : 1};
}

// Finds the column or row edge under the mouse in the stored layout. AState ends as 0 for none, 1
// for a row and 2 for a column; AIndex and APos then give the item and its edge.
void TVeskListe::DetecterRedimensionnement(int32_t AX, int32_t AY, uint8_t& AState, int32_t& AIndex,
                                           int32_t& APos) {
  AState = 0;
  AIndex = -1;
  APos = 0;
  const TListQovDrawInfo& I = FDrawInfo;
  const bool tailleColonnes =
      FOptions.Contient(goColSizing) || FListeHote->ForceRedimensionnementColonnes();
  const bool tailleLignes = FOptions.Contient(goRowSizing);
  const int32_t ligneX = I.EffectiveHorzLineWidth;
  const int32_t finListe = I.ListBoundaryX + ligneX;

  // With AvecCreation the last fixed row is not part of the titles, so no column is resized from
  // it.
  bool dansTitres = AY < I.FixedBoundaryY;
  if (FQovOptions.Contient(AvecCreation) && FFixedRows > 0)
    dansTitres = AY < I.FixedBoundaryY - GetHauteurLigne(FFixedRows - 1);
  if (tailleColonnes && AX > 0 && AX < finListe && dansTitres) {
    // A grab zone of at least 10 pixels, centred on the edge.
    const int32_t zone = ligneX > 9 ? ligneX : 10;
    // With a line of 1 the offset is 4, so an edge at 100 is caught from 96 to 106.
    const int32_t decalage = ligneX > 9 ? 0 : (10 - ligneX) / 2;
    const bool defilante = AX > I.FixedBoundaryX;
    int32_t bord = defilante ? I.FixedBoundaryX : 0;
    const int32_t fin = defilante ? FColCount : FTopLeft.X;
    for (int32_t c = defilante ? FTopLeft.X : 0; c < fin; ++c) {
      bord += GetColWidths(c);
      int32_t debutZone = bord - decalage;
      int32_t finZone = debutZone + zone;
      int32_t position = bord;
      // A column running past the list has its edge out of reach, so its zone is moved inside the
      // right end: with a boundary at 300 and a line of 1, it is caught from 297 to 301 and its
      // position is 300.
      const bool derniere = bord > finListe;
      if (derniere) {
        debutZone = finListe - decalage;
        finZone = finListe;
        position = I.ListBoundaryX;
      }
      if (AX >= debutZone && AX <= finZone) {
        // Scrolling columns are proposed as resizable and fixed ones as not; the host's call may
        // change either. Refused or not, the first zone hit ends the search.
        bool accepte = defilante;
        FListeHote->SurAutoriserChangerTailleColonne(c, accepte);
        if (accepte) {
          AState = 2;
          AIndex = c;
          APos = position;
        }
        return;
      }
      if (derniere) return;
      bord += ligneX;
    }
    return;
  }
  // Rows are resized only from the fixed columns, below the fixed rows.
  if (!tailleLignes || AY <= I.FixedBoundaryY || AX >= I.FixedBoundaryX) return;
  const int32_t ligneY = I.EffectiveVertLineWidth;
  const int32_t zone = ligneY > 6 ? ligneY : 7;
  // The other axis's line width, as the column zone's.
  const int32_t decalage = ligneY > 6 ? 0 : (7 - ligneX) / 2;
  int32_t bord = I.FixedBoundaryY;
  for (int32_t r = FTopLeft.Y; r < FRowCount; ++r) {
    const int32_t hauteur = GetHauteurLigne(r);
    bord += hauteur;
    if (bord > I.ListHeight) return;
    // With both lines at 1 the offset is 3, so an edge at 50 is caught from 47 to 54. Rows are
    // tried downwards, and the first match wins where zones overlap.
    if (AY >= bord - decalage && AY <= bord - decalage + zone) {
      AState = 1;
      AIndex = r;
      APos = bord;
      return;
    }
    if (hauteur > 0) bord += ligneY;
  }
}

// Height of the titles without the line below them, nor the creation row and its line: rows of 24
// and 20 with a line of 1 give a boundary of 46, then 45, then 24.
int32_t TVeskListe::GetHauteurBandeTitre(const TListQovDrawInfo& I) const {
  int32_t hauteur = I.FixedBoundaryY - I.EffectiveVertLineWidth;
  if (FQovOptions.Contient(AvecCreation) && FFixedRows > 0)
    hauteur -= GetHauteurLigne(FFixedRows - 1) + I.EffectiveVertLineWidth;
  return hauteur;
}

int32_t TVeskListe::GetLargeurColonnesVisibles(const TListQovDrawInfo& I) const {
  int32_t largeur = I.FixedBoundaryX;
  // Takes in the column after the last whole one, which may be cut, at its full width; the total
  // can therefore exceed the list's width. The limit keeps the index inside the grid.
  const int32_t fin = std::min(I.FTabIndexCol[pcLeftCenter][vComplete] + 1, FColCount - 1);
  for (int32_t c = FTopLeft.X; c <= fin; ++c) largeur += GetColWidths(c) + I.EffectiveHorzLineWidth;
  return largeur;
}

// Searches the rectangles left by the last layout that wrote them; columns out of view have empty
// ones and are passed over. Both edges count as inside, so the first column in order wins a shared
// edge, and a point on none gives null.
TAbstractInfoColonne* TVeskListe::GetColonneAX(int32_t AX) const {
  for (TAbstractInfoColonne* colonne : FColonnesAffichees) {
    const TRect& rect = colonne->GetDisplayRect();
    if (!IsRectEmpty(rect) && AX >= rect.Left && AX <= rect.Right) return colonne;
  }
  return nullptr;
}
