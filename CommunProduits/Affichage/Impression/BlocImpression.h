#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/Geometrie.h"

// The column layout that a printable gives its blocks; the concrete layouts are the printables'.
class TColonnesImprimable {
 public:
  virtual ~TColonnesImprimable() = default;

  // The left edge of column ACol from the block's left edge; that of ACol + n is the right edge of
  // a span of n columns.
  virtual int32_t GetOffsetColonne(int32_t ACol) const = 0;
  virtual int32_t GetLargeurColonne(int32_t ACol) const = 0;
  void SetLargeurVisible(int32_t AValeur) { FLargeurVisible = AValeur; }
  int32_t GetLargeurVisible() const { return FLargeurVisible; }

 private:
  int32_t FLargeurVisible = 0;
};

// A rectangle of the page being drawn, laid out in lines of cells counted from a reference line.
// The report owns one and resets it for every reservation. Main thread.
class TBlocImpression {
 public:
  // The whole block is one line of one full-width column.
  void Reset(TCanvas* ACanvas, const TRect& ARect);
  void InitPositions();
  // -1: all the room left under the reference line, above the reserve.
  void SetHauteurCellule(int32_t AValeur);
  // 0 while a line has no height.
  int32_t GetNbLignesLibres() const;
  // Moves the reference line down by ADeltaLignes lines; with ANumeroSuit its number follows.
  void AvancerLigneRef(int32_t ADeltaLignes, bool ANumeroSuit);
  // ANbLignes lines from ANumLigne, ANbCols columns from ANumCol (negative: to the right edge).
  // Without a column layout only column 0 with -1 columns exists (EInvalidOperation otherwise).
  TRect GetCellulesParNombre(int32_t ANumLigne, int32_t ANumCol, int32_t ANbLignes,
                             int32_t ANbCols) const;
  TRect GetLignes(int32_t ANumLigne, int32_t ANbLignes) const {
    return GetCellulesParNombre(ANumLigne, 0, ANbLignes, -1);
  }
  // The first pixel row under what was drawn.
  int32_t PremierPixelYLibre() const { return FRect.Top + FPosLigneRef; }

  TCanvas* GetCanvas() const { return FCanvas; }
  const TRect& GetRect() const { return FRect; }
  TSize GetTaille() const { return FTaille; }
  int32_t GetReserve() const { return FReserve; }
  void SetReserve(int32_t AValeur) { FReserve = AValeur; }
  int32_t GetHauteurCellule() const { return FHauteurCellule; }
  int32_t GetNumLigneRef() const { return FNumLigneRef; }
  int32_t GetPosLigneRef() const { return FPosLigneRef; }
  // Not owned; must outlive its use by this block, until the next Reset.
  void SetColonnes(const TColonnesImprimable* AColonnes) { FColonnes = AColonnes; }
  const TColonnesImprimable* GetColonnes() const { return FColonnes; }

 private:
  TCanvas* FCanvas = nullptr;  // not owned: the page's
  TRect FRect;
  TSize FTaille;
  int32_t FReserve = 0;  // kept free at the bottom
  int32_t FHauteurCellule = 0;
  int32_t FNumLigneRef = 0;
  int32_t FPosLigneRef = 0;  // from the block's top
  const TColonnesImprimable* FColonnes = nullptr;
};
