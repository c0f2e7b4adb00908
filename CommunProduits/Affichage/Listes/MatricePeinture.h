#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/InfosCellule.h"
#include "CommunProduits/Affichage/Listes/InfosCumul.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"

class TAbstractInfoColonne;

// The columns a merged cell covers: from the first cell's top-left to the last cell's
// bottom-right. Tronque: cut at the last column or at the last fixed column.
struct TypeSpanCellule {
  int32_t Premiere = 0;
  int32_t Derniere = 0;
  TRect Rect;
  int32_t Nombre = 1;
  bool Tronque = false;
};

// What one visible cell of a frame is painted with; filled once per frame, then read by the
// painting, the hit tests and the hints until the next frame. A cell covered by a merged cell
// starting further left has position column -1 and is not painted.
class TMetaInfosCell {
 public:
  TMetaInfosCell() { Invalider(); }

  TypeInfosCell FInfosCell;
  bool FInitialized = false;
  TypeInfoCumul FInfosCumul;
  TListQovDrawState FState;
  TQovDrawState FAlternance = TQovDrawState::gdAlternate1;
  TRect FCellRect;
  int32_t FWidthVert = 0;
  int32_t FWidthHorz = 0;
  TColor FColorHorz = 0;
  TColor FColorVert = 0;
  TListCoord FPositionCell{-1, -1};
  std::array<TPoint, 2> FTabRightVertPoints{};
  std::array<TPoint, 2> FTabHorzPoints{};
  // After a list-breaker column; empty otherwise.
  std::vector<TPoint> FTabLeftVertPoints;
  bool FResultatGetInfosCell = false;
  uint32_t FNumeroArticle = 0;
  int32_t FPropagateToJ = -1;
  // Not owned: the grid's or its host's.
  TAbstractInfoColonne* FInfoCol = nullptr;
  int32_t FLeftCol = -1;
  int32_t FRightCol = -1;
  TypeCadran FCadran = cCentral;
  TColor FBrushColor = 0;
  TColor FFontColor = 0;

  void AssignPosCellRect(int32_t ACol, int32_t ARow, const TRect& ARect);
  // Leaves the frame: no longer a painted cell, at no position, with an empty record and
  // rectangle. The borders, colours and state stay until the next fill writes them.
  void Invalider();
};

// Where a matrix column lies in the frame: its grid column (a host's right column: its index),
// left edge and width.
struct TypePlaceColonne {
  int32_t Col = 0;
  int32_t Gauche = 0;
  int32_t Largeur = 0;
};

// Where a matrix row lies: its grid row (a host's bottom row: its index), top edge and height.
struct TypePlaceLigne {
  int32_t Row = 0;
  int32_t Haut = 0;
  int32_t Hauteur = 0;
};

// One row of the paint matrix.
struct TLigneMetaInfosCells {
  std::vector<TMetaInfosCell> Cellules;
  TypeInfoCumul InfosCumul;
  bool CumulRempli = false;
  uint32_t NumeroArticle = 0;
  int32_t Row = -1;
};

// The frame's visible cells: matrix rows are the visible rows (fixed top, scrolling, fixed
// bottom), matrix columns the visible columns (fixed, scrolling, the host's right ones).
struct TypeStructPaint {
  TypeDelimiteurCadranMatrix FCadranMatrice;
  std::vector<TLigneMetaInfosCells> FMatricesInfosCells;
  std::vector<int32_t> FListYToRow;
  int32_t FNbRowsVisible = 0;
  int32_t FNBColsVisible = 0;

  TypeStructPaint() { FCadranMatrice.Reinitialiser(); }
  // Grows the rows and columns, never shrinks what a frame may still read.
  void Redimensionner(int32_t ALignes, int32_t AColonnes);
  TMetaInfosCell* Cellule(int32_t AJ, int32_t AI);
};
